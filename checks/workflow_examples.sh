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

examples=$work/examples
read_records "$root/checks/workflow_examples.txt" "$examples" rule expect
mapfile -t names <"$examples/names"
# Beside the YAML parser it imports; copied under a name of its own, then renamed, so that a script
# beside this one that shares the packages never runs it half written.
tools=$(node_tools)
cp "$root/.ci/tools/workflow.mjs" "$tools/workflow.mjs.$$"
mv -f "$tools/workflow.mjs.$$" "$tools/workflow.mjs"

mkdir "$work/nothing"
# run_example NAME RULE: runs the rule from the top of the example's tree, keeping what it said and
# its exit status.
run_example() {
    local status=0
    (cd "$work/trees/$1" && node "$tools/workflow.mjs" .github/workflows/ci.yml "$2") \
        >"$work/$1.log" 2>&1 || status=$?
    echo "$status" >"$work/$1.status"
}
for name in "${names[@]}"; do
    verdict=$(<"$examples/$name.word")
    [[ $verdict == fails || $verdict == passes ]] ||
        fail "checks/workflow_examples.txt: the example $name $verdict: it fails or passes"
    # Its files, each new, all tracked by git, as the rules that copy the tree read them.
    tree=$work/trees/$name
    plant_record "$examples" "$name" "$work/nothing" "$tree" ||
        fail "checks/workflow_examples.txt: the example $name is not made of new files alone, as above"
    git -C "$tree" init -q && git -C "$tree" add -A
    # The examples share nothing, so they run side by side, a CPU each.
    if (($(jobs -rp | wc -l) >= $(nproc))); then wait -n; fi
    run_example "$name" "$(<"$examples/$name.rule")" &
done
wait

# Every rule of workflow.mjs, each with examples, and no example of any other.
mapfile -t rules < <(node "$tools/workflow.mjs" --rules)
judge_examples checks/workflow_examples.txt "$examples" "$work" rule .ci/tools/workflow.mjs "${rules[@]}"
