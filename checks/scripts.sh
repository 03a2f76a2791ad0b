#!/usr/bin/env bash
# Checks every shell script with shellcheck, and that each one but the sourced library can be run
# by its name: git holds it with its run bit.
#
# usage: checks/scripts.sh
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$root"

mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
shellcheck "${scripts[@]}"
mapfile -t not_executable < <(git ls-files -s "${scripts[@]}" |
    awk '$1 != "100755" && $4 != "checks/lib.sh" { print $4 }')
((${#not_executable[@]} == 0)) || fail "not executable in git: ${not_executable[*]}"
echo "scripts: ${#scripts[@]} scripts pass shellcheck, each with its run bit"
