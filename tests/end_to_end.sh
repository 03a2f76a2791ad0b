#!/usr/bin/env bash
# Runs the built program as a user or a script would, and checks what it wrote, what it said on
# standard error and how it exited. What it should write comes from messages.txt beside this
# script: the program's lines, as readable text, in the order main writes them, converted here
# to GBK by iconv.
#
# usage: end_to_end.sh [--crlf] CASE COMMAND...
#        end_to_end.sh [--crlf] --all COMMAND...
#        end_to_end.sh --list
#        end_to_end.sh [--crlf] --expected
#        end_to_end.sh --make-locales FOLDER
#   --crlf          expect each line to end in CR LF, as Windows writes text-mode output
#   CASE            one of the cases below
#   COMMAND         how to start the program, with any wrapper in front of it
#   --all           run every case that --list prints, making the locales they need first
#                   unless LOCPATH names a folder that has them
#   --list          print the cases that run on any build, behind any wrapper, one a line: all
#                   but single_write, which traces the system calls of a native program
#   --expected      print the program's whole output, in GBK, each line ending in a line feed
#                   (or in CR LF, with --crlf)
#   --make-locales  make the locales under_locales runs the program under, those that do not
#                   come with the C library, into FOLDER (LOCPATH), unless they are there
set -euo pipefail

here=$(dirname "${BASH_SOURCE[0]}")

cases=(to_file to_pipe with_arguments stdin_closed stdin_at_end under_locales full_device
    stdout_closed)
# The locales under_locales runs the program under, each with the character set it has once it
# is made. C, POSIX and C.UTF-8 come with the C library; localedef makes the rest.
locales=(C=ANSI_X3.4-1968 POSIX=ANSI_X3.4-1968 C.UTF-8=UTF-8 en_US.UTF-8=UTF-8 zh_CN.GBK=GBK
    zh_CN.UTF-8=UTF-8)

fail() {
    printf '%s: %s\n' "${case_name:-end_to_end}" "$*" >&2
    exit 1
}

