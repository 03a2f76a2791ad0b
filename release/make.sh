#!/usr/bin/env bash
# Makes the release archives of the commit that is checked out, into dist/:
#   person-VERSION-win32.zip           person.exe for 32-bit Windows (XP and newer), its launcher,
#                                      and the READMEs, the BUILDING docs, CONTRIBUTING and LICENSE
#                                      as .txt files that Notepad reads
#   person-VERSION-linux-x86_64.tar.gz bin/person for any x86-64 Linux, its manual page and docs
#   SHA256SUMS                         their checksums, as sha256sum -c reads them
# Each is built from scratch with its release preset and packed by CPack. The same commit gives
# the same bytes wherever and whenever it is built: every time stamp is the commit's.
#
# usage: release/make.sh
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
cd "$root"

# Everything it needs, looked for before anything is built, so that it never makes part of the
# archives. Configuring the presets looks for the rest: the cross toolchain file for the
# MinGW-w64 compiler, the Linux release for a linker that packs relocations. Both are configured
# before either is built.
need() {
    local command=$1 package=$2
    command -v "$command" >/dev/null || fail "$command not found (Debian package $package)"
}
need git git
need cmake cmake
need cpack cmake
need c++ g++
need tar tar
need gzip gzip
need zip zip
need sha256sum coreutils

git diff --quiet HEAD -- ||
    fail "the work tree has changes that are not committed; the archives would not be those of a commit"

SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH

# The archives of an earlier run go first, so that none of them can be mistaken for a new one;
# the new ones reach dist/ together, once all of them are made.
rm -rf dist

mkdir "$work/dist"
presets=(release-win32 release-linux-x86_64)
for preset in "${presets[@]}"; do
    printf '\n== configuring %s\n' "$preset"
    rm -rf "build/$preset"
    cmake --preset "$preset" || fail "$preset cannot be configured: see above"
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
(cd "$work/dist" && sha256sum -- person-* >SHA256SUMS)
mv "$work/dist" dist

printf '\n== dist/\n'
cat dist/SHA256SUMS
