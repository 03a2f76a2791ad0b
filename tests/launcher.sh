#!/usr/bin/env bash
# Checks what release/run-person.cmd does for a user who double-clicks it: that it switches the
# console to code page 936 before it starts the person.exe beside it, and that it then waits for
# a key, so that the window stays open on the program's lines. A probe stands in for person.exe
# and writes the console's output code page to code-page.txt beside itself. Wine gives a
# program a console only when its standard input is a terminal, so each run is on one that script
# makes, whose keys come from a named pipe. What Wine's console shows is no witness of what
# Windows shows, so this checks the code page and the waiting, and of the text only that the
# launcher shows what cmd's own pause shows as it waits.
#
# usage: tests/launcher.sh LAUNCHER PROBE COMMAND...
#   LAUNCHER  release/run-person.cmd
#   PROBE     the probe, a Windows program built from tests/console_code_page.cpp
#   COMMAND   how to start a Windows program, such as windows/run-in-wine.sh and its prefix
set -euo pipefail

# shellcheck source=tests/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

launcher=$1
probe=$2
shift 2
runner=("$@")
# How long the launcher must still be running after the program has ended, when a launcher that
# does not wait would have ended too. Starting the program, or ending once a key is pressed, may
# take the tests' time limit.
moment=3
# Wine takes the console's code page from the locale: C gives 437, in which GBK is not Chinese.
export LC_ALL=C

folder=$work/launcher
mkdir "$folder"
cp "$launcher" "$folder/run-person.cmd"
cp "$probe" "$folder/person.exe"
mkfifo "$work/keys"

# Starts a Windows command line on a terminal of its own, from $work, in the background; its keys
# are what is written to the file descriptor 3.
started=
start_on_terminal() {
    rm -f "$folder/code-page.txt"
    exec 3<>"$work/keys"
    (cd "$work" && exec timeout "$time_limit" script --quiet --return \
        --command "$(printf '%q ' "${runner[@]}" "$@")" /dev/null \
        <"$work/keys" >"$work/terminal" 2>&1) &
    started=$!
}

# Whether what start_on_terminal started still runs.
running() {
    kill -0 "$started" 2>/dev/null
}

# Waits for what start_on_terminal started to end, and keeps its exit status; timeout's 124 says
# that it outlasted the time limit.
status=0
wait_for_end() {
    status=0
    wait "$started" || status=$?
    exec 3>&-
}

# fail, once what start_on_terminal started is stopped, showing what its terminal showed, so that
# what it printed, an error of cmd's too, says what to mend.
stop_and_fail() {
    if running; then
        kill "$started" 2>/dev/null || true
        wait_for_end
    fi
    echo "what the terminal showed:" >&2
    shown | sed 's/^/  | /' >&2
    fail "$@"
}

# Waits until the probe has written the code page, and reads it.
code_page=
read_code_page() {
    local tries=$((time_limit * 10))
    until [[ -f $folder/code-page.txt ]]; do
        if ! running; then
            wait_for_end
            stop_and_fail "$1 ended, with $(how_it_ended "$status"), and the person.exe beside it never ran"
        fi
        ((--tries)) || stop_and_fail "$1 did not start the person.exe beside it in $time_limit s"
        sleep 0.1
    done
    code_page=$(<"$folder/code-page.txt")
}

# What the terminal shows, less its control sequences, carriage returns and blank lines.
shown() {
    LC_ALL=C sed -E $'s/\e\\[[0-9;?]*[A-Za-z]//g; s/\r//g' "$work/terminal" | grep -v '^$' || true
}

# What cmd's pause writes as it waits for a key: the line that tells a user that a key closes the
# window, which the launcher must show too. Taken from a file that pause writes into, not from the
# terminal, which may show more than pause wrote.
start_on_terminal cmd /c 'pause >pause.txt'
tries=$((time_limit * 10))
until [[ -s $work/pause.txt ]] || ! running; do
    ((--tries)) || stop_and_fail "cmd's pause wrote nothing in $time_limit s"
    sleep 0.1
done
printf '\r' >&3
wait_for_end
((status == 0)) || fail "cmd /c pause exited with status $status"
prompt=$(LC_ALL=C sed -E 's/[[:space:]]+$//' "$work/pause.txt")
[[ -n $prompt ]] || fail "cmd's pause wrote nothing, so this shows nothing"
echo "cmd's pause shows '$prompt'"

# The console's code page when nothing sets it: the probe started alone. It must not be 936
# already, or a launcher that did not set it would pass.
start_on_terminal 'launcher\person.exe'
read_code_page "the probe, started alone,"
wait_for_end
((status == 0)) || fail "the probe, started alone, exited with $(how_it_ended "$status")"
[[ $code_page != 936 ]] ||
    fail "the console is in code page 936 before anything sets it, so this shows nothing"
echo "the console starts in code page $code_page"

# The launcher, as a double click starts it.
start_on_terminal cmd /c 'launcher\run-person.cmd'
read_code_page run-person.cmd
[[ $code_page == 936 ]] ||
    stop_and_fail "run-person.cmd started person.exe in code page $code_page, where GBK is not" \
        "Chinese: it must run 'chcp 936 >nul' before the line that starts person.exe"
echo "run-person.cmd started person.exe in code page 936"
sleep "$moment"
if ! running; then
    wait_for_end
    stop_and_fail "run-person.cmd ended, with status $status, less than $moment s after person.exe did," \
        "without waiting for a key, and a double-clicked one closes its window on the program's" \
        "lines: it must end with 'pause'"
fi
echo "run-person.cmd still runs $moment s after person.exe ended"
printf '\r' >&3
wait_for_end
((status != 124)) || stop_and_fail "run-person.cmd did not end in $time_limit s after a key was pressed"
((status == 0)) || stop_and_fail "run-person.cmd exited with status $status after a key was pressed"
[[ $(shown) == *"$prompt"* ]] ||
    stop_and_fail "run-person.cmd waited without showing '$prompt', and a user does not know that a key" \
        "closes the window: its pause must not be sent to nul"
echo "run-person.cmd ended once a key was pressed"
