#!/usr/bin/env bash
# Checks that an IDE's project names the program's sources, no more and no fewer: the files git
# holds in src/, headers too, since a project lists those for its tree of files and CMake names
# none. A file a learner adds to src/ but not to the project would be left out of the IDE's build.
#
# usage: checks/project_sources.sh PROJECT [SOURCE...]
#   PROJECT  the project file, as the failure names it, such as person.cbp
#   SOURCE   each file the project names, as a path from the top of the tree (\ read as /)
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

project=${1-}
[[ -n $project ]] || fail "no project given"
shift

mapfile -t sources < <(git -C "$root" ls-files src/)
some "file that git holds in src/" "${sources[@]}"
in_project=
if (($#)); then in_project=$(printf '%s\n' "${@//\\//}" | LC_ALL=C sort); fi
in_src=$(printf '%s\n' "${sources[@]}" | LC_ALL=C sort)
if [[ $in_project != "$in_src" ]]; then
    missing=$(LC_ALL=C comm -13 <(echo "$in_project") <(echo "$in_src") | grep . | tr '\n' ' ' || true)
    extra=$(LC_ALL=C comm -23 <(echo "$in_project") <(echo "$in_src") | grep . | tr '\n' ' ' || true)
    fail "$project names other sources than src/ holds:" \
        "${missing:+add to $project ${missing% }${extra:+; }}${extra:+take out of $project ${extra% }, which git does not hold in src/}"
fi
echo "project_sources: $project names the ${#sources[@]} files of src/"
