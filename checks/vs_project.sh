#!/usr/bin/env bash
# Checks person.sln and person.vcxproj, the Visual Studio solution at the top of the tree, against
# the CMake build (checks/vs_project.mjs says what): the sources as CMake lists them, configured
# here, and the platform and runtime of the msvc-win32 preset.
#
# usage: checks/vs_project.sh
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$root"
need cmake

# CMake's file API answers, in the build folder, each query found there when it configures.
build=$work/build
mkdir -p "$build/.cmake/api/v1/query"
touch "$build/.cmake/api/v1/query/codemodel-v2"
cmake -S . -B "$build" >/dev/null || fail "CMake could not configure the project, as above"

tools=$(node_tools)
cp checks/vs_project.mjs checks/cmake_sources.mjs "$tools/"
node "$tools/vs_project.mjs" "$build/.cmake/api/v1/reply" "$(preset_field msvc-win32 architecture)" \
    "$(preset_field msvc-win32 cacheVariables.CMAKE_MSVC_RUNTIME_LIBRARY)"
