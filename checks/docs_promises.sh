#!/usr/bin/env bash
# Checks what the docs promise of themselves: that their links to a heading lead to one.
#
# usage: checks/docs_promises.sh
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
cd "$root"
mapfile -t markdown_docs < <(printf '%s\n' "${docs[@]}" | grep '\.md$')

# The anchors GitHub gives the headings of a Markdown doc, one a line: a heading's text as it
# shows (code spans without their backquotes, a link's text alone), in lower case, every character
# but letters, digits, spaces, - and _ dropped, each space a -; the second heading with the same
# anchor gets -1 after it, the third -2, and so on. Lines in fenced code blocks are no headings.
anchors() {
    LC_ALL=C.UTF-8 awk '
        /^ *```/ { fenced = !fenced; next }
        !fenced && /^#+ / { sub(/^#+ +/, ""); sub(/ +#+ *$/, ""); sub(/ +$/, ""); print }' "$1" |
        LC_ALL=C.UTF-8 sed -E 's/`//g; s/\[([^]]*)\]\([^)]*\)/\1/g; s/.*/\L&/; s/[^[:alnum:] _-]//g; s/ /-/g' |
        awk '{ anchor = $0; if (seen[$0]++) anchor = $0 "-" (seen[$0] - 1); print anchor }'
}

# Every link to a heading, (#ANCHOR) to one of the doc itself or (OTHER.md#ANCHOR) to one of
# another doc, leads to a heading of that doc, as GitHub makes the anchors. The release's check
# follows a link to its file only.
check_anchors() {
    local doc line target file anchor count=0 wrong=0
    for doc in "${markdown_docs[@]}"; do
        while IFS=$'\t' read -r line target; do
            file=${target%%#*}
            anchor=${target#*#}
            [[ -n $file ]] || file=$doc
            count=$((count + 1))
            if [[ ! -f $file ]]; then
                printf '%s: %s:%s: links to %s, but there is no %s\n' "$script" "$doc" "$line" \
                    "$target" "$file" >&2
                wrong=$((wrong + 1))
            elif ! anchors "$file" | grep -qxF -- "$anchor"; then
                printf '%s: %s:%s: links to %s, but no heading of %s has the anchor %s; its anchors: %s\n' \
                    "$script" "$doc" "$line" "$target" "$file" "$anchor" \
                    "$(anchors "$file" | paste -sd ' ')" >&2
                wrong=$((wrong + 1))
            fi
        done < <(LC_ALL=C.UTF-8 awk '
            /^ *```/ { fenced = !fenced; next }
            fenced { next }
            {
                text = $0
                while (match(text, /\]\([^) ]*#[^) ]*\)/)) {
                    target = substr(text, RSTART + 2, RLENGTH - 3)
                    text = substr(text, RSTART + RLENGTH)
                    if (target ~ /^#/ || target ~ /^[^:]*\.md#/) printf "%d\t%s\n", FNR, target
                }
            }' "$doc")
    done
    ((wrong == 0)) || fail "$wrong of the docs' $count links to a heading lead to none, as above"
    ((count)) || fail "no doc has a link to a heading, so this shows nothing"
    echo "the docs' $count links to a heading each lead to one"
}

check_anchors
