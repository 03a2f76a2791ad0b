#!/usr/bin/env bash
# Checks that a README written in Chinese has each paragraph and each list item on one line.
# GitHub joins the lines of a paragraph with a space, which between two Chinese characters shows
# as a gap that does not belong there.
#
# usage: checks/docs_zh_paragraphs.sh README
set -euo pipefail
readme=$1

# Outside code blocks, a line that follows a line of text continues its paragraph unless it
# starts a block of its own: a heading, a list item, a table row, a quote, a comment or a fence.
awk -v readme="$readme" '
    /^```/ { fenced = !fenced; previous = ""; next }
    fenced { next }
    previous != "" && $0 != "" && $0 !~ /^(#|[-*] |[0-9]+\. |\||>|<!--)/ {
        printf "%s:%d: continues the line above; write the paragraph on one line\n", readme, FNR > "/dev/stderr"
        wrapped++
    }
    { previous = ($0 ~ /^(#|\||<!--)/) ? "" : $0 }
    END {
        if (wrapped) exit 1
        printf "%s: every paragraph and list item is on one line\n", readme
    }' "$readme"
