#!/usr/bin/env bash
# Runs BUILDING.md's Visual Studio lines as written, in cmd, each followed by a stop where it
# failed: the lines of its bat blocks under "Visual Studio with CMake", written into
# vs-lines.cmd at the top of the tree. The msvc-dev workflow runs the tests against MSVC's
# standard library, and builds program_test, which windows/test-exes.cmd runs.
#
# usage: windows/building-lines.sh   (in Git Bash, with cmake on PATH)
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checks/lib.sh"

cd "$root"
lines=$(bash checks/docs.sh --lines BUILDING.md "Visual Studio with CMake" bat)
while IFS= read -r line; do
    printf '%s\r\nif %%errorlevel%% neq 0 exit /b 1\r\n' "$line"
done <<<"$lines" >vs-lines.cmd
cat vs-lines.cmd
# Git Bash would take a lone /c for a path.
cmd //c vs-lines.cmd || fail "BUILDING.md's Visual Studio lines failed, as above"
