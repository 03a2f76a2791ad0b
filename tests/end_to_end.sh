#!/usr/bin/env bash
# Runs the built program one way, as a user or a script would, and checks what it wrote, what
# it said on standard error and how it exited.
#
# usage: end_to_end.sh [--crlf] CASE MESSAGES COMMAND...
#        end_to_end.sh --list
#   --crlf    expect each line to end in CR LF, as Windows writes text-mode output
#   CASE      one of the cases below
#   MESSAGES  the expected messages in GBK: one line per behaviour, its name, a space, the text
#   COMMAND   how to start the program, with any wrapper in front of it
#   --list    print the cases that run on any build, behind any wrapper, one a line: all but
#             single_write, which traces the system calls of a native program
set -euo pipefail

if [[ $1 == --list ]]; then
    printf '%s\n' to_file to_pipe with_arguments stdin_closed stdin_at_end under_locales \
        full_device stdout_closed
    exit 0
fi

crlf=false
if [[ $1 == --crlf ]]; then
    crlf=true
    shift
fi
case_name=$1
messages=$2
shift 2
program=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Ends each line of a file the way the program's platform ends lines of text.
use_platform_line_ends() {
    if $crlf; then
        LC_ALL=C sed -i 's/$/\r/' "$1"
    fi
}

# The program's whole output: one line per behaviour, in the order it performs them.
for behaviour in walk eat run speak sleep; do
    LC_ALL=C sed -n "s/^$behaviour //p" "$messages"
done >"$work/expected"
use_platform_line_ends "$work/expected"

fail() {
    printf '%s: %s\n' "$case_name" "$*" >&2
    exit 1
}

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
    printf 'person: write error: %s\n' "$reason" >"$work/expected_err"
    use_platform_line_ends "$work/expected_err"
    cmp -s "$work/expected_err" "$work/err" || fail "standard error said '$(<"$work/err")'," \
        "expected 'person: write error: $reason' and a line end"
}

# How many write calls reached standard output, from an strace log, and whether they carried
# the whole output at once.
expect_single_write() {
    local writes
    writes=$(grep -c '^write(1,' "$work/trace" || true)
    [[ $writes -eq 1 ]] || fail "$writes writes to standard output, expected 1: $(<"$work/trace")"
    grep -q '^write(1, .*, 94) *= 94$' "$work/trace" ||
        fail "the write did not carry all 94 bytes: $(<"$work/trace")"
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
    # Each locale with the character set it has once it is installed. One that is missing falls
    # back to C, and a run under it would test nothing new, so its absence fails the case.
    for locale_charmap in C=ANSI_X3.4-1968 POSIX=ANSI_X3.4-1968 C.UTF-8=UTF-8 en_US.UTF-8=UTF-8 \
        zh_CN.GBK=GBK zh_CN.UTF-8=UTF-8; do
        locale=${locale_charmap%=*}
        charmap=$(LC_ALL=$locale locale charmap 2>"$work/locale_err")
        [[ $charmap == "${locale_charmap#*=}" && ! -s $work/locale_err ]] ||
            fail "locale $locale is not installed (its character set is $charmap):" \
                "make it with localedef -i ${locale%.*} -f ${locale_charmap#*=} $locale"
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
