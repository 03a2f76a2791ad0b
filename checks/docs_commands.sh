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

# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Blank lines in a block are left out; every other line is compared whole. Every block says what
# it holds, so that no command can hide in a block of another kind.
code_blocks "$original" >"$work/original"
code_blocks "$translation" >"$work/translation"
awk -F '\t' -v translation="$translation" -v original="$original" '
    BEGIN { split("sh bat powershell cpp", list, " "); for (i in list) commands[list[i]] = 1 }
    FNR == 1 { doc = (FILENAME ~ /original$/) ? original : translation }
    !($2 in commands) && $2 != "text" && !((doc, $1) in reported) {
        reported[doc, $1] = 1
        printf "%s:%d: a block of commands (sh, bat, powershell), code (cpp) or text, not ```%s\n", doc, $4, $2 > "/dev/stderr"
        missing++
    }
    {
        text = $0
        sub(/^[^\t]*\t[^\t]*\t[^\t]*\t[^\t]*\t/, "", text)
    }
    !($2 in commands) || text ~ /^[ \t]*$/ { next }
    doc == original { in_original[text] = 1; next }
    {
        checked++
        if (!(text in in_original)) {
            printf "%s:%d: not in a command block of %s: %s\n", translation, $4, original, text > "/dev/stderr"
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
    }' "$work/original" "$work/translation"
