#!/usr/bin/env bash
# Checks that the manual page renders without a warning, on a UTF-8 terminal and on an ASCII one.
#
# usage: checks/manpage.sh
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

for locale in C.UTF-8 C; do
    warnings=$(LC_ALL=$locale man --warnings -l "$root/doc/person.1" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "doc/person.1 under LC_ALL=$locale: $warnings"
done
echo "manpage: doc/person.1 renders without a warning under C.UTF-8 and C"
