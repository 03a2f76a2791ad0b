#!/usr/bin/env bash
# Runs the rules of release/check.sh on the examples of release/check-examples.txt, each a tiny
# release in a folder of its own, made from the example's files with no build: a rule must fail
# each example that says it fails and pass each that says it passes, saying what the example
# expects. It refuses a rule of release/check.sh (a function rule_NAME there) that has no example
# it fails, or none that it passes.
#
# usage: release/check-examples.sh
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checks/lib.sh"

example_trees "$root/release/check-examples.txt" rule
# The Markdown parser's packages, installed once for every run of release/check.sh.
export PERSON_NODE_TOOLS=${PERSON_NODE_TOOLS:-$work/node-tools}
node_tools >/dev/null
# The modes an archive's entries get where its example gives none: 0644, and 0755 a folder.
umask 022

# make_release TREE: turns the files of an example into the tree and the release it stands for,
# as release/check-examples.txt's first lines say.
make_release() {
    local tree=$1 file folder out mode path
    if [[ ! -f $tree/CMakeLists.txt ]]; then echo 'project(person VERSION 1.0.0 LANGUAGES CXX)' >"$tree/CMakeLists.txt"; fi
    if [[ ! -f $tree/release/docs.txt ]]; then
        mkdir -p "$tree/release"
        (cd "$tree" && find . -maxdepth 1 -type f ! -name CMakeLists.txt -printf '%P\n' |
            LC_ALL=C sort >release/docs.txt)
    fi
    if [[ ! -f $tree/release/manifest.txt ]]; then
        printf '%s\n' 'person-VERSION-win32.zip 0644 {doc-stem}.txt' \
            'person-VERSION-linux-x86_64.tar.gz 0644 share/doc/person/{doc}' >"$tree/release/manifest.txt"
    fi
    find "$tree" -type f -exec sed -i -e 's/\\r$/\r/' -e '1s/^\\uFEFF/\xef\xbb\xbf/' {} +
    mkdir -p "$tree/dist"
    for folder in "$tree"/dist/*.zip "$tree"/dist/*.tar.gz; do
        [[ -d $folder ]] || continue
        if [[ -f $folder.modes ]]; then
            while read -r mode path; do chmod "$mode" "$folder/$path"; done <"$folder.modes"
            rm "$folder.modes"
        fi
        # zip adds .zip to a name that has no extension.
        out=$tree/dist.archive.zip
        case $folder in
        *.zip) (cd "$folder" && zip -qrX "$out" -- *) ;;
        *) (cd "$folder" && tar -czf "$out" -- *) ;;
        esac
        rm -rf "$folder"
        mv "$out" "$folder"
    done
    if [[ -f $tree/dist/SHA256SUMS ]]; then
        while IFS= read -r file; do
            if [[ $file == *' '* ]]; then echo "$file"; else (cd "$tree/dist" && sha256sum -- "$file"); fi
        done <"$tree/dist/SHA256SUMS" >"$work/sums"
        mv "$work/sums" "$tree/dist/SHA256SUMS"
    fi
}

for name in "${names[@]}"; do
    tree=$work/trees/$name
    make_release "$tree"
    # The examples share nothing but the parser's packages, so they run side by side, a CPU each.
    if (($(jobs -rp | wc -l) >= $(nproc))); then wait -n; fi
    (
        status=0
        bash "$root/release/check.sh" --rule "$(<"$work/examples/$name.rule")" "$tree" >"$work/$name.log" 2>&1 ||
            status=$?
        echo "$status" >"$work/$name.status"
    ) &
done
wait

# Every rule of release/check.sh, each with examples, and no example of any other.
mapfile -t rules < <(grep -oP '^rule_\K[a-z_]+(?=\(\) \{$)' "$root/release/check.sh")
some "rule_NAME in release/check.sh" "${rules[@]}"
judge_examples release/check-examples.txt "$work/examples" "$work" rule release/check.sh "${rules[@]}"