# Ends each line the way the program's platform ends lines of text.
platform_line_ends() {
    if ((${#crlf[@]})); then
        LC_ALL=C sed 's/$/\r/'
    else
        cat
    fi
}

# The program's whole output, each line as it ends on the program's platform.
expected_output() {
    LC_ALL=C sed 's/^[^ ]* //' "$here/messages.txt" | iconv -f UTF-8 -t GBK | platform_line_ends
}

# Whether a locale is in effect when asked for: the character set it reports is its own.
locale_in_effect() {
    local locale=${1%=*} charmap=${1#*=} reported
    reported=$(LC_ALL=$locale locale charmap 2>&1) && [[ $reported == "$charmap" ]]
}

make_locales() {
    local folder=$1 locale_charmap locale charmap
    mkdir -p "$folder"
    export LOCPATH=$folder
    for locale_charmap in "${locales[@]}"; do
        locale_in_effect "$locale_charmap" && continue
        locale=${locale_charmap%=*}
        charmap=${locale_charmap#*=}
        localedef -i "${locale%.*}" -f "$charmap" "$folder/$locale" ||
            fail "cannot make the locale $locale: localedef needs its sources, from the Debian" \
                "package locales"
        locale_in_effect "$locale_charmap" ||
            fail "made the locale $locale in $folder, but it is not in effect there"
    done
}

crlf=()
if [[ ${1-} == --crlf ]]; then
    crlf=(--crlf)
    shift
fi
case ${1-} in
--list)
    printf '%s\n' "${cases[@]}"
    exit 0
    ;;
--expected)
    expected_output
    exit 0
    ;;
--make-locales)
    make_locales "$2"
    exit 0
    ;;
--all)
    shift
    if [[ -z ${LOCPATH-} ]]; then
        made_locales=$(mktemp -d)
        trap 'rm -rf "$made_locales"' EXIT
        make_locales "$made_locales"
    fi
    for case_name in "${cases[@]}"; do
        bash "${BASH_SOURCE[0]}" "${crlf[@]}" "$case_name" "$@"
        echo "end_to_end: $case_name passed"
    done
    exit 0
    ;;
esac
case_name=$1
shift
program=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected_output >"$work/expected"

# Runs the program with the given arguments, its output and errors going wherever the caller
# sends them, and keeps its exit status.
status=0
launch() {
    status=0
    "${program[@]}" "$@" || status=$?
}

# A run that should have written the whole output: exit 0, nothing on standard error, and
# exactly the expected bytes.
expect_output() {
    [[ $status -eq 0 ]] || fail "exit status $status, expected 0"
    [[ ! -s $work/err ]] || fail "unexpected standard error: $(<"$work/err")"
    if ! cmp -s "$work/expected" "$work/out"; then
        {
            echo "$case_name: output differs, byte by byte in hex (- expected, + written):"
            diff -u <(od -An -v -tx1 -w1 "$work/expected") <(od -An -v -tx1 -w1 "$work/out") || true
        } >&2
        exit 1
    fi
}

# The exit status and message of a run whose output could not be written.
expect_write_error() {
    local reason=$1
    [[ $status -eq 1 ]] || fail "exit status $status, expected 1"
    printf 'person: write error: %s\n' "$reason" | platform_line_ends >"$work/expected_err"
    cmp -s "$work/expected_err" "$work/err" || fail "standard error said '$(<"$work/err")'," \
        "expected 'person: write error: $reason' and a line end"
}

# How many write calls reached standard output, from an strace log, and whether they carried
# the whole output at once.
expect_single_write() {
    local writes bytes
    writes=$(grep -c '^write(1,' "$work/trace" || true)
    [[ $writes -eq 1 ]] || fail "$writes writes to standard output, expected 1: $(<"$work/trace")"
    bytes=$(wc -c <"$work/expected")
    grep -q "^write(1, .*, $bytes) *= $bytes\$" "$work/trace" ||
        fail "the write did not carry all $bytes bytes: $(<"$work/trace")"
}

case $case_name in
to_file)
    launch >"$work/out" 2>"$work/err"
    expect_output
    ;;
to_pipe)
    status=0
    "${program[@]}" 2>"$work/err" | cat >"$work/out" || status=$?
    expect_output
    ;;
with_arguments)
    for args in "--help" "-h --version" "" "two words" "../nowhere/file.txt" "*"; do
        launch "$args" extra >"$work/out" 2>"$work/err"
        expect_output
    done
    ;;
stdin_closed)
    launch <&- >"$work/out" 2>"$work/err"
    expect_output
    ;;
stdin_at_end)
    launch </dev/null >"$work/out" 2>"$work/err"
    expect_output
    ;;
under_locales)
    # A locale that is missing falls back to C, and a run under it would test nothing new, so
    # its absence fails the case.
    for locale_charmap in "${locales[@]}"; do
        locale=${locale_charmap%=*}
        locale_in_effect "$locale_charmap" ||
            fail "the locale $locale is not in effect (LOCPATH is '${LOCPATH-}'): make it with" \
                "end_to_end.sh --make-locales FOLDER and set LOCPATH to that folder"
        LC_ALL=$locale LANG=$locale launch >"$work/out" 2>"$work/err"
        expect_output
    done
    ;;
single_write)
    program=(strace -qq -e trace=write -o "$work/trace" "${program[@]}")
    launch >"$work/out" 2>"$work/err"
    expect_output
    expect_single_write
    status=0
    "${program[@]}" 2>"$work/err" | cat >"$work/out" || status=$?
    expect_output
    expect_single_write
    ;;
full_device)
    launch >/dev/full 2>"$work/err"
    expect_write_error "No space left on device"
    ;;
stdout_closed)
    launch >&- 2>"$work/err"
    expect_write_error "Bad file descriptor"
    ;;
*)
    fail "no such case"
    ;;
esac
