#!/usr/bin/env bash
# Builds the program as the README tells a learner to without CMake: its g++ line, word for
# word but for the compiler, in a fresh copy of the tree. The README has two: MinGW's, typed at a
# Windows console, in a bat block, with -static, which MinGW needs or it leaves the program
# needing its DLLs; and one for every other system, in an sh block, without it. A MinGW-w64
# compiler (its name says mingw) gets the bat one, any other compiler the sh one. Then runs what it
# made through every end-to-end case: natively, or, for a person.exe, under Wine in a new prefix,
# with nothing beside the program, as a user would, once it is seen to import no DLL that a bare
# Windows lacks.
#
# usage: checks/docs_gxx_line.sh COMPILER
#   COMPILER  what stands in for g++, such as g++ itself or a MinGW-w64 g++
set -euo pipefail

compiler=${1-}
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

[[ -n $compiler ]] || fail "no compiler given"

# A MinGW-w64 compiler says so in its name, as Debian's and MinGW-w64's own do.
if [[ $compiler == *mingw* ]]; then mingw=true; else mingw=false; fi

# The lines of the README's code blocks that start with g++: one in a bat block, one in an sh
# block, and none in any other.
readme_gxx_lines
lines=("${gxx_lines[@]}")
((${#lines[@]} == 2)) || fail "README.md has ${#lines[@]} g++ lines in its code blocks, expected" \
    "2: MinGW's in a bat block, and one for other systems in an sh block"
if $mingw; then
    kind="for MinGW (in a bat block)"
    language="bat"
else
    kind="for other systems (in an sh block)"
    language="sh"
fi
readme_gxx_lines "$language"
chosen=("${gxx_lines[@]}")
((${#chosen[@]} == 1)) ||
    fail "README.md has ${#chosen[@]} g++ lines $kind in its code blocks, expected 1"
if ! $mingw && [[ " ${chosen[0]} " == *" -static "* ]]; then
    fail "README.md's g++ line $kind has -static, which fails on macOS and on Fedora without" \
        "its static libraries (BUILDING.md, \"The g++ line\"): MinGW's alone needs it"
fi
line=$compiler${chosen[0]#g++}
if $mingw; then line="$compiler $mingw_msvc_warnings${chosen[0]#g++}"; fi

copy_tree "$work/tree"

echo "$ $line"
(cd "$work/tree" && without_warnings "the g++ line $kind (with $compiler)" bash -c "$line")

if $mingw; then
    [[ -f $work/tree/person.exe ]] || fail "the g++ line $kind made no person.exe (with $compiler)"
    windows_end_to_end "$compiler" "README.md's g++ line $kind" "$work/tree/person.exe"
else
    bash "$root/tests/end_to_end.sh" --all "$work/tree/person"
fi
echo "the g++ line $kind, with $compiler, built a program that passes every end-to-end case"
