#!/usr/bin/env bash
# Plants each fault of tests/plants.txt, one at a time, each in a clone of the tree of its own,
# and runs there the step of .ci/run that exists to catch it: the step must fail, saying what the
# table expects it to say. It fails naming every fault that a step let through, so that a check
# switched off, or gone blind, fails CI as the next fault of its kind would pass it, and every
# plant whose step did not come to that verdict (it failed saying something else, or never ran).
# Before it plants any, it names every record that no longer fits the tree.
#
# usage: tests/plants.sh [NAME...]   (every plant, where none is named)
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checks/lib.sh"

table=$root/tests/plants.txt
records=$work/plants
read_records "$table" "$records" expect
mapfile -t names <"$records/names"
if (($#)); then
    for name in "$@"; do
        [[ -f $records/$name.edits ]] || fail "tests/plants.txt has no plant $name"
    done
    names=("$@")
fi

# Every record must name a step, and its every edit must still find its text in the tree as it
# stands, or it would plant nothing: each is tried on the files as git holds them, and every one
# that no longer fits is named before any is planted. The files each plant makes go into
# NAME.files, for its clone.
steps=$(bash "$root/.ci/run" --list | cut -d ' ' -f 1)
git clone -q "$root" "$work/tree"
mkdir "$work/held"
while IFS=$'\t' read -r _ _ path; do
    if [[ -f $work/tree/$path && ! -f $work/held/$path ]]; then
        mkdir -p "$(dirname "$work/held/$path")"
        git -C "$work/tree" show "HEAD:$path" >"$work/held/$path"
    fi
done < <(cat "$records"/*.edits)
mapfile -t every <"$records/names"
for name in "${every[@]}"; do
    step=$(<"$records/$name.word")
    grep -qx -- "$step" <<<"$steps" ||
        echo "  $name: it names the step $step, which .ci/run --list does not name" >>"$work/stale"
    plant_record "$records" "$name" "$work/held" "$records/$name.files" 2>>"$work/stale" || true
done
if [[ -s $work/stale ]]; then
    cat "$work/stale" >&2
    fail "these plants of tests/plants.txt do not fit the tree as it stands, as above: make each" \
        "again from the tree as it is now, a fault as plain as it was"
fi

# plant NAME: clones the tree, puts in the files the plant makes, commits them so that .ci/run
# checks them as they stand, and runs the step; NAME.log gets what the step said, NAME.status its
# exit status, or "set-up" where the plant could not be made.
plant() {
    local name=$1 clone=$work/clones/$1 status=0 path
    if ! {
        git clone -q "$work/tree" "$clone" &&
            (cd "$records/$name.files" && find . -type f -printf '%P\n') | while IFS= read -r path; do
                # In as git holds the file, then out as a checkout has it (CR LF, say).
                mkdir -p "$(dirname "$clone/$path")" && cp "$records/$name.files/$path" "$clone/$path" &&
                    git -C "$clone" add -- "$path" && rm "$clone/$path" &&
                    git -C "$clone" checkout -q -- "$path" || exit 1
            done &&
            git -C "$clone" -c user.name=CI -c user.email=ci@localhost commit -q -m "plant $name"
    } >"$records/$name.log" 2>&1; then
        echo set-up >"$records/$name.status"
        rm -rf "$clone"
        return
    fi
    (cd "$clone" && bash .ci/run "$(<"$records/$name.word")") >"$records/$name.log" 2>&1 ||
        status=$?
    echo "$status" >"$records/$name.status"
    rm -rf "$clone"
}

# The steps whose plants take longest, longest first: the release step builds the release twice,
# a plant of the mutants step runs every mutant, a codeblocks plant waits a minute for a dialog,
# and the windows-job and windows steps wait on Wine. Their plants start first, the others after
# them in the table's order, so that no long plant starts late and runs on alone.
longest=(release mutants codeblocks windows-job windows shellcheck memcheck)
for step in "${longest[@]}"; do
    grep -qx -- "$step" <<<"$steps" ||
        fail "the plants of the step $step start first, but .ci/run --list names no such step"
done
order=()
for step in "${longest[@]}" ""; do
    for name in "${names[@]}"; do
        word=$(<"$records/$name.word")
        if [[ $word == "$step" ]] || [[ -z $step && " ${longest[*]} " != *" $word "* ]]; then
            order+=("$name")
        fi
    done
done

# Side by side, as many at a time as the machine has CPUs: most plants' steps keep a CPU or two
# busy, and many spend their time waiting on Wine or on a time-out.
mkdir "$work/clones"
at_once=$(nproc)
running=0
began=$SECONDS
for name in "${order[@]}"; do
    if ((running >= at_once)); then
        wait -n
        running=$((running - 1))
    fi
    plant "$name" &
    running=$((running + 1))
done
wait

# Caught, where the step ran and failed saying what the record expects; passed, where it ran and
# passed; else not run: the step failed saying something else, or what comes before it (the
# packages step, the clone) failed, and either way nothing shows whether the check would see it.
# status_of NAME: the plant's exit status, or "set-up" where it left none: it did not get as far
# as its step.
status_of() {
    cat "$records/$1.status" 2>/dev/null || echo set-up
}
passed=() not_run=()
for name in "${names[@]}"; do
    status=$(status_of "$name")
    step=$(<"$records/$name.word")
    expect=$(<"$records/$name.expect")
    what=$(<"$records/$name.what")
    if [[ $status == 0 ]]; then
        echo "PASSED $name: $what"
        passed+=("$name")
    elif [[ $status != set-up ]] && grep -qF -- ".ci/run: the step $step failed" "$records/$name.log" &&
        grep -qF -- "$expect" "$records/$name.log"; then
        echo "caught $name: $what"
    else
        echo "NOT RUN $name: $what"
        not_run+=("$name")
    fi
done
# report NAME...: for each plant, what it planted and the end of what its step said.
report() {
    local name number mode path
    for name in "$@"; do
        printf '\n  %s, planted for the step %s, which must fail saying: %s\n' "$name" \
            "$(<"$records/$name.word")" "$(<"$records/$name.expect")"
        while IFS=$'\t' read -r number mode path; do
            if [[ $mode == content ]]; then
                echo "    a new file, $path:"
            else
                echo "    in $path:"
                sed 's/^/      | /' "$records/$name.$number.find"
                [[ $mode == lines ]] || echo
                echo "    became:"
            fi
            sed 's/^/      | /' "$records/$name.$number.replace"
            if [[ $mode == text ]]; then echo; fi
        done <"$records/$name.edits"
        if [[ -f $records/$name.log ]]; then
            echo "    the exit status: $(status_of "$name"); the end of what it said:"
            tail -n 15 "$records/$name.log" | sed 's/^/      /'
        else
            echo "    it never started: nothing made its clone"
        fi
    done
}
if ((${#passed[@]} + ${#not_run[@]})); then
    {
        if ((${#passed[@]})); then
            echo
            echo "These faults passed the step that exists to catch them; mend the check, not the table:"
            report "${passed[@]}"
        fi
        if ((${#not_run[@]})); then
            echo
            echo "These plants were not run to a verdict: their step failed without saying what"
            echo "tests/plants.txt expects, or did not run, since something before it failed; see"
            echo "what each said, and mend that, or the check, not the table:"
            report "${not_run[@]}"
        fi
    } >&2
    verdicts=()
    for name in "${passed[@]}"; do verdicts+=("$name (passed)"); done
    for name in "${not_run[@]}"; do verdicts+=("$name (not run)"); done
    fail "these plants were not caught, as above: ${verdicts[*]}"
fi
echo "every plant was caught by its step, ${#names[@]} in $((SECONDS - began)) s"
