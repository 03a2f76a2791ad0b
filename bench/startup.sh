#!/usr/bin/env bash
# How much it costs to start the program and have it write its 94 bytes, next to a C program
# that writes the same bytes with fputs: the release binary (a static PIE with packed relative
# relocations), the default build (linked dynamically against libstdc++ and the C library) and
# the C program, by instructions (Valgrind's callgrind, the same count every run) and by wall
# time (hyperfine). It builds what it measures, and prints each one's ratio to the C program.
# On Debian 12 the release binary took 0.94x the C program's instructions (0.94x its wall time),
# the default build 13.76x (2.08x).
#
# usage: bench/startup.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

for command in cmake cc iconv valgrind hyperfine; do
    command -v "$command" >/dev/null || {
        printf 'startup: %s not found\n' "$command" >&2
        exit 1
    }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for preset in default release-linux-x86_64; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" >/dev/null
done

# The C program's text: the five lines in the order the program writes them, converted to GBK
# from the readable text the tests use, as C escapes.
for behaviour in walk eat run speak sleep; do
    LC_ALL=C sed -n "s/^$behaviour //p" tests/messages.txt
done | iconv -f UTF-8 -t GBK >"$work/expected"
escaped=$(od -An -v -tx1 "$work/expected" | tr -d ' \n' | sed 's/../\\x&/g')
cat >"$work/fputs.c" <<C
#include <stdio.h>

int main(void)
{
    fputs("$escaped", stdout);
    return 0;
}
C
cc -O2 -o "$work/fputs" "$work/fputs.c"

names=(release default fputs)
programs=(build/release-linux-x86_64/person build/default/person "$work/fputs")
for program in "${programs[@]}"; do
    "$program" >"$work/out"
    cmp -s "$work/expected" "$work/out" || {
        printf 'startup: %s does not write the 94 bytes\n' "$program" >&2
        exit 1
    }
done

instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null |
        sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p'
}

hyperfine --shell=none --warmup 20 --runs 500 --style basic \
    --export-csv "$work/times.csv" "${programs[@]}"

baseline_instructions=$(instructions "$work/fputs")
baseline_time=$(awk -F, 'END { print $2 }' "$work/times.csv")
printf '\n%-8s %13s %9s %12s %9s\n' program instructions ratio "mean time" ratio
for i in "${!programs[@]}"; do
    count=$(instructions "${programs[$i]}")
    mean=$(awk -F, -v row=$((i + 2)) 'NR == row { print $2 }' "$work/times.csv")
    awk -v name="${names[$i]}" -v count="$count" -v base="$baseline_instructions" \
        -v mean="$mean" -v base_time="$baseline_time" 'BEGIN {
            printf "%-8s %13d %8.2fx %10.0f us %8.2fx\n",
                name, count, count / base, mean * 1e6, mean / base_time
        }'
done
