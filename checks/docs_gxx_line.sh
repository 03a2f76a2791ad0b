#!/usr/bin/env bash
# Builds the program as the README tells a learner to without CMake: its g++ line, word for
# word but for the compiler, in a fresh copy of the tree. The README has two: one for every
# system, and one with -static for MinGW, which otherwise leaves the program needing its DLLs.
# A MinGW-w64 compiler (its name says mingw) gets the one with -static, any other compiler the
# one without. Then runs what it made through every end-to-end case: natively, or, for a
# person.exe, under Wine in a new prefix, with nothing beside the program, as a user would.
#
# usage: checks/docs_gxx_line.sh COMPILER
#   COMPILER  what stands in for g++, such as g++ itself or a MinGW-w64 g++
set -euo pipefail

compiler=${1-}
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"

[[ -n $compiler ]] || fail "no compiler given"

# A MinGW-w64 compiler says so in its name, as Debian's and MinGW-w64's own do.
if [[ $compiler == *mingw* ]]; then mingw=true; else mingw=false; fi

# The lines of the README's code blocks that start with g++, with and without -static.
mapfile -t lines < <(code_lines "$root/README.md" | grep '^g++ ' )
static=()
plain=()
for candidate in "${lines[@]}"; do
    if [[ " $candidate " == *" -static "* ]]; then
        static+=("$candidate")
    else
        plain+=("$candidate")
    fi
done
if $mingw; then
    kind="with -static (for MinGW)"
    chosen=("${static[@]}")
else
    kind="without -static"
    chosen=("${plain[@]}")
fi
((${#chosen[@]} == 1)) ||
    fail "README.md has ${#chosen[@]} g++ lines $kind in its code blocks, expected 1"
line=$compiler${chosen[0]#g++}

copy_tree "$work/tree"

echo "$ $line"
(cd "$work/tree" && bash -c "$line") || fail "the g++ line $kind failed (with $compiler)"

if $mingw; then
    [[ -f $work/tree/person.exe ]] || fail "the g++ line $kind made no person.exe (with $compiler)"
    bash "$root/tests/end_to_end.sh" --crlf --all \
        "$root/windows/run-in-wine.sh" "$work/wine-prefix" "$work/tree/person.exe"
else
    bash "$root/tests/end_to_end.sh" --all "$work/tree/person"
fi
if [[ -d $work/wine-prefix ]]; then
    WINEPREFIX=$work/wine-prefix wineserver --kill 2>/dev/null || true
fi
echo "the g++ line $kind, with $compiler, built a program that passes every end-to-end case"
