#!/usr/bin/env bash
# Checks that a translated doc shows the same commands and code as the original: every line of
# its fenced blocks of commands and code (sh, bat, powershell, cpp) must stand, character for
# character, in such a block of the original. The explanations may differ, and so may the
# samples of output (text blocks, which checks/docs_samples.sh recomputes); what a reader types
# may not.
#
# usage: checks/docs_commands.sh TRANSLATION ORIGINAL
set -euo pipefail

translation=$1
original=$2

# Blank lines in a block are left out; every other line is compared whole.
awk -v translation="$translation" -v original="$original" '
    FNR == 1 { reading_original = (FILENAME == original); fenced = 0 }
    # Every block says what it holds, so that no command can hide in a block of another kind.
    /^```/ && !fenced && $0 != "```sh" && $0 != "```bat" && $0 != "```powershell" && $0 != "```cpp" && $0 != "```text" {
        printf "%s:%d: a block of commands (sh, bat, powershell), code (cpp) or text, not %s\n", FILENAME, FNR, $0 > "/dev/stderr"
        missing++
    }
    /^```/ { commands = !fenced && ($0 == "```sh" || $0 == "```bat" || $0 == "```powershell" || $0 == "```cpp"); fenced = !fenced; next }
    !fenced || !commands || NF == 0 { next }
    reading_original { in_original[$0] = 1; next }
    {
        checked++
        if (!($0 in in_original)) {
            printf "%s:%d: not in a command block of %s: %s\n", translation, FNR, original, $0 > "/dev/stderr"
            missing++
        }
    }
    END {
        if (checked == 0) {
            printf "%s: no command block found\n", translation > "/dev/stderr"
            exit 1
        }
        if (missing > 0) exit 1
        printf "%s: all %d lines of its command blocks stand in %s\n", translation, checked, original
    }' "$original" "$translation"
