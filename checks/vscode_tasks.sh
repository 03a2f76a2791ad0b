#!/usr/bin/env bash
# Builds and runs the program as VS Code's tasks in .vscode/tasks.json do, in a fresh copy of the
# tree: the default build task, then the program that "person: run" starts, through every
# end-to-end case. A MinGW-w64 compiler (its name says mingw) stands in for g++ in the tasks as
# VS Code reads them on Windows, and the program runs under Wine in a new prefix; any other
# compiler stands in for it in the tasks as VS Code reads them on Linux, and the program runs
# natively; on Windows, once the program is seen to import no DLL that a bare Windows lacks. Each
# build task's g++ line must be the README's, word for word: MinGW's, in a bat block, on Windows,
# the one in an sh block elsewhere.
#
# usage: vscode_tasks.sh COMPILER
#   COMPILER  what stands in for g++, such as g++ itself or a MinGW-w64 g++
set -euo pipefail

compiler=${1-}
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

[[ -n $compiler ]] || fail "no compiler given"

if [[ $compiler == *mingw* ]]; then platform=windows; else platform=linux; fi

copy_tree "$work/tree"
tools=$(node_tools)
cp "$root/checks/vscode_tasks.mjs" "$tools/"

# What each task runs on a platform, with the copy as the folder VS Code has open: into
# $work/PLATFORM/build and run, the working folder then the command line, each field ending in a
# NUL.
expand_tasks() {
    mkdir "$work/$1"
    (cd "$work/tree" && node "$tools/vscode_tasks.mjs" .vscode/tasks.json "$1" "$work/tree" \
        "$work/$1") || fail "VS Code's tasks could not be read for $1"
}
expand_tasks "$platform"
mapfile -d '' -t build <"$work/$platform/build"
mapfile -d '' -t run <"$work/$platform/run"
build_cwd=${build[0]}
build_line=("${build[@]:1}")
run_cwd=${run[0]}
run_line=("${run[@]:1}")
# Windows reads \ and / alike in a path; this machine reads only /.
if [[ $platform == windows ]]; then
    run_cwd=${run_cwd//\\//}
    run_line[0]=${run_line[0]//\\//}
fi

[[ ${build_line[0]} == g++ ]] ||
    fail "the build task on $platform runs ${build_line[0]}, expected g++"
[[ ! -e ${run_line[0]} ]] ||
    fail "the run task on $platform starts ${run_line[0]}, which is there before any build"

options=()
if [[ $platform == windows ]]; then options=("$mingw_msvc_warnings"); fi
printf '$ cd %s && %s\n' "$build_cwd" "$compiler ${options[*]} ${build_line[*]:1}"
(cd "$build_cwd" && without_warnings "the build task on $platform (with $compiler)" \
    "$compiler" "${options[@]}" "${build_line[@]:1}")
[[ -f ${run_line[0]} ]] ||
    fail "the run task on $platform starts ${run_line[0]}, which the build task did not make"

if [[ $platform == windows ]]; then
    (cd "$run_cwd" && windows_end_to_end "$compiler" \
        "the build task on windows (its \"windows\" args in .vscode/tasks.json), like README.md's g++ line for MinGW," \
        "${run_line[@]}")
else
    (cd "$run_cwd" && bash "$root/tests/end_to_end.sh" --all "${run_line[@]}")
    # Nothing here runs macOS: its tasks must be those that ran here.
    expand_tasks osx
    { cmp -s "$work/linux/build" "$work/osx/build" && cmp -s "$work/linux/run" "$work/osx/run"; } ||
        fail "the tasks on macOS run other commands than on Linux"
fi

# The README's g++ line for the platform, in its code blocks: MinGW's, in a bat block, on Windows,
# the one in an sh block elsewhere.
if [[ $platform == windows ]]; then language="bat"; else language="sh"; fi
readme_gxx_lines "$language"
readme_line=("${gxx_lines[@]}")
((${#readme_line[@]} == 1)) ||
    fail "README.md has ${#readme_line[@]} g++ lines in its $language blocks, expected 1"
[[ ${build_line[*]} == "${readme_line[0]}" ]] ||
    fail "the build task on $platform runs '${build_line[*]}', but the README's g++ line is '${readme_line[0]}'"

echo "vscode_tasks: the tasks on $platform, with $compiler, build a program that passes every end-to-end case, with the README's g++ line"
