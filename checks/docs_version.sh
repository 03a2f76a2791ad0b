#!/usr/bin/env bash
# Checks that the docs name the version the project has. The release archives take their names,
# person-VERSION-..., from the version of the project() line in CMakeLists.txt; every
# person-VERSION the docs hold (any version after "person-") must be that one. The docs must
# hold at least one, so that the check cannot pass on docs it no longer finds a version in.
#
# usage: checks/docs_version.sh
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$root"

docs+=(doc/person.1)

mapfile -t project_lines < <(grep -n '^project(.*VERSION' CMakeLists.txt)
((${#project_lines[@]} == 1)) ||
    fail "CMakeLists.txt has ${#project_lines[@]} lines that start project( and name a VERSION, expected 1"
[[ ${project_lines[0]} =~ ^([0-9]+):.*\ VERSION\ +([0-9]+(\.[0-9]+)*)([[:space:]]|\)|$) ]] ||
    fail "CMakeLists.txt: no version after VERSION in: ${project_lines[0]#*:}"
project_line=${BASH_REMATCH[1]}
version=${BASH_REMATCH[2]}

# FILE:LINE:person-VERSION for each one the docs hold; the manual page may write the hyphen as
# troff's \-.
mapfile -t named < <(grep -onE 'person(\\)?-v?[0-9]+(\.[0-9]+)*' "${docs[@]}")
((${#named[@]})) || fail "no person-VERSION in ${docs[*]}"

wrong=0
for place in "${named[@]}"; do
    named_version=${place##*-}
    if [[ $named_version != "$version" ]]; then
        printf 'docs_version: %s: %s, but CMakeLists.txt:%s gives the project version %s\n' \
            "${place%:*}" "${place##*:}" "$project_line" "$version" >&2
        wrong=$((wrong + 1))
    fi
done
((wrong == 0)) || exit 1
echo "docs_version: the docs name person-$version in ${#named[@]} places, the version of CMakeLists.txt:$project_line"
