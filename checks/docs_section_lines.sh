#!/usr/bin/env bash
# Prints the lines of the LANGUAGE code blocks under one ## heading of a doc, for a job that runs
# them as written; fails where there are none, so that a renamed heading cannot pass unnoticed.
#
# usage: checks/docs_section_lines.sh DOC HEADING LANGUAGE
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
doc=$1 heading=$2 language=$3

section=$(awk -v heading="## $heading" '/^## / { n++ } $0 == heading { print n; exit }' "$doc")
[[ -n $section ]] || fail "$doc has no heading '## $heading'"
lines=$(code_blocks "$doc" | awk -F '\t' -v section="$section" -v language="$language" '
    $2 == language && $3 == section { sub(/^[^\t]*\t[^\t]*\t[^\t]*\t[^\t]*\t/, ""); if (NF) print }')
[[ -n $lines ]] || fail "$doc has no $language block under '## $heading'"
printf '%s\n' "$lines"
