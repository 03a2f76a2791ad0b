#!/usr/bin/env bash
# Runs the hosted Windows job here, step by step as the runner's shells run them: its cmd steps
# under Wine's cmd, its bash steps in bash, with stand-ins for what only Windows has
# (checks/windows_job/: vcvarsall.bat, cl, dumpbin, msbuild, and the cmake of BUILDING.md's
# lines), which make their programs from MinGW-w64 builds of the same sources. The job must pass;
# then each fault its scripts are there for must fail the step that checks it, naming what to
# mend: a tool that fails, a program for x64, one that writes the wrong bytes, one the list of
# windows/exes.txt leaves out, one it lists that was not built, the 936 build reading the sources
# otherwise, and Windows PowerShell printing other escapes. Windows PowerShell itself does not run
# here: what it would print for each line stands in for it.
#
# usage: checks/windows_job.sh FOLDER   (a new folder for the Wine prefix and the job's files)
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

(($# == 1)) || fail "usage: checks/windows_job.sh FOLDER"
need node i686-w64-mingw32-gcc-win32 wine script iconv od
folder=$(realpath -m "$1")
mkdir -p "$folder"
prefix=$folder/wine-prefix
tree=$folder/tree
vs=$folder/visual-studio
builds=$folder/builds
tools=$folder/tools
log=$folder/stand-ins.log

# A path as Wine's programs see it.
windows_path() {
    local path=${1//\//\\}
    echo "Z:$path"
}

# ---- What Wine starts from: the stand-ins, and the programs they hand out.
mkdir -p "$vs/bin" "$builds" "$tools"
cp "$root/checks/windows_job/vcvarsall.bat" "$vs/"
for tool in cl dumpbin msbuild cmake; do
    destination=$vs/bin
    # cmake is on the runner's PATH from the start, not from vcvarsall.bat.
    if [[ $tool == cmake ]]; then destination=$tools; fi
    i686-w64-mingw32-gcc-win32 -std=c99 -Wall -Wextra -Werror -O2 -o "$destination/$tool.exe" \
        "$root/checks/windows_job/$tool.c" || fail "the stand-in for $tool does not build"
done
# The program and program_test, as the windows-i686 preset builds them.
cmake --preset windows-i686 --fresh -B "$folder/mingw" -S "$root" >"$folder/configure.log" ||
    fail "the windows-i686 preset does not configure: $(tail -20 "$folder/configure.log")"
cmake --build "$folder/mingw" --target person program_test >"$folder/build.log" ||
    fail "the windows-i686 build of person and program_test failed: $(tail -20 "$folder/build.log")"
cp "$folder/mingw/person.exe" "$folder/mingw/tests/program_test.exe" "$builds/"
# A program that writes other bytes than the program's lines.
printf '#include <stdio.h>\nint main(void) { puts("I am a person."); return 0; }\n' >"$folder/wrong.c"
i686-w64-mingw32-gcc-win32 -o "$folder/wrong.exe" "$folder/wrong.c"
bash "$root/windows/run-in-wine.sh" "$prefix"

copy_tree "$tree"
export VCVARSALL PERSON_STAND_IN_BUILDS PERSON_STAND_IN_LOG
VCVARSALL=$(windows_path "$vs/vcvarsall.bat")
PERSON_STAND_IN_BUILDS=$(windows_path "$builds")
PERSON_STAND_IN_LOG=$(windows_path "$log")

# Wine gives a program a console only when its standard input is a terminal, and program_test
# needs one, so cmd runs on a terminal that script makes, its output sent to a file and shown
# after. on-terminal FILE COMMAND...: runs COMMAND so, into FILE.
cat >"$folder/on-terminal" <<'EOF'
#!/usr/bin/env bash
set -u
out=$1
shift
status=0
script --quiet --return --command "$(printf '%q ' "$@") >$(printf '%q' "$out") 2>&1" /dev/null \
    </dev/null >/dev/null 2>&1 || status=$?
cat "$out"
exit "$status"
EOF
# Git Bash's cmd, here Wine's, on the PATH of the job's bash steps, with the runner's PATH, on
# which cmake is. Git Bash turns //c into /c.
mkdir -p "$folder/git-bash"
cat >"$folder/git-bash/cmd" <<EOF
#!/bin/sh
[ "\$1" = //c ] && shift
printf '@set "PATH=%s;%%PATH%%"\r\n@call %%*\r\n' '$(windows_path "$tools")' >"$folder/git-bash.cmd"
exec bash '$folder/on-terminal' '$folder/git-bash.out' bash '$root/windows/run-in-wine.sh' '$prefix' \
    cmd /c '$(windows_path "$folder/git-bash.cmd")' "\$@"
EOF
chmod +x "$folder/git-bash/cmd"

# The steps of the Windows job, as "SHELL<tab>NAME" lines, each step's run in FOLDER/step.N.
tools_folder=$(node_tools)
cp "$root/.github/workflows/ci.yml" "$tools_folder/ci.yml"
# shellcheck disable=SC2016 # JavaScript's template strings
(cd "$tools_folder" && node --input-type=module -e '
    import { readFileSync, writeFileSync } from "node:fs";
    import { parse } from "yaml";
    const jobs = Object.values(parse(readFileSync("ci.yml", "utf8")).jobs ?? {});
    const windows = jobs.filter((job) => String(job["runs-on"]).startsWith("windows"));
    if (windows.length !== 1) throw new Error(`${windows.length} jobs run on Windows, expected 1`);
    windows[0].steps.forEach((step, i) => {
        writeFileSync(`${process.argv[1]}/step.${i}`, step.run ?? "");
        // GitHub runs a step with no shell on Windows in pwsh.
        const shell = step.uses ? "uses" : (step.shell ?? "pwsh");
        console.log(`${shell}\t${step.name ?? step.uses}`);
    });' "$folder") >"$folder/steps" || fail "could not read the Windows job of .github/workflows/ci.yml"
mapfile -t steps <"$folder/steps"
some "step in the Windows job" "${steps[@]}"

# run_step N: runs step N in the tree as the runner's shell for it does, its output into
# FOLDER/output. A step that sets up the environment (GITHUB_ENV) is left out, since what it sets,
# the npm packages' folder and VCVARSALL, is given here; Windows PowerShell's lines are left out,
# and what it prints for them stands in: the escapes, or PERSON_PRINTED where it is set.
run_step() {
    local shell=${steps[$1]%%$'\t'*} run=$folder/step.$1 status=0
    : >"$folder/output"
    if grep -q GITHUB_ENV "$run" && [[ $shell == bash || $shell == pwsh ]]; then
        grep -qE 'PERSON_NODE_TOOLS=|VCVARSALL=' "$run" ||
            fail "the step \"${steps[$1]#*$'\t'}\" sets up something this check does not give"
        return 0
    fi
    case $shell in
    uses) ;;
    bash)
        (cd "$tree" && PATH=$folder/git-bash:$PATH bash --noprofile --norc -eo pipefail "$run") \
            >"$folder/output" 2>&1 || status=$?
        ;;
    cmd)
        sed 's/\r$//; s/$/\r/' "$run" >"$tree/step.cmd"
        printf '@set "PATH=%s;%%PATH%%"\r\n@cmd /D /E:ON /V:OFF /S /C "CALL step.cmd"\r\n' \
            "$(windows_path "$tools")" >"$tree/runner.cmd"
        (cd "$tree" && bash "$folder/on-terminal" "$folder/cmd.out" bash "$root/windows/run-in-wine.sh" \
            "$prefix" cmd /c runner.cmd) >"$folder/output" 2>&1 || status=$?
        rm "$tree/step.cmd" "$tree/runner.cmd"
        ;;
    powershell)
        [[ $(<"$run") == *escape-lines.txt*escape-printed.txt* ]] ||
            fail "the Windows PowerShell step \"${steps[$1]#*$'\t'}\" does not run escape-lines.txt" \
                "into escape-printed.txt, which is all this check can stand in for"
        cp "${PERSON_PRINTED:-$tree/escape-expected.txt}" "$tree/escape-printed.txt"
        ;;
    *) fail "the step \"${steps[$1]#*$'\t'}\" runs in $shell, which this check does not run" ;;
    esac
    return "$status"
}

