#!/usr/bin/env bash
# Checks what the docs promise of themselves and of the tests: that their links to a heading
# lead to one, and that the exit statuses they state are those the tests assert.
#
# usage: checks/docs_promises.sh
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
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

# The exit statuses the docs state are those the tests assert of the program's runs, the N of
# each expect_status N in tests/end_to_end.sh. A doc states them in its section whose heading
# names them: "Exit status" or "退出状态" in a Markdown doc, EXIT STATUS in the manual page as man
# renders it. Each such section must give every one of them, and no other number.
check_exit_statuses() {
    local asserted doc stated sections=0 wrong=0
    asserted=$(grep -oE '\bexpect_status [0-9]+\b' tests/end_to_end.sh | grep -oE '[0-9]+$' | sort -un)
    [[ -n $asserted ]] || fail "tests/end_to_end.sh asserts no exit status with expect_status N"
    for doc in "${markdown_docs[@]}" doc/person.1; do
        if [[ $doc == *.md ]]; then
            LC_ALL=C.UTF-8 awk '
                /^ *```/ { fenced = !fenced }
                !fenced && /^#+ / {
                    level = index($0, " ") - 1
                    if (inside && level <= inside) inside = 0
                    if (tolower($0) ~ /exit status|退出状态/) { inside = level; next }
                }
                inside' "$doc"
        else
            MANWIDTH=200 LC_ALL=C.UTF-8 man --local-file "$doc" 2>/dev/null |
                awk '/^[A-Z]/ { inside = ($0 == "EXIT STATUS"); next } inside'
        fi >"$work/section"
        [[ -s $work/section ]] || continue
        sections=$((sections + 1))
        # Numbers on their own: not in a word such as x86 or C4996, nor in one such as 1.0.
        stated=$(LC_ALL=C grep -oP '(?<![A-Za-z0-9_.])[0-9]+(?![A-Za-z0-9_]|\.[0-9])' "$work/section" |
            sort -un || true)
        if [[ $stated != "$asserted" ]]; then
            printf '%s: %s: its exit status section states %s, but the tests assert %s\n' "$script" \
                "$doc" "$(paste -sd ' ' <<<"${stated:-nothing}")" "$(paste -sd ' ' <<<"$asserted")" >&2
            wrong=$((wrong + 1))
        fi
    done
    ((wrong == 0)) ||
        fail "the exit statuses of $wrong docs are not those tests/end_to_end.sh asserts, as above"
    ((sections > 1)) ||
        fail "$sections docs have a section on the exit status, expected the manual page's and more"
    echo "the $sections docs' sections on the exit status state $(paste -sd ' ' <<<"$asserted")," \
        "as the tests assert"
}

check_anchors
check_exit_statuses
