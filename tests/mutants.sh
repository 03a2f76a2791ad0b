#!/usr/bin/env bash
# Plants each fault of tests/mutants.txt in the program, one at a time, in a copy of the tree, and
# fails naming every one that the tests let through: each is a fault the tests exist to catch.
# The native mutants are built as the dev preset builds, the Windows ones as windows-i686 does,
# their tests run under Wine, each kind in a copy of the tree of its own, the two side by side.
# Each build is configured once; after each mutant only what it changed is built again.
#
# usage: tests/mutants.sh [native|windows]...   (both, where none is named)
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checks/lib.sh"

table=$root/tests/mutants.txt
kinds=("$@")
((${#kinds[@]})) || kinds=(native windows)
declare -A preset=([native]=dev [windows]=windows-i686)

records=$work/mutants
read_records "$table" "$records"
mapfile -t every <"$records/names"

# What each mutant is, from its heading.
describe() {
    cat "$records/$1.what"
}

# edited NAME: the files that the mutant NAME edits, one a line.
edited() {
    cut -f 3 "$records/$1.edits" | sort -u
}

# A mutant must edit src/ alone, and its every edit must still find its text in src/ as it stands,
# or it would test nothing: each is tried on a copy of the tree, and every one that no longer fits
# is named before any is planted. The files each mutant makes go into NAME.files.
copy_tree "$work/tree"
for name in "${every[@]}"; do
    kind=$(<"$records/$name.word")
    if [[ -v preset[$kind] ]]; then
        echo "$name" >>"$records/$kind"
    else
        echo "  $name: its kind is $kind, not native or windows" >>"$work/stale"
    fi
    while IFS=$'\t' read -r _ _ path; do
        [[ $path == src/* ]] ||
            echo "  $name: it edits $path, not a file of src/: a mutant is a fault of the program" >>"$work/stale"
    done <"$records/$name.edits"
    plant_record "$records" "$name" "$work/tree" "$records/$name.files" 2>>"$work/stale" || true
done
if [[ -s $work/stale ]]; then
    cat "$work/stale" >&2
    fail "these mutants of tests/mutants.txt do not fit src/ as it stands, as above: make each" \
        "again from src/ as it is now, a fault as plausible as it was"
fi
for kind in "${kinds[@]}"; do
    [[ -v preset[$kind] ]] || fail "no kind $kind: native or windows"
    [[ -s $records/$kind ]] || fail "tests/mutants.txt has no $kind mutants"
done

# mutate KIND: builds and tests the tree as it is, then plants each mutant of KIND in turn, in a
# copy of the tree of its own, and lists in $work/KIND.survivors each that the tests let through.
mutate() {
    local kind=$1 tree=$work/tree-$1 log=$work/$1.log start names name path paths caught
    cp -a "$work/tree" "$tree"
    printf '\n== %s mutants, built as the %s preset builds\n' "$kind" "${preset[$kind]}"
    start=$SECONDS
    (cd "$tree" && cmake --preset "${preset[$kind]}" >"$log" 2>&1 &&
        cmake --build --preset "${preset[$kind]}" >>"$log" 2>&1) ||
        fail "the tree as it is does not build with the ${preset[$kind]} preset: $(<"$log")"
    # The tests of the program as it is must pass, or every mutant would look caught.
    (cd "$tree" && ctest --preset "${preset[$kind]}" -j "$(nproc)" >"$log" 2>&1) ||
        fail "the tests fail with no mutant planted, so they judge none: $(<"$log")"
    echo "configured, built and tested as it is in $((SECONDS - start)) s"
    : >"$work/$kind.survivors"
    mapfile -t names <"$records/$kind"
    for name in "${names[@]}"; do
        start=$SECONDS
        mapfile -t paths < <(edited "$name")
        for path in "${paths[@]}"; do cp "$records/$name.files/$path" "$tree/$path"; done
        (cd "$tree" && cmake --build --preset "${preset[$kind]}" >"$log" 2>&1) ||
            fail "the mutant $name does not build, so no test judges it: mend it in" \
                "tests/mutants.txt: $(<"$log")"
        if (cd "$tree" && ctest --preset "${preset[$kind]}" -j "$(nproc)" --stop-on-failure \
            >"$log" 2>&1); then
            echo "SURVIVED $name: $(describe "$name")"
            echo "$name" >>"$work/$kind.survivors"
        else
            # The tests that failed, as ctest lists them at the end: "  12 - NAME (Failed)".
            caught=$(sed -En 's/^[[:space:]]*[0-9]+ - ([^ ]+) \(.*\)$/\1/p' "$log" | paste -sd ' ' -)
            echo "caught $name, built and tested in $((SECONDS - start)) s, by ${caught:-a test that did not say}"
        fi
        # Put back as it was: the file is newer than the mutant's build, so the next build
        # rebuilds it.
        for path in "${paths[@]}"; do cp "$root/$path" "$tree/$path"; done
    done
    # The copy must end as it began, or a mutant left something of itself behind.
    diff -r "$root/src" "$tree/src" >&2 || fail "the $kind copy's src/ differs from the tree's after every mutant"
}

# The kinds side by side, since each builds into a folder of its own, with what each said shown
# in turn once both have ended: the native mutants wait some 30 s on a test's time-out, and the
# Windows ones on Wine.
began=$SECONDS
declare -A of_kind
for kind in "${kinds[@]}"; do
    mutate "$kind" >"$work/$kind.out" 2>&1 &
    of_kind[$kind]=$!
done
failed=()
for kind in "${kinds[@]}"; do
    status=0
    wait "${of_kind[$kind]}" || status=$?
    cat "$work/$kind.out"
    ((status == 0)) || failed+=("$kind")
done
((${#failed[@]} == 0)) || fail "the ${failed[*]} mutants could not all be judged, as above"
survivors=()
for kind in "${kinds[@]}"; do
    mapfile -t -O "${#survivors[@]}" survivors <"$work/$kind.survivors"
done

if ((${#survivors[@]})); then
    {
        echo
        echo "The tests let these faults through, each planted by its edits in tests/mutants.txt:"
        for name in "${survivors[@]}"; do
            echo "  $name: $(describe "$name")"
            while IFS= read -r path; do
                diff -u --label "a/$path" --label "b/$path" "$root/$path" "$records/$name.files/$path" |
                    sed 's/^/      /' || true
            done < <(edited "$name")
        done
        echo "Mend the tests that should catch each, not the table; what a test expects the" \
            "program to write comes from tests/messages.txt, converted with iconv, never from src/."
    } >&2
    exit 1
fi
echo "every mutant was caught, in $((SECONDS - began)) s"
