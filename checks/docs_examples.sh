#!/usr/bin/env bash
# Runs the rules of checks/docs.sh on the examples of checks/docs_examples.txt, each a tiny tree of
# docs in a folder of its own: a rule must fail each example that says it fails and pass each
# that says it passes, saying what the example expects. It refuses a rule of checks/docs.sh that
# has no example it fails, or none that it passes.
#
# usage: checks/docs_examples.sh
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

example_trees "$root/checks/docs_examples.txt" check
# The Markdown parser's packages, installed once for every run of checks/docs.sh.
export PERSON_NODE_TOOLS=${PERSON_NODE_TOOLS:-$work/node-tools}
node_tools >/dev/null

for name in "${names[@]}"; do
    # A release/docs.txt that lists its files, where it gives none of its own; all of them
    # tracked by git, as the tree's are.
    tree=$work/trees/$name
    if [[ ! -f $tree/release/docs.txt ]]; then
        mkdir -p "$tree/release"
        (cd "$tree" && find . -type f -printf '%P\n' | LC_ALL=C sort >release/docs.txt)
    fi
    git -C "$tree" init -q && git -C "$tree" add -A
    printf '%s\t%s\t%s\t%s\n' "$tree" "$(<"$work/examples/$name.check")" "$work/$name.log" "$work/$name.status"
done >"$work/each"

# The parser reads the Markdown of every example in one run, not one run an example, whose start
# alone would take most of the example's time. Each run of checks/docs.sh finds its docs read,
# under their own paths, in the folder the runs share.
mapfile -t example_docs < <(find "$work/trees" -type f -name '*.md' | LC_ALL=C sort)
some "Markdown doc in the examples of checks/docs_examples.txt" "${example_docs[@]}"
markdown "${example_docs[@]}" >/dev/null
export PERSON_MARKDOWN=$markdown_folder
# A few runs of checks/docs.sh side by side, each on a share of the examples, one after another in
# one shell: a run a check would start the shell and read the script anew each time.
# checks/docs.sh copies the scripts it runs with node into its folder of packages, where a run
# beside it could read one half written: each run has a folder of its own, with the packages
# installed once.
split -n "r/$(nproc)" "$work/each" "$work/each."
runs=()
for share in "$work"/each.*; do
    tools=$work/tools/${share##*.}
    mkdir -p "$tools"
    ln -s "$PERSON_NODE_TOOLS/node_modules" "$tools/node_modules"
    find "$PERSON_NODE_TOOLS" -maxdepth 1 -type f ! -name '*.mjs' -exec cp -t "$tools" {} +
    PERSON_NODE_TOOLS=$tools bash "$root/checks/docs.sh" --each "$share" &
    runs+=("$!")
done
for run in "${runs[@]}"; do wait "$run" || fail "checks/docs.sh could not run the examples, as above"; done
# Every rule of checks/docs.sh, each with examples, and no example of any other.
mapfile -t rules < <(grep -oP '^check_\K[a-z_]+(?=\(\) \{$)' "$root/checks/docs.sh")
judge_examples checks/docs_examples.txt "$work/examples" "$work" check checks/docs.sh "${rules[@]}"
