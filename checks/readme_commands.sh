#!/usr/bin/env bash
# Checks that a translated README shows the same commands as the original: every line of its
# fenced code blocks (the commands, and the program's output) must stand, character for
# character, in a fenced code block of the original. The explanations may differ; what a reader
# types may not.
#
# usage: readme_commands.sh TRANSLATION ORIGINAL
set -euo pipefail

translation=$1
original=$2

# Blank lines in a code block are left out; every other line is compared whole.
awk -v translation="$translation" -v original="$original" '
    FNR == 1 { reading_original = (FILENAME == original); fenced = 0 }
    /^```/ { fenced = !fenced; next }
    !fenced || NF == 0 { next }
    reading_original { in_original[$0] = 1; next }
    {
        checked++
        if (!($0 in in_original)) {
            printf "%s:%d: not in a code block of %s: %s\n", translation, FNR, original, $0 > "/dev/stderr"
            missing++
        }
    }
    END {
        if (checked == 0) {
            printf "%s: no code block found\n", translation > "/dev/stderr"
            exit 1
        }
        if (missing > 0) exit 1
        printf "%s: all %d lines of its code blocks stand in %s\n", translation, checked, original
    }' "$original" "$translation"
