#!/usr/bin/env bash
# Checks which presets cmake and the IDEs list, as Visual Studio and VS Code read
# CMakePresets.json: a configure preset only where its condition holds on the machine, and every
# workflow preset, since the READMEs, BUILDING.md and CI run them by name. On Linux that is every
# configure preset but the two of Visual Studio; on Windows only default and those two, since the
# rest need Linux tools.
# Windows is checked here by a copy of the file in which the host's name reads Windows.
#
# usage: checks/presets.sh (with the cmake first on PATH)
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# What each host should list, written out here rather than read from the presets file, so that a
# preset gone, hidden or shown on the wrong host is caught. cmake lists workflow presets whatever
# the conditions of their configure presets, so both hosts list the same workflows.
expected_linux_configure='default dev clang sanitize memcheck windows-i686 release-linux-x86_64 release-win32'
expected_windows_configure='default msvc-win32 msvc-dev'
expected_workflow='default dev clang sanitize memcheck windows-i686 msvc-dev'

# check HOST TYPE EXPECTED: fails unless $listing, what cmake lists on HOST, has of TYPE the
# presets EXPECTED, in that order.
check() {
    local names
    names=$(awk -F '\t' -v type="$2" '$1 == type { print $2 }' <<<"$listing" | paste -sd ' ')
    [[ $names == "$3" ]] ||
        fail "on $1, cmake lists the $2 presets '$names', expected '$3'"
}

listing=$(list_presets "$root")
check Linux configure "$expected_linux_configure"
check Linux workflow "$expected_workflow"

presets_on_windows "$work/windows"
listing=$(list_presets "$work/windows")
check Windows configure "$expected_windows_configure"
check Windows workflow "$expected_workflow"

# Each preset that builds the tests stops at a warning, on either host: CI's steps and the hosted
# Windows job test with them, and a warning that passes there is one that no gate sees.
configure=$(configure_presets)
testing=()
for preset in $configure; do
    builds_tests=$(preset_field "$preset" cacheVariables.BUILD_TESTING)
    [[ $builds_tests == ON ]] || continue
    warnings_as_errors=$(preset_field "$preset" cacheVariables.CMAKE_COMPILE_WARNING_AS_ERROR)
    [[ $warnings_as_errors == ON ]] ||
        fail "the preset $preset builds the tests, but not with CMAKE_COMPILE_WARNING_AS_ERROR ON:" \
            "a warning would pass its tests"
    testing+=("$preset")
done
((${#testing[@]})) || fail "no preset builds the tests"

# Each preset for Visual Studio builds the 32-bit program the docs promise: its architecture, its
# own or inherited, is Win32. An x64 build would pass its tests on Windows all the same.
visual_studio=()
for preset in $configure; do
    generator=$(preset_field "$preset" generator)
    [[ $generator == "Visual Studio"* ]] || continue
    architecture=$(preset_field "$preset" architecture)
    [[ $architecture == Win32 ]] ||
        fail "the preset $preset builds with Visual Studio for the architecture ${architecture:-none}:" \
            "make it Win32, the 32-bit program the docs promise"
    visual_studio+=("$preset")
done
some "configure preset with a Visual Studio generator" "${visual_studio[@]}"

echo "presets: the presets that build the tests stop at a warning: ${testing[*]}"
echo "presets: the Visual Studio presets build for Win32: ${visual_studio[*]}"
echo "presets: Linux lists $expected_linux_configure; Windows lists $expected_windows_configure;" \
    "both list the workflows $expected_workflow"
