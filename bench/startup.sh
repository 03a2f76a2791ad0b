#!/usr/bin/env bash
# How much it costs to start the program and have it write its lines, next to a C program
# that writes the same bytes with fputs, built two ways: as the release is (a static PIE with
# packed relative relocations, full RELRO), and as a C program usually is (linked dynamically
# against the C library). It measures the release binary, the default build (linked dynamically
# against libstdc++ and the C library) and both C programs, by instructions (Valgrind's
# callgrind, the same count every run) and by wall time (hyperfine, which moves from run to run
# on a shared machine), and prints each one's ratios to both C programs.
#
# usage: bench/startup.sh
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checks/lib.sh"
cd "$root"

need cmake cc iconv valgrind hyperfine

for preset in default release-linux-x86_64; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" >/dev/null
done

# The C programs' text: the program's whole output, from the tests' readable text, as C escapes.
bash tests/end_to_end.sh --expected >"$work/expected"
escaped=$(od -An -v -tx1 "$work/expected" | tr -d ' \n' | sed 's/../\\x&/g')
cat >"$work/fputs.c" <<C
#include <stdio.h>

int main(void)
{
    fputs("$escaped", stdout);
    return 0;
}
C
cc -O2 -o "$work/fputs-dynamic" "$work/fputs.c"
cc -O2 -fPIE -static-pie -Wl,-z,relro,-z,now,-z,pack-relative-relocs \
    -o "$work/fputs-static" "$work/fputs.c"

names=(release default "C static" "C dynamic")
programs=(build/release-linux-x86_64/person build/default/person "$work/fputs-static"
    "$work/fputs-dynamic")
# Where the two C programs stand in that list, which the ratios are taken to.
static=2
dynamic=3
for program in "${programs[@]}"; do
    "$program" >"$work/out"
    cmp -s "$work/expected" "$work/out" || {
        printf 'startup: %s does not write the %s bytes of the lines\n' "$program" \
            "$(wc -c <"$work/expected")" >&2
        exit 1
    }
done

instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null |
        sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p'
}

hyperfine --shell=none --warmup 20 --runs 500 --style basic \
    --export-csv "$work/times.csv" "${programs[@]}"

# Each one's count and mean time, in the order of programs; the mean time is the second column
# of hyperfine's CSV, one row per program after its header.
counts=()
for program in "${programs[@]}"; do
    counts+=("$(instructions "$program")")
done
mapfile -t means < <(awk -F, 'NR > 1 { print $2 }' "$work/times.csv")

# Each one's ratios to both C programs: the static one is built as the release is, so it is the
# like of the release binary; the dynamic one is a C program as it is usually built.
printf '\n%-10s %13s %10s %10s %10s %10s %10s\n' program instructions "/C static" "/C dynamic" \
    "mean time" "/C static" "/C dynamic"
for i in "${!programs[@]}"; do
    awk -v name="${names[$i]}" -v count="${counts[$i]}" -v mean="${means[$i]}" \
        -v static_count="${counts[$static]}" -v dynamic_count="${counts[$dynamic]}" \
        -v static_time="${means[$static]}" -v dynamic_time="${means[$dynamic]}" 'BEGIN {
            printf "%-10s %13d %9.2fx %9.2fx %7.0f us %9.2fx %9.2fx\n", name, count,
                count / static_count, count / dynamic_count,
                mean * 1e6, mean / static_time, mean / dynamic_time
        }'
done
