#!/usr/bin/env bash
# Checks the samples of the program's output that a README shows, each recomputed here from the
# real bytes. A sample is the code block that follows a comment naming what it shows:
#   <!-- sample: output -->        the lines as a console in code page 936 shows them
#   <!-- sample: cp437 -->         the same bytes on a console in code page 437 (English Windows)
#   <!-- sample: utf8-as-gbk -->   the first line written as UTF-8, shown by a console in code
#                                  page 936, which shows a byte that makes no GBK character with
#                                  the byte after it as "?" (the other lines hold pairs that GBK
#                                  leaves unassigned)
#
# usage: checks/docs_samples.sh README SAMPLE...
#   SAMPLE  a kind of sample the README must have
set -euo pipefail
readme=$1
shift
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
fail_prefix="$script: $readme"

output() {
    bash "$root/tests/end_to_end.sh" --expected
}

# GBK bytes made readable: each pair of a lead byte (81 to FE) and a trail byte (40 to FE, but
# 7F) is one character, each byte below 80 one, and any other byte shows as "?".
gbk_as_a_console_shows_it() {
    od -An -v -tx1 | awk '
        { for (i = 1; i <= NF; i++) bytes[n++] = $i }
        END {
            for (i = 0; i < n; i++) {
                lead = bytes[i]
                trail = (i + 1 < n) ? bytes[i + 1] : ""
                if (lead < "80") { printf "\\x%s", lead }
                else if (lead >= "81" && lead <= "fe" && trail >= "40" && trail <= "fe" && trail != "7f") {
                    printf "\\x%s\\x%s", lead, trail
                    i++
                } else { printf "?" }
            }
        }' | {
        read -r escaped
        # shellcheck disable=SC2059
        printf "$escaped"
    } | iconv -f GBK -t UTF-8
}

expected_sample() {
    case $1 in
    output) output | iconv -f GBK -t UTF-8 ;;
    cp437) output | iconv -f CP437 -t UTF-8 ;;
    utf8-as-gbk) output | head -n 1 | iconv -f GBK -t UTF-8 | gbk_as_a_console_shows_it ;;
    *) fail "no such sample: $1" ;;
    esac
}

# The code block after the comment that names a sample.
shown_sample() {
    awk -v marker="<!-- sample: $1 -->" '
        $0 == marker { found = 1; next }
        found && /^```/ { if (inside) exit; inside = 1; next }
        inside { print }' "$readme"
}

for sample in "$@"; do
    shown=$(shown_sample "$sample")
    [[ -n $shown ]] || fail "has no $sample sample"
    expected=$(expected_sample "$sample")
    diff -u --label "the $sample sample, recomputed" --label "$readme" <(echo "$expected") \
        <(echo "$shown") >&2 || fail "its $sample sample is not what the bytes show"
    echo "docs_samples: $readme: its $sample sample is what the bytes show"
done
