#!/usr/bin/env bash
# Checks that release/docs.txt, the one list of the docs, names every doc at the top of the tree
# and nothing else, so that a new doc cannot miss the release or the checks of the docs.
#
# usage: checks/docs_list.sh
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$root"

listed=$(printf '%s\n' "${docs[@]}" | LC_ALL=C sort)
tracked=$(git ls-files -- '*.md' LICENSE | grep -v / | LC_ALL=C sort)
[[ $listed == "$tracked" ]] || {
    diff -u --label release/docs.txt --label "the docs at the top of the tree" \
        <(printf '%s\n' "$listed") <(printf '%s\n' "$tracked") >&2 || true
    fail "release/docs.txt does not list exactly the docs at the top of the tree"
}
echo "docs_list: release/docs.txt lists the $(wc -l <<<"$listed") docs at the top of the tree"
