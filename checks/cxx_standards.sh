#!/usr/bin/env bash
# Compiles the sources strictly at every C++ standard a compiler knows, from C++98 to its newest,
# since a learner's compiler may be set to any of them.
#
# usage: checks/cxx_standards.sh COMPILER
#   COMPILER  a GCC or Clang C++ compiler, such as g++, clang++ or a MinGW-w64 g++
set -euo pipefail
compiler=$1
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

standards=(c++98 c++03 c++11 "c++14 c++1y" "c++17 c++1z" "c++20 c++2a" "c++23 c++2b"
    "c++26 c++2c")
options=()
if [[ $compiler == *mingw* ]]; then options=("$mingw_msvc_warnings"); fi
compiled=()
for spellings in "${standards[@]}"; do
    standard=
    for spelling in $spellings; do
        if "$compiler" -std="$spelling" -x c++ -fsyntax-only - </dev/null 2>/dev/null; then
            standard=$spelling
            break
        fi
    done
    [[ -n $standard ]] || break
    "$compiler" "${options[@]}" -std="$standard" -pedantic-errors -Werror -Wall -Wextra -fsyntax-only \
        "$root/src/main.cpp" "$root/src/person.cpp" ||
        fail "the sources do not compile as $standard with $compiler"
    compiled+=("$standard")
done
((${#compiled[@]})) || fail "$compiler knows not even C++98"
echo "cxx_standards: $compiler compiles the sources as ${compiled[*]}"
