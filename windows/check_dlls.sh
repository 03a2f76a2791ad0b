#!/usr/bin/env bash
# Checks, before a Windows program built with MinGW-w64 is run, that it imports only DLLs that a
# bare Windows has: KERNEL32.dll and msvcrt.dll. A program linked without -static imports MinGW's
# own, such as libstdc++-6.dll, and Wine then ends it with no word but exit status 53
# (STATUS_DLL_NOT_FOUND, 0xC0000135, cut to a byte). So this names each missing DLL, and the
# build line that needs -static. windows/check_imports.sh checks each imported function too.
#
# usage: windows/check_dlls.sh COMPILER EXECUTABLE [LINE]
#   COMPILER    a MinGW-w64 gcc or g++, whose objdump reads its imports
#   EXECUTABLE  the program
#   LINE        the build line that made it, as the failure names it
set -euo pipefail

compiler=$1
executable=$2
line=${3-the build line}

# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checks/lib.sh"

# GCC names the objdump of its own binutils, or, where it has none, just "objdump".
objdump=$("$compiler" -print-prog-name=objdump)
headers=$("$objdump" -p "$executable") || fail "$objdump could not read $executable"
mapfile -t dlls < <(sed -n 's/^[[:space:]]*DLL Name: \(.*\)$/\1/p' <<<"$headers")
((${#dlls[@]})) || fail "$objdump found no imported DLL in $executable, not even KERNEL32.dll"

missing=()
for dll in "${dlls[@]}"; do
    case ${dll,,} in
    kernel32.dll | msvcrt.dll) ;;
    *) missing+=("$dll") ;;
    esac
done
if ((${#missing[@]})); then
    names=${missing[0]}
    for ((i = 1; i < ${#missing[@]}; i++)); do
        if ((i == ${#missing[@]} - 1)); then names+=" and "; else names+=", "; fi
        names+=${missing[i]}
    done
    fail "$executable imports $names, which a bare Windows lacks, so it cannot start" \
        "there (Wine's exit status 53): $line needs -static, which links MinGW's runtime into the" \
        "program (BUILDING.md, \"The g++ line\")"
fi
echo "$executable imports only ${dlls[*]}, which every Windows has"
