# shellcheck shell=bash
# What the project's bash scripts share. A script of checks/ sources it with
#     source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# (from another folder, .../../checks/lib.sh), and then has $root, the top of the tree, $work, a
# folder of its own, $docs, the docs that release/docs.txt lists, and the functions below.

root=$(dirname "$(dirname "$(realpath "${BASH_SOURCE[0]}")")")
script=$(realpath "$0")
script=${script#"$root"/}

# fail MESSAGE...: says what went wrong on standard error, after the name of the script (or
# $fail_prefix, where a script sets one), and exits 1.
fail() {
    printf '%s: %s\n' "${fail_prefix:-$script}" "$*" >&2
    exit 1
}

# shellcheck disable=SC2034 # for the scripts that source this
mapfile -t docs < <(grep -v '^#' "$root/release/docs.txt")

# A new folder for the script's files, removed when it exits, however it exits.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# copy_tree DESTINATION: copies the files git tracks, as they stand in the work tree, into a new
# folder DESTINATION, as a fresh checkout of the tree would have them.
copy_tree() {
    mkdir -p "$1"
    (cd "$root" && git ls-files -z | xargs -0 cp --parents -t "$1")
}

# code_blocks DOC: every line of the fenced code blocks of the Markdown file DOC, as
# "BLOCK<tab>LANGUAGE<tab>SECTION<tab>LINE NUMBER<tab>TEXT": BLOCK counts the blocks from 1,
# SECTION the ## headings before it. A block's lines lose the spaces before its fence, as in a
# list item.
code_blocks() {
    awk '
        fenced && /^ *```+[ \t]*$/ { fenced = 0; next }
        fenced {
            line = $0
            for (i = 0; i < indent && substr(line, 1, 1) == " "; i++) line = substr(line, 2)
            printf "%d\t%s\t%d\t%d\t%s\n", block, language, section, FNR, line
            next
        }
        /^ *```/ {
            fenced = 1
            block++
            match($0, /^ */)
            indent = RLENGTH
            language = $0
            sub(/^ *```+[ \t]*/, "", language)
            next
        }
        /^## / { section++ }
    ' "$1"
}

# code_lines DOC [LANGUAGE...]: the lines of DOC's code blocks in those languages, or of all its
# code blocks where none is named.
code_lines() {
    local doc=$1
    shift
    code_blocks "$doc" | awk -F '\t' -v languages="$*" '
        BEGIN { n = split(languages, list, " "); for (i = 1; i <= n; i++) wanted[list[i]] = 1 }
        !n || $2 in wanted { sub(/^[^\t]*\t[^\t]*\t[^\t]*\t[^\t]*\t/, ""); print }'
}
