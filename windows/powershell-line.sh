#!/usr/bin/env bash
# The README's Windows PowerShell line for a message's escapes, on its own example and on each
# message of tests/messages.txt in its place: "cases" writes the lines for Windows PowerShell to
# run, one a line, into escape-lines.txt, and what each should print into escape-expected.txt,
# from the message's GBK bytes as iconv and od give them; "compare" holds what Windows PowerShell
# printed for them, escape-printed.txt, to that, and fails naming each line that printed otherwise.
# All three files are at the top of the tree.
#
# usage: windows/powershell-line.sh cases|compare
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checks/lib.sh"
cd "$root"

case ${1-} in
cases)
    need iconv od
    line=$(bash checks/docs.sh --lines README.md "Add a behaviour of your own" powershell)
    [[ $line != *$'\n'* ]] || fail "README.md has more than one PowerShell line under its heading"
    [[ $line == *"GetBytes('"*"')"* ]] || fail "README.md's PowerShell line has no GetBytes('MESSAGE'): $line"
    example=${line#*GetBytes(\'}
    example=${example%%\')*}
    : >escape-lines.txt
    : >escape-expected.txt
    while IFS= read -r message; do
        escapes=$(echo "$message" | iconv -f UTF-8 -t GBK | od -An -v -tx1 | tr -d ' \n' |
            sed 's/../\\x\U&/g; s/\\x0A$/\\n/; s/.*/"&"/')
        printf '%s\n' "$escapes" >>escape-expected.txt
        printf '%s\n' "${line/"'$example'"/"'$message'"}" >>escape-lines.txt
    done < <(echo "$example" && sed 's/^[^ ]* //; s/\r$//' tests/messages.txt)
    paste escape-expected.txt escape-lines.txt
    ;;
compare)
    [[ -f escape-printed.txt ]] ||
        fail "no escape-printed.txt: Windows PowerShell did not run the lines of escape-lines.txt"
    mapfile -t lines <escape-lines.txt
    mapfile -t expected <escape-expected.txt
    # Windows PowerShell 5.1 writes UTF-8 with a byte-order mark, and CR LF.
    mapfile -t printed < <(sed '1s/^\xEF\xBB\xBF//; s/\r$//' escape-printed.txt)
    some "line in escape-lines.txt" "${lines[@]}"
    ((${#printed[@]} == ${#lines[@]})) ||
        fail "Windows PowerShell printed ${#printed[@]} lines for the ${#lines[@]} of escape-lines.txt," \
            "one each expected: $(printf '%s | ' "${printed[@]}")"
    wrong=0
    for i in "${!lines[@]}"; do
        if [[ ${printed[i]} == "${expected[i]}" ]]; then
            echo "${printed[i]}"
        else
            printf '%s: the README'\''s PowerShell line printed %s, the tests expect %s: %s\n' \
                "$script" "${printed[i]}" "${expected[i]}" "${lines[i]}" >&2
            wrong=$((wrong + 1))
        fi
    done
    ((wrong == 0)) || fail "$wrong of the README's PowerShell lines printed other escapes than the tests expect"
    ;;
*) fail "usage: windows/powershell-line.sh cases|compare" ;;
esac
