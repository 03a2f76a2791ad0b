#!/usr/bin/env bash
# Builds the program as the README tells a learner to without CMake: its g++ line, word for
# word but for the compiler, in a fresh copy of the tree. Then runs what it made through every
# end-to-end case: natively, or, when the compiler made a person.exe, under Wine in a new
# prefix, with nothing beside the program, as a user would run it.
#
# usage: readme_gxx_line.sh COMPILER
#   COMPILER  what stands in for g++, such as g++ itself or a MinGW-w64 g++
set -euo pipefail

compiler=$1
root=$(dirname "$(dirname "$(realpath "${BASH_SOURCE[0]}")")")

fail() {
    printf 'readme_gxx_line: %s\n' "$*" >&2
    exit 1
}

[[ -n $compiler ]] || fail "no compiler given"

# The one line of a code block of the README that starts with g++.
mapfile -t lines < <(awk '/^```/ { fenced = !fenced; next } fenced && /^g\+\+ /' "$root/README.md")
((${#lines[@]} == 1)) || fail "README.md has ${#lines[@]} g++ lines in its code blocks, expected 1"
line=$compiler${lines[0]#g++}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tree"
(cd "$root" && git ls-files -z | xargs -0 cp --parents -t "$work/tree")

echo "$ $line"
(cd "$work/tree" && bash -c "$line") || fail "the g++ line failed (with $compiler)"

if [[ -f $work/tree/person.exe ]]; then
    bash "$root/tests/end_to_end.sh" --crlf --all \
        "$root/tests/run-in-wine.sh" "$work/wine-prefix" "$work/tree/person.exe"
else
    bash "$root/tests/end_to_end.sh" --all "$work/tree/person"
fi
if [[ -d $work/wine-prefix ]]; then
    WINEPREFIX=$work/wine-prefix wineserver --kill 2>/dev/null || true
fi
echo "the g++ line, with $compiler, built a program that passes every end-to-end case"
