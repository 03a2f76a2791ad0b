#!/usr/bin/env bash
# Checks that the C++ sources, and the docs' ```cpp blocks, read the same in a cl without /utf-8
# as in GCC. Such a cl reads a file without a UTF-8 byte-order mark in code page 936, where a byte
# from 0x81 to 0xFE takes the next one with it: where that is a line feed, the next line joins a
# comment. So a file with a BOM must be UTF-8, a source without one ASCII, and no line may end in
# such a byte. Visual Studio and VS Code save a source as .editorconfig tells them, so it must give
# each C++ source charset = utf-8-bom: a file saved without a BOM, once it holds Chinese, is read
# in code page 936.
#
# usage: checks/source_charset.sh FILE...   (C++ sources, and Markdown files ending in .md)
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need editorconfig

usage='usage: source_charset.sh FILE...   (C++ sources, and Markdown files ending in .md)'
(($#)) || {
    echo "$usage" >&2
    exit 2
}

# Reads one file as cl does, or for kind md one cpp block of a doc, from the doc's line first on,
# and prints a line for each fault, then a last line that says how the file was read: "bom",
# "ascii" or "md". Byte by byte: under LC_ALL=C gawk counts bytes, as mawk always does. lf_count
# is the number of line feeds, so that the last line only counts as ending in one if it does.
# shellcheck disable=SC2016 # the $ in it are awk's
read_as_cl='
BEGIN {
    file = ENVIRON["source_name"]
    for (i = 1; i < 256; i++) byte[sprintf("%c", i)] = i
    bom = sprintf("%c%c%c", 239, 187, 191)
    save_with_bom = "Fix: save the file as UTF-8 with a BOM (\"UTF-8 with signature\")."
}
FNR == 1 && kind == "cpp" && substr($0, 1, 3) == bom { with_bom = 1; $0 = substr($0, 4) }
with_bom {
    position = invalid_utf8($0)
    if (position)
        printf "%s:%d: not valid UTF-8, from byte %d of the line on; the file begins with a " \
               "UTF-8 BOM, so every compiler reads it as UTF-8.\n", file, FNR, position
    next
}
{
    lead = lost_line_end($0)
    if (lead && FNR <= lf_count && kind == "md")
        printf "%s:%d: this line of a cpp block ends in the byte 0x%02X, the first of two in " \
               "code page 936. Pasted into a source without a BOM, which cl without /utf-8 " \
               "reads in code page 936 on Chinese Windows, it takes the line feed with it, and " \
               "cl joins the line after it (here %d) to it. Fix: end the line in an ASCII " \
               "character, e.g. put the Chinese of a comment in quotes.\n", file, first + FNR - 1,
               lead, first + FNR
    else if (lead && FNR <= lf_count)
        printf "%s:%d: ends in the byte 0x%02X, the first of two in code page 936. cl without " \
               "/utf-8 reads this file, which has no BOM, in code page 936 on Chinese Windows: " \
               "the byte takes the line feed with it, and cl joins line %d to line %d. %s\n",
               file, FNR, lead, FNR + 1, FNR, save_with_bom
    if (kind == "cpp" && non_ascii && !first_non_ascii) first_non_ascii = FNR
}
END {
    if (first_non_ascii)
        printf "%s:%d: holds non-ASCII bytes (the first on this line) but no UTF-8 BOM: cl " \
               "without /utf-8 reads it in the user'"'"'s code page (936 on Chinese Windows), " \
               "not as UTF-8. %s\n", file, first_non_ascii, save_with_bom
    print (kind == "md" ? "md" : with_bom ? "bom" : "ascii")
}
# The byte that takes the line feed after this line, read in code page 936, or 0; sets
# non_ascii if the line holds a byte above 0x7F.
function lost_line_end(line,    i, n, b) {
    n = length(line)
    non_ascii = 0
    for (i = 1; i <= n; i++) {
        b = byte[substr(line, i, 1)]
        if (b >= 128) non_ascii = 1
        if (b >= 129 && b <= 254) {
            if (i == n) return b
            i++
            if (byte[substr(line, i, 1)] >= 128) non_ascii = 1
        }
    }
    return 0
}
# The position of the first byte that does not belong to a well-formed UTF-8 sequence, or 0.
function invalid_utf8(line,    i, n, b, size, k, low, high) {
    n = length(line)
    for (i = 1; i <= n; i++) {
        b = byte[substr(line, i, 1)]
        if (b < 128) continue
        # The first byte gives the length and the range of the second: no overlong form, no
        # surrogate, nothing beyond U+10FFFF. Every other byte is from 0x80 to 0xBF.
        low = 128
        high = 191
        if (b >= 194 && b <= 223) size = 2
        else if (b >= 224 && b <= 239) {
            size = 3
            if (b == 224) low = 160
            if (b == 237) high = 159
        } else if (b >= 240 && b <= 244) {
            size = 4
            if (b == 240) low = 144
            if (b == 244) high = 143
        } else return i
        for (k = 1; k < size; k++) {
            b = byte[substr(line, i + k, 1)]
            if (i + k > n || b < low || b > high) return i
            low = 128
            high = 191
        }
        i += size - 1
    }
    return 0
}'

failed=0
declare -A read_as=([bom]=0 [ascii]=0 [md]=0)
for file in "$@"; do
    case $file in
    *.md) kind=md ;;
    *.c | *.cc | *.cpp | *.cxx | *.h | *.hh | *.hpp | *.hxx) kind=cpp ;;
    *)
        echo "source_charset: $file is neither a C++ source nor a Markdown file (.md)" >&2
        failed=1
        continue
        ;;
    esac
    [[ -f $file ]] || {
        echo "source_charset: $file: no such file" >&2
        failed=1
        continue
    }
    # A doc's cpp blocks, each with the line it starts on; a source whole.
    parts=("$file 1")
    if [[ $kind == md ]]; then
        folder=$(markdown "$file")
        mapfile -t parts < <(while IFS=$'\t' read -r number line _ _ language; do
            if [[ $language == cpp ]]; then echo "$folder/block.$number $line"; fi
        done <"$folder/blocks")
    fi
    how=md
    for part in "${parts[@]}"; do
        lf_count=$(wc -l <"${part% *}")
        # The name through the environment, where awk takes no backslash for an escape.
        mapfile -t report < <(source_name=$file LC_ALL=C awk -v kind="$kind" -v lf_count="$lf_count" \
            -v first="${part##* }" "$read_as_cl" "${part% *}")
        ((${#report[@]})) || {
            echo "source_charset: $file could not be read" >&2
            failed=1
            continue 2
        }
        how=${report[-1]}
        unset 'report[-1]'
        if ((${#report[@]})); then
            printf '%s\n' "${report[@]}" >&2
            failed=1
        fi
    done
    read_as[$how]=$((read_as[$how] + 1))
    if [[ $kind == cpp ]]; then
        # As the editors read .editorconfig: EditorConfig's own reader, its properties one a line.
        charset=$(editorconfig "$(realpath "$file")" | sed -n 's/^charset=//p')
        if [[ $charset != utf-8-bom ]]; then
            echo "source_charset: $file: .editorconfig gives it charset ${charset:-none}, so Visual" \
                "Studio and VS Code save it without a BOM, which a C++ source that holds Chinese needs:" \
                "give it charset = utf-8-bom" >&2
            failed=1
        fi
    fi
done
((failed == 0)) || exit 1
echo "source_charset: every line end kept, as cl without /utf-8 reads them, in $# files:" \
    "${read_as[bom]} C++ sources with a BOM, ${read_as[ascii]} in ASCII, and the cpp blocks of" \
    "${read_as[md]} Markdown files; .editorconfig has the editors save each C++ source with a BOM"
