#!/usr/bin/env bash
# Checks that a release tag is v and the version of the project() line in CMakeLists.txt, the
# version the archives are named after, so that a tag never publishes archives of another one.
#
# usage: release/check-tag.sh TAG
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checks/lib.sh"

(($# == 1)) || fail "usage: release/check-tag.sh TAG"
tag=$1
version=$(project_version)
[[ $tag == "v$version" ]] ||
    fail "the tag is $tag, but the version of project() in CMakeLists.txt is $version, whose tag is" \
        "v$version: tag the commit v$version, or bump the version in CMakeLists.txt to the tag's first"
echo "the tag $tag is v and the version $version of project() in CMakeLists.txt"
