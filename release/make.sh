#!/usr/bin/env bash
# Makes the release archives of the commit that is checked out, into dist/:
#   person-VERSION-win32.zip           person.exe for 32-bit Windows (XP and newer), its launcher,
#                                      and the docs of release/docs.txt as .txt files that Notepad
#                                      reads
#   person-VERSION-linux-x86_64.tar.gz bin/person for any x86-64 Linux, its manual page and docs
#   person-VERSION-src.zip             the commit's tracked files, in a folder person-VERSION, to
#                                      build from in an IDE
#   SHA256SUMS                         their checksums, as sha256sum -c reads them
# Each program's archive is built from scratch with its release preset and packed by CPack; the
# sources' is made by git archive. The same commit gives the same bytes wherever and whenever it
# is built: every time stamp is the commit's. The Windows program is built with whichever of the
# MinGW-w64 compilers, win32 or posix thread model, has a static runtime that imports only what
# Windows XP has, as its program shows.
#
# usage: release/make.sh
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checks/lib.sh"
cd "$root"

# Everything it needs, looked for before anything is built, so that it never makes part of the
# archives. Configuring the presets looks for the rest: the cross toolchain file for the
# MinGW-w64 compiler, the Linux release for a linker that packs relocations. Both are configured
# before either is built.
need git cmake cpack c++ tar gzip zip sha256sum i686-w64-mingw32-objdump

git diff --quiet HEAD -- ||
    fail "the work tree has changes that are not committed; the archives would not be those of a commit"

SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH

# The archives of an earlier run go first, so that none of them can be mistaken for a new one;
# the new ones reach dist/ together, once all of them are made.
rm -rf dist

# Which compiler's runtime starts on XP depends on the toolchain, not on a version one can read
# off it, as BUILDING.md shows for Debian 12 and 13 ("Which Windows each build runs on"). So
# each one installed links the program, configured as the release is, and the import check
# judges it against the Windows that the release preset has the program claim, as the probe's
# cache holds it.
windows_name="the Windows that the preset release-win32 claims"
configure_windows() {
    local folder=$1 model=$2
    cmake --preset release-win32 -B "$folder" -DMINGW_THREAD_MODEL="$model"
}
passed=()
refused=()
find_mingw_compilers
for compiler in "${mingw_compilers[@]}"; do
    model=${compiler##*-}
    if ! command -v "$compiler" >/dev/null; then
        package=$(package_of "$compiler")
        refused+=("the $model one is not installed (Debian package $package)")
        continue
    fi
    probe=$work/probe-$model
    { configure_windows "$probe" "$model" && cmake --build "$probe" --target person; } \
        >"$probe.log" 2>&1 || fail "the $model compiler cannot build the program: $(tail -20 "$probe.log")"
    windows_version=$(sed -n 's/^PERSON_WINDOWS_VERSION:[A-Z]*=//p' "$probe/CMakeCache.txt")
    [[ -n $windows_version ]] || fail "the preset release-win32 gives no PERSON_WINDOWS_VERSION"
    windows_name=$(bash windows/check_imports.sh --windows "$windows_version")
    if bash windows/check_imports.sh --require "$windows_version" i686-w64-mingw32-objdump \
        "i686-w64-mingw32-gcc-$model" "$probe/person.exe" >/dev/null 2>"$probe.imports"; then
        passed+=("$model")
        continue
    fi
    # The check lists each import that Windows lacks on a line of its own, after two spaces; a
    # failure that lists none is the check's own, and no judgement of the compiler.
    lacking=$(sed -n 's/^  \([A-Za-z_][A-Za-z0-9_@$?]*\): .*/\1/p' "$probe.imports")
    [[ -n $lacking ]] || fail "the import check could not judge the $model compiler: $(<"$probe.imports")"
    lacking=${lacking//$'\n'/, }
    [[ $lacking != *,* ]] || lacking="${lacking%, *} and ${lacking##*, }"
    refused+=("with the $model one the program imports $lacking, which $windows_name lacks")
done
printf -v reasons '%s; ' "${refused[@]}"
reasons=${reasons%; }
((${#passed[@]})) ||
    fail "no MinGW-w64 compiler here makes a program that starts on $windows_name: $reasons"
model=${passed[0]}
if ((${#refused[@]})); then
    why="since $reasons"
else
    why="the first of the two with which the program imports only what $windows_name has"
fi
printf 'release: the %s compiler i686-w64-mingw32-g++-%s, %s\n' "$model" "$model" "$why"

mkdir "$work/dist"
presets=(release-win32 release-linux-x86_64)
for preset in "${presets[@]}"; do
    printf '\n== configuring %s\n' "$preset"
    rm -rf "build/$preset"
    if [[ $preset == release-win32 ]]; then
        configure_windows "build/$preset" "$model"
    else
        cmake --preset "$preset"
    fi || fail "$preset cannot be configured: see above"
done
shopt -s nullglob
for preset in "${presets[@]}"; do
    printf '\n== %s\n' "$preset"
    cmake --build --preset "$preset"
    cpack --config "build/$preset/CPackConfig.cmake" -B "$work/$preset"
    archives=("$work/$preset"/person-*.zip "$work/$preset"/person-*.tar.gz)
    ((${#archives[@]} == 1)) || fail "CPack made ${#archives[@]} archives for $preset, expected 1"
    mv "${archives[0]}" "$work/dist/"
done
# The one download a teacher hands out holds the sources too. They are as a Windows clone checks
# them out (core.autocrlf), since most who build from this zip do so on Windows, where the C++
# sources end their lines in CR LF. git archive gives every entry the commit's time, which a zip
# stores as local time: hence UTC.
version=$(project_version)
TZ=UTC git -c core.autocrlf=true archive --format=zip -9 --prefix="person-$version/" \
    --output="$work/dist/person-$version-src.zip" HEAD
(cd "$work/dist" && sha256sum -- person-* >SHA256SUMS)
mv "$work/dist" dist

printf '\n== dist/\n'
cat dist/SHA256SUMS
