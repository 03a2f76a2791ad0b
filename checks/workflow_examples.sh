#!/usr/bin/env bash
# Runs the rules of .ci/tools/workflow.mjs on the examples of checks/workflow_examples.txt, each a
# tiny tree of its own (a workflow, and what else its rule reads): a rule must fail each example
# that says it fails and pass each that says it passes, saying what the example expects. It
# refuses a rule that workflow.mjs --rules names with no example it fails, or none that it passes.
#
# usage: checks/workflow_examples.sh
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

example_trees "$root/checks/workflow_examples.txt" rule
# Beside the YAML parser it imports; copied under a name of its own, then renamed, so that a script
# beside this one that shares the packages never runs it half written.
tools=$(node_tools)
cp "$root/.ci/tools/workflow.mjs" "$tools/workflow.mjs.$$"
mv -f "$tools/workflow.mjs.$$" "$tools/workflow.mjs"

for name in "${names[@]}"; do
    # Its files all tracked by git, as the rules that copy the tree read them.
    tree=$work/trees/$name
    git -C "$tree" init -q && git -C "$tree" add -A
    printf '%s\t%s\t%s\t%s\n' "$tree" "$(<"$work/examples/$name.rule")" "$work/$name.log" "$work/$name.status"
done >"$work/each"
# Every example's rule in one run of node, from the top of its tree.
node "$tools/workflow.mjs" --each "$work/each" || fail "workflow.mjs could not run the examples"

# Every rule of workflow.mjs, each with examples, and no example of any other.
mapfile -t rules < <(node "$tools/workflow.mjs" --rules)
judge_examples checks/workflow_examples.txt "$work/examples" "$work" rule .ci/tools/workflow.mjs "${rules[@]}"
