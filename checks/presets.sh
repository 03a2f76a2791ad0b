#!/usr/bin/env bash
# Checks which configure presets an IDE lists, as Visual Studio and VS Code read
# CMakePresets.json: only those whose condition holds on the machine. On Linux that is every
# preset but the two of Visual Studio; on Windows only default and those two, since the rest need
# Linux tools.
# Windows is checked here by a copy of the file in which the host's name reads Windows.
#
# usage: checks/presets.sh
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"

# The configure presets whose condition holds, one a line. With no type named, cmake leaves out
# those whose generator this machine lacks too (Visual Studio, on Linux); with all, it does not.
listed() {
    (cd "$1" && cmake --list-presets=all) |
        sed -n '/^Available configure presets:/,/^Available/s/^  "\([^"]*\)".*/\1/p'
}

# Every visible configure preset the file names, one a line.
all=$(sed -n '/"configurePresets"/,/"buildPresets"/p' "$root/CMakePresets.json" |
    awk '/"name":/ { name = $2 } /"hidden": true/ { name = "" } /^    }/ && name { gsub(/[",]/, "", name); print name; name = "" }')

visual_studio=$'msvc-win32\nmsvc-dev'
expected_linux=$(grep -vxF "$visual_studio" <<<"$all")
[[ $(listed "$root") == "$expected_linux" ]] ||
    fail "on Linux, cmake lists $(listed "$root" | paste -sd ' '), expected $(paste -sd ' ' <<<"$expected_linux")"

# The host's name, as CMake spells it in the file, made Windows.
# shellcheck disable=SC2016
sed 's/\${hostSystemName}/Windows/g' "$root/CMakePresets.json" >"$work/CMakePresets.json"
expected_windows=$'default\n'$visual_studio
[[ $(listed "$work") == "$expected_windows" ]] ||
    fail "on Windows, cmake would list $(listed "$work" | paste -sd ' '), expected $(paste -sd ' ' <<<"$expected_windows")"
echo "presets: Linux lists $(paste -sd ' ' <<<"$expected_linux"); Windows lists $(paste -sd ' ' <<<"$expected_windows")"
