#!/usr/bin/env bash
# Checks that CMake and each IDE's ready-made project name the program's files, no more and no
# fewer: the files git holds in src/, their one home. CMake must compile every .cpp of them, and
# each project must name all of them, headers too, since a project lists those in its tree of
# files. A file a learner adds to src/ and to one build only is left out of the others, so the
# failure names every file to edit, for each file of src/ that one of them lacks or adds.
#
# usage: checks/project_sources.sh
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$root"
need cmake node

mapfile -t sources < <(git ls-files src/)
some "file that git holds in src/" "${sources[@]}"

# CMake's file API answers, in the build folder, each query found there when it configures.
build=$work/build
mkdir -p "$build/.cmake/api/v1/query"
touch "$build/.cmake/api/v1/query/codemodel-v2"
cmake -S . -B "$build" >/dev/null || fail "CMake could not configure the project, as above"

# names BUILD: the files of src/ that BUILD names, one a line, as paths from the top of the tree.
# Each project is read as its IDE writes it: a unit a line, a path in an attribute or a key.
names() {
    case $1 in
    CMakeLists.txt) node checks/cmake_sources.mjs "$build/.cmake/api/v1/reply" ;;
    person.cbp) sed -n 's/^[[:space:]]*<Unit filename="\([^"]*\)".*/\1/p' "$1" ;;
    # Dev-C++ and Red Panda C++ read section and key names in any case.
    person.dev) tr -d '\r' <"$1" | awk -F= '/^\[/ { unit = tolower($0) ~ /^\[unit[0-9]+\]$/ }
        unit && tolower($1) == "filename" { print substr($0, index($0, "=") + 1) }' ;;
    person.vcxproj) tr -d '\r' <"$1" | sed -n 's/.*<Cl\(Compile\|Include\) Include="\([^"]*\)".*/\2/p' ;;
    esac | tr "\\\\" / | LC_ALL=C sort
}

builds=(CMakeLists.txt person.cbp person.dev person.vcxproj)
in_src=$(printf '%s\n' "${sources[@]}" | LC_ALL=C sort)
declare -A add=() take=() twice=()
for file in "${builds[@]}"; do
    [[ -f $file ]] || fail "$file is not there"
    expected=$in_src
    # CMake names what it compiles, and a header it includes is found, not named.
    [[ $file == CMakeLists.txt ]] && expected=$(grep '\.cpp$' <<<"$in_src")
    listed=$(names "$file")
    while read -r path; do
        [[ -n $path ]] && twice[$path]+=" $file"
    done < <(uniq -d <<<"$listed")
    while read -r path; do
        [[ -n $path ]] && add[$path]+=" $file"
    done < <(LC_ALL=C comm -13 <(echo "$listed") <(echo "$expected"))
    while read -r path; do
        [[ -n $path ]] && take[$path]+=" $file"
    done < <(LC_ALL=C comm -23 <(echo "$listed") <(echo "$expected"))
done
if ((${#add[@]} + ${#take[@]} + ${#twice[@]})); then
    for path in "${!add[@]}"; do
        printf '%s is in src/: add it to%s\n' "$path" "${add[$path]}"
    done
    for path in "${!twice[@]}"; do
        printf '%s is named more than once: name it once in%s\n' "$path" "${twice[$path]}"
    done
    for path in "${!take[@]}"; do
        printf '%s is not a file git holds in src/: take it out of%s\n' "$path" "${take[$path]}"
    done
    fail "the builds name other files than src/ holds, as above: CMake, Visual Studio, Dev-C++ and" \
        "Code::Blocks each build the program from the files of src/, so edit each file named"
fi
echo "project_sources: ${builds[*]} each name the ${#sources[@]} files of src/"
