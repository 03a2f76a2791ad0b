#!/usr/bin/env bash
# Checks that the Windows build is a 32-bit console program that needs no DLL but those
# every Windows has, so it runs on its own, with no MinGW runtime beside it.
#
# usage: windows_executable.sh OBJDUMP EXECUTABLE
set -euo pipefail

objdump=$1
executable=$2

headers=$("$objdump" -p "$executable")

fail() {
    printf '%s: %s\n' "$executable" "$*" >&2
    exit 1
}

grep -q 'file format pei-i386$' <<<"$headers" || fail "not an i386 PE file"
grep -Eq '^Magic[[:space:]]+010b[[:space:]]+\(PE32\)$' <<<"$headers" || fail "not PE32"
grep -Eq '^Subsystem[[:space:]]+00000003[[:space:]]+\(Windows CUI\)$' <<<"$headers" ||
    fail "not a console program"

imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
[[ -n $imports ]] || fail "imports no DLL at all: the headers were not read"
while read -r dll; do
    case ${dll,,} in
    kernel32.dll | msvcrt.dll) ;;
    *) fail "needs $dll, which a bare Windows does not have" ;;
    esac
done <<<"$imports"