# The job, whole: each step must pass.
for i in "${!steps[@]}"; do
    printf '== %s (%s)\n' "${steps[i]#*$'\t'}" "${steps[i]%%$'\t'*}"
    run_step "$i" || {
        cat "$folder/output"
        fail "the Windows job's step \"${steps[i]#*$'\t'}\" failed here, as above"
    }
    sed 's/^/   /' "$folder/output"
done

# The step that runs SCRIPT, by its number.
step_of() {
    local i found=()
    for i in "${!steps[@]}"; do
        if grep -qF "$1" "$folder/step.$i"; then found+=("$i"); fi
    done
    ((${#found[@]} == 1)) || fail "${#found[@]} steps of the Windows job run $1, expected 1"
    echo "${found[0]}"
}

# The 936 build must read the sources in code page 936, and the README's cl line as UTF-8: how
# each cl call, as the stand-in logged it, told cl to read them.
built_936=$(grep -E '/Fe:person-936\.exe' "$log" || true)
grep -qE '(^| )/source-charset:\.936( |$)' <<<"$built_936" ||
    fail "no cl call made person-936.exe reading the sources in code page 936: windows/build-936.cmd's" \
        "cl needs /source-charset:.936, as a new project on Chinese Windows reads them (the calls: $(paste -sd '|' "$log"))"
! grep -qE '(^| )/utf-8( |$)' <<<"$built_936" ||
    fail "the cl call that made person-936.exe has /utf-8, which reads every source as UTF-8: take it out of windows/build-936.cmd"

# fails_on WHAT SCRIPT TEXT: the step that runs SCRIPT must fail, and say TEXT, with the fault
# WHAT in place.
fails_on() {
    local what=$1 step
    step=$(step_of "$2")
    if run_step "$step"; then
        cat "$folder/output"
        fail "the step \"${steps[step]#*$'\t'}\" passed with $what: it must fail"
    fi
    grep -qF -- "$3" "$folder/output" || {
        cat "$folder/output"
        fail "the step \"${steps[step]#*$'\t'}\" failed with $what, as it must, but without saying '$3'"
    }
    echo "the step \"${steps[step]#*$'\t'}\" fails with $what, saying '$3'"
}

# Each tool that fails, in each step that runs it, which then runs again as it was, so that what
# it builds is there for the checks below. cmake fails only where it configures msvc-win32, and
# msbuild only for Release: a script that went on after a failed line could then still pass.
for fault in cl=build-cl-line.cmd msbuild:/p:Configuration=Release=build-solution.cmd cl=build-936.cmd \
    dumpbin=check-exes.cmd cmake:msvc-win32=windows/building-lines.sh; do
    tool=${fault%=*}
    PERSON_STAND_IN_FAILS=$tool fails_on "a ${tool%%:*} that fails" "${fault##*=}" "PERSON_STAND_IN_FAILS asks of $tool"
    step=$(step_of "${fault##*=}")
    run_step "$step" || {
        cat "$folder/output"
        fail "the step \"${steps[step]#*$'\t'}\" failed again once its ${tool%%:*} did not"
    }
done

# A file of the tree by its Windows path: Wine finds a name as Windows does, whatever its case,
# and so puts Release\person.exe into the tree's release folder.
in_tree() {
    local found
    found=$(find "$tree" -ipath "$tree/${1//\\//}" -print -quit)
    [[ -n $found ]] || fail "the job left no $1 in the tree"
    echo "$found"
}

# A program for x64: the machine of its file header, 8664.
exe=$(in_tree 'bin\Release\person.exe')
cp "$exe" "$folder/saved.exe"
header=$(od -An -tu4 -j60 -N4 "$exe" | tr -d ' ')
printf '\x64\x86' | dd of="$exe" bs=1 seek=$((header + 4)) conv=notrunc status=none
fails_on "bin\\Release\\person.exe for x64" check-exes.cmd 'bin\Release\person.exe is not for x86'
cp "$folder/saved.exe" "$exe"

exe=$(in_tree 'bin\Debug\person.exe')
cp "$folder/wrong.exe" "$exe"
fails_on "a bin\\Debug\\person.exe that writes other lines" test-exes.cmd 'bin\Debug\person.exe fails program_test'
cp "$folder/saved.exe" "$exe"

cp "$folder/saved.exe" "$tree/build/person-extra.exe"
fails_on "a person-extra.exe that windows/exes.txt leaves out" check-exes.cmd 'person-extra.exe is not in windows\exes.txt'
rm "$tree/build/person-extra.exe"

mv "$tree/person-936.exe" "$folder/saved-936.exe"
fails_on "no person-936.exe" check-exes.cmd 'person-936.exe, which windows\exes.txt lists, was not built'
fails_on "no person-936.exe" test-exes.cmd 'person-936.exe fails program_test'
mv "$folder/saved-936.exe" "$tree/person-936.exe"

sed '2s/\\x[0-9A-F][0-9A-F]/\\x00/' "$tree/escape-expected.txt" >"$folder/printed.txt"
PERSON_PRINTED=$folder/printed.txt run_step "$(step_of escape-printed.txt)"
fails_on "Windows PowerShell printing other escapes" "powershell-line.sh compare" \
    "the README's PowerShell line printed"

echo "the Windows job passes here with the stand-ins, and each of its checks fails on its fault"
