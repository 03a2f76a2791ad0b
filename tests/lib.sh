# shellcheck shell=bash
# What the tests in bash need of each other: a script of tests/ sources it with
#     source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# and then has $root, the top of the tree, $work, a folder of its own, and fail. CI's scripts
# build on it with checks/lib.sh; it reads nothing of CI's.

# A command that fails inside $(...) stops the script there, as it would anywhere else: bash
# turns errexit off in a command substitution unless told not to.
shopt -s inherit_errexit

root=$(dirname "$(dirname "$(realpath "${BASH_SOURCE[0]}")")")
script=$(realpath "$0")
script=${script#"$root"/}

# fail MESSAGE...: says what went wrong on standard error, after the name of the script (or
# $fail_prefix, where a script sets one), and exits 1.
fail() {
    printf '%s: %s\n' "${fail_prefix:-$script}" "$*" >&2
    exit 1
}

# How long a program under test may take, in seconds, before a test takes it to be waiting for
# input or stuck: under Valgrind or Wine it takes a second or two. program_test is built with the
# same limit, which tests/CMakeLists.txt reads here.
# shellcheck disable=SC2034 # for the scripts that source this
time_limit=30

# how_it_ended STATUS: a Windows program's exit status under Wine, in words for a message: 53 is
# Wine's STATUS_DLL_NOT_FOUND (0xC0000135, cut to a byte), with which it ends, saying nothing, a
# program that imports a DLL it cannot find.
how_it_ended() {
    if (($1 == 53)); then
        echo "status 53, so it could not start: a DLL it imports is missing (STATUS_DLL_NOT_FOUND," \
            "0xC0000135), such as MinGW's runtime, which a MinGW build links in only with -static"
    else
        echo "status $1"
    fi
}

# A new folder for the script's files, removed when it exits, however it exits: once the Wine
# server of each prefix in it has ended, since a server outlives its last program for a while and
# would still be writing into the prefix.
work=$(mktemp -d)
remove_work() {
    local registry
    while IFS= read -r -d '' registry; do
        WINEPREFIX=${registry%/system.reg} wineserver --kill 2>/dev/null || true
        WINEPREFIX=${registry%/system.reg} wineserver --wait 2>/dev/null || true
    done < <(find "$work" -name system.reg -print0 2>/dev/null)
    rm -rf "$work"
}
trap remove_work EXIT
