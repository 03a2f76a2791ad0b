#!/usr/bin/env bash
# Checks every shell script with shellcheck, that none pipes into a reader that stops early (as
# checks/early_readers.mjs finds them), and that each one but the sourced library can be run by its
# name: git holds it with its run bit.
#
# usage: checks/scripts.sh
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$root"

mapfile -t scripts < <(git ls-files '*.sh' .ci/run .ci/bin/cmake)

# Every script runs under pipefail, where a pipe into a reader that stops early (grep -q, grep -m,
# head) fails now and then: the reader exits at what it wanted, the writer's next write gets
# SIGPIPE, and the pipeline fails with it. mvdan/sh's parser reads each script, so that such a
# pipe is found wherever it stands; it runs beside shellcheck, which takes longer.
tools=$(node_tools)
cp checks/early_readers.mjs "$tools/"
node "$tools/early_readers.mjs" "${scripts[@]}" >"$work/early-readers" 2>"$work/unparsed" &
parser=$!
shellcheck "${scripts[@]}"
status=0
wait "$parser" || status=$?
[[ ! -s $work/unparsed ]] ||
    fail "checks/early_readers.mjs cannot read every script:"$'\n'"$(<"$work/unparsed")"
early_readers=$(<"$work/early-readers")
[[ -z $early_readers ]] || fail "these pipe into a reader that stops early, so that under pipefail" \
    "the writer may die of SIGPIPE and fail the pipeline by chance; give the reader all of it," \
    "as in grep -q PATTERN <<<\"\$(WRITER)\", or read it all, as sed -n 1p does for head -n 1:" \
    $'\n'"$early_readers"
((status == 0)) || fail "checks/early_readers.mjs failed, with status $status"
# And errexit holds inside $(...) too, which bash turns off there unless told: the helper library
# tells it, and a bash script that sets -e without the library says so itself.
for file in "${scripts[@]}"; do
    if [[ $(sed -n 1p "$file") != *bash* ]] || ! grep -qE '^set -[a-z]*e' "$file"; then continue; fi
    grep -qE '^source .*/lib\.sh"$|^shopt -s inherit_errexit$' "$file" ||
        fail "$file sets -e, but neither sources checks/lib.sh nor sets shopt -s inherit_errexit," \
            "so a command that fails inside \$(...) does not stop it"
done
mapfile -t not_executable < <(git ls-files -s "${scripts[@]}" |
    awk '$1 != "100755" && $4 !~ /(^|\/)lib\.sh$/ { print $4 }')
((${#not_executable[@]} == 0)) || fail "not executable in git: ${not_executable[*]}"
echo "scripts: ${#scripts[@]} scripts pass shellcheck, none pipes into a reader that stops early, each with its run bit"
