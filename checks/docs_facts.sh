#!/usr/bin/env bash
# Holds every fact the docs state to its home. Every fenced code block of the Markdown docs says at
# its fence what runs it ("runs: FILE", held to the selectors of the scripts that run it) or why
# nothing here does ("no-run: WHY"), unless a sample comment stands before it. Each code span and
# each line of a code block, and each example and bold word of the manual page, is then:
#   1  a line that CI runs as written: found by the same selectors as the scripts and the hosted
#      job that run it use, and its presets still presets
#   2  a name with a home, resolved against it: a file of the tree or of the release, a preset of
#      the right type, a CMake variable the project reads, a VS Code task, a step of .ci/run, a
#      release tag, a key of its settings, a rule of the checks, a message of the program or of
#      g++, a quote of the code or C++ that compiles with it, the algorithm certutil is asked for
#   3  anything else, which names nothing with a home here and is left alone
# Each rule (rule_NAME) has failing and passing examples in checks/docs_facts_examples.txt, which
# it runs first, against the project's homes, and it refuses a rule without both.
# A span or line of the shape of a name that does not resolve fails, naming the doc, the line, the
# kind and what is wrong. GoogleTest's version is left to checks/docs.sh, which holds every
# googletest-VERSION of the docs to the release tests/CMakeLists.txt pins and names them all at
# once. Beside them, the facts of the prose that have a home: the byte counts in their context,
# and the Windows the release claims. The manual page's examples run and must show the lines.
#
# usage: checks/docs_facts.sh
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cd "$root"
read_docs
mapfile -t markdown_docs < <(printf '%s\n' "${docs[@]}" | grep '\.md$')
markdown "${markdown_docs[@]}" >/dev/null
manpage=doc/person.1
tools=$(node_tools)
wrong=0

# complain PLACE MESSAGE...: one fault, named by its place, DOC:LINE; the run fails at its end.
complain() {
    local place=$1
    shift
    printf '%s: %s: %s\n' "$script" "$place" "$*" >&2
    wrong=$((wrong + 1))
}

# The program's lines, readable: from tests/messages.txt through GBK and back, as the other checks
# of the docs make them.
bash tests/end_to_end.sh --expected | iconv -f GBK -t UTF-8 >"$work/expected-text"

# ---- Kind 1: the lines CI runs as written, each with what runs it.
# runs FILE WHY: each line of the input is one that FILE, a file of the tree, runs as written; a
# line may have more than one.
declare -A ci_runs ci_runners
runs() {
    local runner=$1 why=$2 text
    while IFS= read -r text; do
        [[ $text == *[![:space:]]* ]] || continue
        ci_runs[$text]=${ci_runs[$text]:-$why}
        ci_runners[$text]+=" $runner "
    done
}
# The hosted workflow's own lines, and the lines of the docs it picks to run, itself or in the
# scripts of windows/ that it calls: a heading's blocks (checks/docs.sh --lines, section_lines
# here) and the lines that start with a word (a for /f over a doc that takes the lines whose first
# word is that word).
workflow_runs() {
    cp "$root/.github/workflows/ci.yml" "$tools/ci.yml"
    (cd "$tools" && node --input-type=module -e '
        import { readFileSync } from "node:fs";
        import { parse } from "yaml";
        const workflow = parse(readFileSync("ci.yml", "utf8"));
        for (const job of Object.values(workflow.jobs ?? {}))
            for (const step of job.steps ?? []) if (step.run) console.log(step.run.trimEnd());')
}
collect_ci_runs() {
    local workflow called line doc heading language prefix file place
    workflow=$(workflow_runs) || fail "could not read the steps of .github/workflows/ci.yml"
    runs .github/workflows/ci.yml "a step of the hosted workflow" < <(while IFS= read -r line; do echo "${line#"${line%%[! ]*}"}"; done <<<"$workflow")
    called=$(grep -oE 'windows[/\\][A-Za-z0-9_.-]+\.(sh|cmd)' <<<"$workflow" | sort -u)
    while IFS= read -r file; do
        file=${file//\\//}
        [[ -f $file ]] || fail ".github/workflows/ci.yml calls $file, which is not there"
        workflow+=$'\n'$(tr -d '\r' <"$file")
    done <<<"$called"
    while IFS= read -r line; do
        if [[ $line =~ checks/docs\.sh\ --lines\ ([^ ]+)\ \"([^\"]+)\"\ ([a-z]+) ]]; then
            doc=${BASH_REMATCH[1]} heading=${BASH_REMATCH[2]} language=${BASH_REMATCH[3]}
            runs .github/workflows/ci.yml "run by the hosted job, as $doc's $language lines under '## $heading'" \
                < <(section_lines "$doc" "$heading" "$language")
        elif [[ $line =~ \ in\ \(\"([^\"]+)\"\)\ do\ if\ \"%%a\"==\"([^\"]+)\" ]]; then
            doc=${BASH_REMATCH[1]} prefix="${BASH_REMATCH[2]} "
            runs .github/workflows/ci.yml "run by the hosted job, as the line of $doc that starts '$prefix'" \
                < <(grep -F -- "$prefix" "$doc" | grep -F -x -- "$(grep -- "^$prefix" "$doc")" || true)
        fi
    done <<<"$workflow"
    # The lines of .ci/run's steps that a doc gives as written.
    for doc in "${markdown_docs[@]}"; do
        find "$(markdown "$doc")" -name 'block.*' -exec cat {} +
    done >"$work/doc-lines"
    runs .ci/run "a line of a step of .ci/run" < <(sed -E 's/^ +//' .ci/run | grep -Fx -f "$work/doc-lines")
    readme_linux_lines
    runs checks/docs_linux_lines.sh "a Linux line of README.md, which checks/docs_linux_lines.sh runs" \
        < <(printf '%s\n' "$package_line" "$run_line" "$test_line")
    # shellcheck disable=SC2119 # every block's, whatever its language
    readme_gxx_lines
    runs checks/docs_gxx_line.sh "a g++ line, which checks/docs_gxx_line.sh builds with" < <(printf '%s\n' "${gxx_lines[@]}")
    runs checks/docs.sh "the escape recipe, which checks/docs.sh runs on every message" \
        < <(code_lines README.md | grep -F "$escape_recipe_marker")
    # release/check.sh runs each README's sha256sum span where one archive was downloaded.
    # shellcheck disable=SC2016 # Markdown's backquotes
    runs release/check.sh "a checksum line, which release/check.sh runs" \
        < <(LC_ALL=C grep -ho '`sha256sum [^`]*`' README*.md | tr -d '`')
    # The release check runs each bat block with a chcp line on a console, and each sh block that
    # names an archive on that archive (release/check.sh).
    while IFS=$'\t' read -r file place; do
        if grep -q '^chcp ' "$file"; then runs release/check.sh "a console block, which release/check.sh runs" <"$file"; fi
    done < <(doc_blocks bat)
    while IFS=$'\t' read -r file place; do
        if grep -qE "person-$(project_version)-[a-z0-9_-]+\.(zip|tar\.gz)" "$file"; then
            runs release/check.sh "lines for an archive, which release/check.sh runs on it" <"$file"
        fi
    done < <(doc_blocks sh)
    walkthrough_runs
    sample_runs
}
# The walkthrough's blocks, which checks/docs_walkthrough.sh pastes into a copy of the tree: those
# of the section whose code holds the escape recipe, but its powershell line.
walkthrough_runs() {
    local readme folder number heading language sections
    for readme in README.md README.zh-CN.md; do
        folder=$(markdown "$readme")
        sections=" "
        while IFS=$'\t' read -r number _ _ heading _; do
            if grep -qF "$escape_recipe_marker" "$folder/block.$number"; then sections+="$heading "; fi
        done <"$folder/blocks"
        while IFS=$'\t' read -r number _ _ heading language; do
            [[ $sections == *" $heading "* && $language != powershell ]] || continue
            runs checks/docs_walkthrough.sh "a block of $readme's walkthrough, which checks/docs_walkthrough.sh pastes in" \
                <"$folder/block.$number"
        done <"$folder/blocks"
    done
}
# The samples, which checks/docs.sh check_samples recomputes: the block after a sample comment.
sample_runs() {
    local doc folder next text
    for doc in "${markdown_docs[@]}"; do
        folder=$(markdown "$doc")
        while IFS=$'\t' read -r _ next text; do
            if [[ $text == "<!-- sample: "* ]] && ((next)); then
                runs checks/docs.sh "a sample of output, which checks/docs.sh recomputes" <"$folder/block.$next"
            fi
        done <"$folder/html"
    done
}

# Every fenced block says at its fence what runs it: "runs: FILE", where FILE, a file of the tree,
# runs each of its lines as written (the selectors above find them), or "no-run: WHY", where
# nothing here runs it as written, and why; a sample of output says so in the comment before it.
# A block that says neither fails, and so does one whose word is not true: a line its FILE does
# not run, or no-run where CI runs every line.
rule_fences() {
    local doc folder number line kind language fence text runner said ran fenced=0
    local -A fence_of samples ran_by
    local -a missing
    for doc in "${markdown_docs[@]}"; do
        folder=$(markdown "$doc")
        fence_of=() samples=()
        while IFS=$'\t' read -r number fence; do fence_of[$number]=$fence; done <"$folder/fences"
        while IFS=$'\t' read -r _ number text; do
            if [[ $text == "<!-- sample: "* ]] && ((number)); then samples[$number]=1; fi
        done <"$folder/html"
        while IFS=$'\t' read -r number line kind _ language; do
            [[ $kind == fenced && -z ${samples[$number]-} ]] || continue
            # The place is the fence's line, where its word goes.
            line=$((line - 1)) fence=${fence_of[$number]-} said=
            if [[ $fence =~ ^runs:\ ([^[:space:]]+)$ ]]; then said=${BASH_REMATCH[1]}; fi
            missing=() ran_by=()
            while IFS= read -r text; do
                [[ $text == *[![:space:]]* ]] || continue
                for runner in ${ci_runners[$text]-}; do ran_by[$runner]=1; done
                if [[ -n $said && ${ci_runners[$text]-} != *" $said "* ]] ||
                    [[ $fence == no-run:* && -z ${ci_runners[$text]-} ]]; then
                    missing+=("$text")
                fi
            done <"$folder/block.$number"
            ran=$(printf '%s\n' "${!ran_by[@]}" | LC_ALL=C sort | paste -sd ' ')
            if [[ -n $said ]]; then
                [[ -n ${tree_paths[$said]-} ]] ||
                    complain "$doc:$line" "its fence says runs: $said, which is no file of the tree"
                ((${#missing[@]} == 0)) ||
                    complain "$doc:$line" "its fence says runs: $said, which does not run" \
                        "$(printf "'%s' " "${missing[@]}")(what runs the block's lines: ${ran:-nothing})"
            elif [[ $fence =~ ^no-run:\ *[^\ ] ]]; then
                ((${#missing[@]})) ||
                    complain "$doc:$line" "its fence says no-run, but CI runs every line of it as" \
                        "written: say runs: and one of: $ran"
            else
                complain "$doc:$line" "a fenced $language block whose fence says neither what runs it" \
                    "nor why nothing does: end its fence line with runs: FILE, the file of the tree" \
                    "that runs it as written${ran:+ (here: $ran)}, or with no-run: and why nothing here can"
            fi
            fenced=$((fenced + 1))
        done <"$folder/blocks"
    done
    echo "the docs' $fenced fenced blocks, samples aside, each say at the fence what runs them"
}

# ---- Kind 2: the homes names resolve against, each read once.
declare -A tree_paths tree_names presets built_configurations configured_folders generators cmake_own labels steps tags \
    script_folders settings_keys
read_homes() {
    local file folder type name label line configuration
    while IFS= read -r file; do
        tree_paths[$file]=1
        tree_names[${file##*/}]=1
        folder=$file
        while [[ $folder == */* ]]; do
            folder=${folder%/*}
            tree_paths["$folder"]=1 tree_paths["$folder/"]=1
        done
    done < <(git ls-files)
    # Visual Studio's presets are listed where the host is Windows.
    presets_on_windows "$work/windows"
    while IFS=$'\t' read -r type name label; do
        presets["$type:$name"]=1
    done < <(list_presets "$root" && list_presets "$work/windows")
    # The configurations that a multi-configuration build of each configure preset builds: those
    # its build presets name, each a folder build/PRESET/CONFIGURATION.
    while IFS=$'\t' read -r name configuration; do
        built_configurations[$name]+=" $configuration "
    done < <(node -e 'for (const preset of JSON.parse(require("fs").readFileSync(process.argv[1], "utf8")).buildPresets ?? [])
        if (preset.configuration) console.log(preset.configurePreset + "\t" + preset.configuration);' "$root/CMakePresets.json")
    # Every generator CMake documents, those of other hosts too, as a Windows line may name one.
    while IFS= read -r line; do
        if [[ $line =~ ^\ *([A-Za-z][A-Za-z0-9\ .-]*[a-zA-Z0-9])$ ]]; then generators[${BASH_REMATCH[1]}]=1; fi
    done < <(cmake --help-manual cmake-generators 2>/dev/null | sed -n '/^Command-Line Build Tool Generators/,/^Extra Generators/p')
    while IFS= read -r name; do cmake_own[$name]=1; done < <(cmake --help-variable-list)
    git_commands=" $(git help -a | awk '/^   [a-z]/ { print $1 }' | paste -sd ' ') "
    # shellcheck disable=SC2016 # CMake's variable
    echo 'message("${CMAKE_ROOT}")' >"$work/root.cmake"
    cmake_root=$(cmake -P "$work/root.cmake" 2>&1)
    # VS Code's tasks, read as VS Code reads the file.
    while IFS= read -r label; do labels[$label]=1; done < <(cd "$tools" && node -e '
        const jsonc = require("jsonc-parser");
        const config = jsonc.parse(require("node:fs").readFileSync(process.argv[1], "utf8"), [], { allowTrailingComma: true });
        for (const task of config.tasks ?? []) console.log(task.label);' "$root/.vscode/tasks.json")
    while read -r name _; do steps[$name]=1; done < <(bash .ci/run --list)
    # The project's own CMake, for the variables it reads.
    cat CMakeLists.txt tests/CMakeLists.txt release/*.cmake cmake/*.cmake >"$work/project.cmake"
    # The project's code, that a quote of code comes from: its sources and tests, and its CMake.
    git ls-files -z -- 'src/*' 'tests/*.cpp' 'tests/*.h' CMakeLists.txt '*/CMakeLists.txt' '*.cmake' |
        xargs -0 cat >"$work/code-text"
    # What g++ and MinGW-w64 say of the wrong builds the docs explain (is_gxx_message).
    gxx_messages=$(
        g++ -o "$work/wrong" src/main.cpp 2>&1 || true
        g++ -o "$work/wrong" src/main.cpp src/main.cpp src/person.cpp 2>&1 || true
        i686-w64-mingw32-g++ -o "$work/wrong.exe" src/person.cpp 2>&1 || true
    )
    gxx_messages+=$'\n'$(sed -E 's/@[0-9]+//g' <<<"$gxx_messages")
    # The keys of the project's settings: JSON's, key=value's and XML elements' and attributes'.
    while IFS= read -r name; do settings_keys[$name]=1; done < <(
        grep -ohP '"\K[A-Za-z]+(?=":)' CMakePresets.json .vscode/tasks.json
        grep -ohP '^\K[A-Za-z]+(?==)' person.dev
        grep -ohP '<\K[A-Za-z]+|\b\K[A-Za-z]+(?==")' person.vcxproj person.cbp person.sln)
    # The folders in build/ that the scripts of the tree make, such as build/ci-logs.
    while IFS= read -r folder; do script_folders[${folder#build/}]=1; done < <(
        git ls-files -z -- '*.sh' .ci/run | xargs -0 grep -ohE '\bbuild/[A-Za-z0-9_.-]+' | sort -u)
}

# A CMake variable the project reads: one its own CMake names, CMake's own, or the folder of a
# FetchContent download the project declares (FETCHCONTENT_SOURCE_DIR_ and the name in capitals).
cmake_reads() {
    local declared
    grep -qw -- "$1" "$work/project.cmake" && return
    [[ -n ${cmake_own[$1]-} ]] && return
    while read -r declared; do
        [[ $1 == "FETCHCONTENT_SOURCE_DIR_${declared^^}" ]] && return
    done < <(grep -oP 'FetchContent_Declare\(\s*\K[A-Za-z0-9_]+' "$work/project.cmake")
    return 1
}

# A tag that release/check-tag.sh accepts once the project has the tag's version: it runs in a
# copy of what it reads, its CMakeLists.txt given that version.
tag_accepted() {
    local copy=$work/tag
    [[ -n ${tags[$1]-} ]] && return "${tags[$1]}"
    rm -rf "$copy"
    mkdir -p "$copy/release" "$copy/checks" "$copy/tests"
    cp release/check-tag.sh "$copy/release/"
    cp checks/lib.sh "$copy/checks/"
    cp tests/lib.sh "$copy/tests/"
    sed -E "s/^(project\(.* VERSION +)[0-9]+\.[0-9]+\.[0-9]+/\1${1#"${1%%[0-9]*}"}/" CMakeLists.txt \
        >"$copy/CMakeLists.txt"
    tags[$1]=0
    bash "$copy/release/check-tag.sh" "$1" >/dev/null 2>&1 || tags[$1]=1
    return "${tags[$1]}"
}

# The paragraph a span stands in, which some classifiers read its kind in; none for a code line.
context=
# Each classifier below takes a span or line and returns 0 where it is of its kind (setting why),
# 1 where it is not of its shape at all, and 2 where it has its shape but does not resolve
# (setting why to what is wrong), which decides.
why=

# A cmake or ctest line: its presets of the type the command takes, its -D variables, its
# generator. A word in capitals (NAME) is a placeholder the prose explains.
is_cmake_line() {
    [[ $1 =~ ^(cmake|ctest)( |$) ]] || return 1
    local words word type preset i
    mapfile -t words < <(xargs printf '%s\n' <<<"$1")
    type=configure
    if [[ ${words[0]} == ctest ]]; then type="test"; fi
    for ((i = 1; i < ${#words[@]}; i++)); do
        word=${words[i]}
        case $word in
        --build)
            type=build
            # cmake --build FOLDER: a folder that a line of the docs configures, -B FOLDER, or a
            # preset's.
            if [[ -n ${words[i + 1]-} && ${words[i + 1]} != -* ]]; then
                i=$((i + 1))
                [[ -n ${configured_folders[${words[i]}]-} || ( ${words[i]} =~ ^build/([^/]+)$ &&
                    -n ${presets["configure:${BASH_REMATCH[1]}"]-} ) ]] || {
                    why="a build folder: no line of the docs configures ${words[i]} (-B ${words[i]}), and no preset builds there"
                    return 2
                }
            fi
            ;;
        --workflow) type=workflow ;;
        --preset | --preset=*)
            if [[ $word == --preset ]]; then
                i=$((i + 1))
                preset=${words[i]-}
            else preset=${word#--preset=}; fi
            [[ $preset =~ ^[A-Z]+$ || -n ${presets["$type:$preset"]-} ]] || {
                why="a preset: CMakePresets.json has no $type preset $preset ($type presets:" \
                why+=" $(printf '%s\n' "${!presets[@]}" | sed -n "s/^$type://p" | sort | paste -sd ' '))"
                return 2
            }
            ;;
        -D*)
            word=${word#-D}
            word=${word%%=*}
            word=${word%%:*}
            cmake_reads "$word" || {
                why="a CMake variable: nothing in the project or in CMake reads $word, so the line does"
                why+=" nothing of what it says (.ci/bin/cmake would refuse it)"
                return 2
            }
            ;;
        -G)
            i=$((i + 1))
            [[ -n ${generators[${words[i]-}]-} ]] || {
                why="a generator: CMake documents none named ${words[i]-}"
                return 2
            }
            ;;
        -S | -B) i=$((i + 1)) ;;
        --list-presets*) ;;
        *)
            why="a cmake line: $word is an option this check does not know: teach is_cmake_line"
            return 2
            ;;
        esac
    done
    why="a cmake line whose presets, variables and generator resolve"
}

# bash .ci/run and its steps and options, as .ci/run --list names them.
is_ci_run_line() {
    [[ $1 =~ ^bash\ \.ci/run( |$) ]] || return 1
    local words word
    read -ra words <<<"${1#bash .ci/run}"
    for word in "${words[@]}"; do
        [[ $word == --list || $word == --jobs || $word =~ ^([0-9]+|N)$ || -n ${steps[$word]-} ]] || {
            why="a step of .ci/run: it has no step $word (.ci/run --list names them)"
            return 2
        }
    done
    why="a .ci/run line whose steps .ci/run --list names"
}

# bash SCRIPT [ARGUMENT...]: a script of the tree; a tag given to release/check-tag.sh is one it
# accepts.
is_script_line() {
    [[ $1 =~ ^bash\ ([^ ]+)(\ (.*))?$ ]] || return 1
    local file=${BASH_REMATCH[1]} arguments=${BASH_REMATCH[3]}
    [[ -n ${tree_paths[$file]-} ]] || {
        why="a script of the tree: there is no $file"
        return 2
    }
    if [[ $file == release/check-tag.sh ]] && ! tag_accepted "$arguments"; then
        why="a release tag: release/check-tag.sh refuses $arguments, even with the project at its version"
        return 2
    fi
    why="a script of the tree"
}

# git: the command is one git has; a tag it makes or pushes, one release/check-tag.sh accepts.
is_git_line() {
    [[ $1 =~ ^git\ ?([a-z-]*)(.*)$ ]] || return 1
    local command=${BASH_REMATCH[1]} rest=${BASH_REMATCH[2]} tag
    if [[ -n $command && $git_commands != *" $command "* ]]; then
        why="a git command: git has no command $command"
        return 2
    fi
    if [[ $command == tag || $command == push ]]; then
        tag=${rest##* }
        tag_accepted "$tag" || {
            why="a release tag: release/check-tag.sh refuses $tag, even with the project at its version"
            return 2
        }
    fi
    why="a git command"
}

# A VS Code task, by its label: every label of .vscode/tasks.json is "person: WORD".
is_task_label() {
    [[ $1 =~ ^person:\ [a-z]+$ ]] || return 1
    [[ -n ${labels[$1]-} ]] && why="a task of .vscode/tasks.json" && return
    why="a VS Code task: .vscode/tasks.json has no task labelled '$1' (its labels: $(printf "'%s' " "${!labels[@]}"))"
    return 2
}

# A preprocessor line the tour quotes stands as a line of the file it is about, the one the
# section last named: a guard the tour explains must be the one the header has.
is_directive() {
    [[ $1 =~ ^\#(ifndef|define|endif|pragma|if|else)( |$) ]] || return 1
    local file=${2:-src/person.h}
    # A file may start with a byte-order mark.
    sed '1s/^\xEF\xBB\xBF//' "$file" | grep -xF -- "$1" >/dev/null && why="a line of $file" && return
    why="a line of $file, the file the section is about: it has no line $1"
    return 2
}

# A path (a Windows one read with forward slashes): of the tree (or a tracked file's name alone,
# where the prose names its folder); of the release, as release/check.sh checks each such name
# against what the release makes; a doc as the zip ships it (NAME.txt); what a preset builds
# (build/PRESET/...), or a folder the scripts of the tree make in build/; the program a build
# makes, in a folder a docs line configures or a preset's; a file of CMake's own; one of this
# system's folders. A path under a folder of the tree that is none of these fails; any other path
# (a learner's C:\, a DLL of Windows) names nothing here.
is_path() {
    local path=${1//\\//} preset configurations
    path=${path#./}
    # A folder on a learner's Windows machine names nothing here.
    [[ $path =~ ^[A-Za-z]:/ ]] && why="a path on a Windows machine" && return
    [[ $path != *' '* && ( $path == */* || $path =~ ^[^.].*\.[A-Za-z0-9]+$ ) ]] || return 1
    [[ -n ${tree_paths[$path]-} || -n ${tree_names[$path]-} ]] && why="a file of the tree" && return
    [[ $path =~ ^$release_name_pattern$ ]] && why="a name of the release, which release/check.sh holds to what it makes" && return
    [[ $path =~ ^([A-Za-z0-9_.-]+)\.txt$ && " ${docs[*]} " == *" ${BASH_REMATCH[1]}.md "* || $path == LICENSE.txt ]] &&
        why="a doc as the zip ships it (release/release.cmake)" && return
    [[ $path == person.exe || $path == person ]] && why="the program the build lines make (-o person, /Fe:person.exe)" && return
    if [[ $path =~ ^build/([^/]+)(/.*)?$ ]]; then
        preset=${BASH_REMATCH[1]}
        if [[ -n ${presets["configure:$preset"]-} ]]; then
            if [[ ${BASH_REMATCH[2]} =~ ^/(Debug|Release|RelWithDebInfo|MinSizeRel)(/|$) &&
                " ${built_configurations[$preset]-} " != *" ${BASH_REMATCH[1]} "* ]]; then
                read -ra configurations <<<"${built_configurations[$preset]-}"
                why="a path that the preset $preset builds, but in its ${BASH_REMATCH[1]} folder, where its build presets build ${configurations[*]:-no named configuration}"
                return 2
            fi
            why="what the preset $preset builds" && return
        fi
        [[ -n ${script_folders[$preset]-} ]] && why="a folder the scripts of the tree make in build/" && return
        why="a build folder: no preset is named $preset, and no script of the tree makes build/$preset"
        return 2
    fi
    if [[ $path =~ ^(.+)/person(\.exe)?$ && -n ${configured_folders[${BASH_REMATCH[1]}]-} ]]; then
        why="the program a build in ${BASH_REMATCH[1]}, which a line of the docs configures, makes" && return
    fi
    [[ -e $cmake_root/$path ]] && why="a file of CMake's own" && return
    [[ $path == /* && -e $path ]] && why="a folder of this system" && return
    # A file the paragraph has the learner add is not there yet.
    [[ ${context,,} =~ (^|[^a-z])(add|adds|added|adding|new|create|creates)([^a-z]|$)|添加|新建|新增 ]] && return 1
    if [[ $path == [!/]*/* && -n ${tree_paths[${path%%/*}]-} ]]; then
        why="a path of the tree: there is no $path"
        return 2
    fi
    if [[ $path =~ ^[A-Za-z0-9_.-]+\.(sh|cpp|h|cmd|cmake|mjs)$ ]]; then
        why="a file of the tree, named without its folder: no file of the tree is named $path"
        return 2
    fi
    if [[ $path =~ ^([^/]+)/person(\.exe)?$ ]]; then
        why="the program built in ${BASH_REMATCH[1]}: no line of the docs configures ${BASH_REMATCH[1]} (-B ${BASH_REMATCH[1]}), and no preset builds there"
        return 2
    fi
    return 1
}

# A CMake variable, in capitals with an underscore (BUILD_TESTING): one the project reads.
is_cmake_variable() {
    [[ $1 =~ ^[A-Z][A-Z0-9]*_[A-Z0-9_]+$ ]] || return 1
    cmake_reads "$1" && why="a CMake variable the project reads" && return
    why="a CMake variable: nothing in the project or in CMake reads $1"
    return 2
}

# A key, in camel case (displayName, UnitCount), in a paragraph about the settings: one of the
# project's settings files has it, a preset's or a task's JSON, a project's key=value or XML
# element.
is_settings_key() {
    [[ $1 =~ ^([a-z]+|[A-Z][a-z0-9]+)[A-Z][A-Za-z0-9]*$ &&
        $context =~ person\.dev|CMakePresets|[Pp]reset|tasks\.json|vcxproj|\.cbp|\.sln|key|键|预设 ]] || return 1
    [[ -n ${settings_keys[$1]-} ]] && why="a key of the project's settings" && return
    why="a key: none of CMakePresets.json, .vscode/tasks.json, person.dev, person.vcxproj, person.sln and"
    why+=" person.cbp has a key $1"
    return 2
}

# A rule of the checks by its function, check_NAME (NAME in capitals is a placeholder): a function
# of a script of checks/.
is_check_function() {
    [[ $1 =~ ^check_[a-z_]+$ ]] || return 1
    grep -qE "^$1\(\) \{" checks/*.sh && why="a rule of checks/" && return
    why="a rule of the checks: no script of checks/ has a function $1"
    return 2
}

# What the program says on standard error ("person: ..."): its sources say it.
is_program_message() {
    [[ $1 =~ ^person:\ [a-z] ]] || return 1
    grep -qF -- "${1#person: }" src/*.cpp src/*.h && why="a message of the program" && return
    why="a message of the program: src/ says no '${1#person: }'"
    return 2
}

# What g++ here says of the wrong builds the docs explain: main.cpp without person.cpp, main.cpp
# twice, and person.cpp alone, which has no main, with 32-bit MinGW-w64. A 64-bit MinGW says the
# same, its WinMain named without the 32-bit stdcall's @16.
is_gxx_message() {
    [[ $1 =~ ^(undefined\ reference|multiple\ definition)( |$) ]] || return 1
    [[ $gxx_messages == *"$1"* ]] && why="what g++ says of a wrong build" && return
    why="a message of g++: g++ does not say so of main.cpp alone, nor of main.cpp twice, nor MinGW-w64 of person.cpp alone"
    return 2
}

# A piece of a line CI runs, such as an option of a build line explained on its own: whole words
# of it, or of a PowerShell line a whole expression or the object a method is called on.
is_part_of_ci_line() {
    local line
    if [[ -z ${ci_text+set} ]]; then ci_text=$'\n'$(printf '%s\n' "${!ci_runs[@]}"); fi
    [[ $ci_text =~ [[:space:]\;\(]"$1"[[:space:]\;\).] ]] || return 1
    for line in "${!ci_runs[@]}"; do
        [[ " $line " =~ [[:space:]\;\(]"$1"[[:space:]\;\).] ]] && why="a piece of a line CI runs (${ci_runs[$line]})" && return
    done
}

# g++ here takes it: an option, or a line of g++ that names no file.
is_gxx_option() {
    [[ $1 =~ ^(g\+\+\ )?-[-a-zA-Z] && $1 != *.cpp* ]] || return 1
    local words
    read -ra words <<<"${1#g++ }"
    g++ "${words[@]}" -fsyntax-only -x c++ /dev/null >/dev/null 2>&1 && why="an option g++ takes"
}

# The program run and piped into a command, with the program the sources make: it must show
# the program's lines.
is_program_line() {
    [[ $1 =~ ^(\./)?person\ \| ]] || return 1
    run_program_lines "$1" && why="the program's lines, shown" && return
    why="the program, run so: it does not show the program's lines, but $(head -c 200 "$work/example.out" | tr '\n' ' ')"
    return 2
}
# run_program_lines LINE...: runs the lines in bash in the program's folder, where PATH finds it,
# and returns 0 where they show the program's lines.
run_program_lines() {
    (cd "$work/bin" && printf '%s\n' "$@" | PATH=$work/bin:$PATH bash -e -o pipefail) >"$work/example.out" 2>&1 &&
        cmp -s "$work/expected-text" "$work/example.out"
}

# C++ that compiles with the sources, tried once all are known: one function each, in one file.
fragments=()
fragment_places=()
compile_fragments() {
    local i line source=$work/fragments.cpp
    ((${#fragments[@]})) || return 0
    {
        for i in "${!fragments[@]}"; do
            if [[ ${fragments[i]} == \#include* ]]; then echo "${fragments[i]}"; fi
        done
        echo '#include "person.h"'
        echo '#include <cstdio>'
        echo '#include <iostream>'
        for i in "${!fragments[@]}"; do
            [[ ${fragments[i]} == \#include* ]] && continue
            printf 'void fragment_%d() { (void)(%s); }\n' "$i" "${fragments[i]}"
        done
    } >"$source"
    if ! g++ -fsyntax-only -Isrc "$source" 2>"$work/fragments.err"; then
        while IFS= read -r line; do
            [[ $line =~ fragment_([0-9]+) ]] || continue
            i=${BASH_REMATCH[1]}
            complain "${fragment_places[i]}" "looks like C++, but neither stands in the sources nor" \
                "compiles with them: ${fragments[i]}"
        done < <(grep -oE 'fragment_[0-9]+' "$work/fragments.err" | sort -u)
        grep -q 'fragment_' "$work/fragments.err" ||
            complain "${fragment_places[0]}" "the docs' C++ does not compile with the sources:" \
                "$(head -5 "$work/fragments.err")"
    fi
}

# classify PLACE TEXT [FILE]: the kind of one span or line, or a complaint. FILE is the source
# file the section last named, which a tour's preprocessor line comes from.
code_quotes=()
code_quote_places=()
classify() {
    local place=$1 text=$2 file=${3-} part status kind
    [[ $text == *[![:space:]]* ]] || return 0
    if [[ -n ${ci_runs[$text]+set} ]]; then
        # Its presets must still be presets: some lines only the hosted Windows job runs.
        presets_resolve "$place" "$text"
        return
    fi
    is_part_of_ci_line "$text" && return
    # A tag made and pushed is one tag.
    if [[ $text =~ ^git\ tag\ ([^[:space:]]+)\ \&\&\ git\ push\ origin\ ([^[:space:]]+)$ &&
        ${BASH_REMATCH[1]} != "${BASH_REMATCH[2]}" ]]; then
        complain "$place" "$text: it pushes ${BASH_REMATCH[2]}, not the tag ${BASH_REMATCH[1]} it makes"
    fi
    # A line of commands joined with && is each of its commands.
    if [[ $text == *' && '* ]]; then
        part=${text%% && *}
        classify "$place" "$part" "$file"
        classify "$place" "${text#* && }" "$file"
        return
    fi
    check_certutil "$place" "$text"
    for kind in is_cmake_line is_ci_run_line is_script_line is_git_line is_task_label is_directive \
        is_gxx_message is_path is_cmake_variable is_settings_key is_check_function is_program_message is_program_line; do
        status=0
        "$kind" "$text" "$file" || status=$?
        ((status == 1)) || break
    done
    if ((status == 2)); then
        complain "$place" "$text: looks like $why"
        return
    fi
    ((status == 0)) && return
    is_gxx_option "$text" && return
    # What looks like code must be a quote of the project's code, or C++ that compiles with the
    # sources: tried all at once, below; one with ... in it is a shape, not a quote. Anything else
    # names nothing with a home here.
    if [[ $text =~ ::|\(|\)|\;|\{|\}|^\#include && $text != *...* ]]; then
        code_quotes+=("$text")
        code_quote_places+=("$place")
    fi
}
# check_named_in PLACE BEFORE LAST: where a sentence puts a name in a file, "`NAME` in `FILE`" (or
# "of", "line of"), the file has the name. BEFORE and LAST are the two last pieces of the text,
# each KIND:TEXT, before this code span, which is the file; the one before them is the name.
check_named_in() {
    local place=$1 name_piece=${2-} word_piece=${3-} file=$text name
    [[ $name_piece == code:* && $word_piece =~ ^text:\ (in|of|line\ of|in\ the)\ $ &&
        -f $file && -n ${tree_paths[$file]-} ]] || return 0
    [[ ${name_piece#code:} =~ ^([A-Za-z_][A-Za-z0-9_]*::)*([A-Za-z_][A-Za-z0-9_]*)(\(\))?$ ]] || return 0
    name=${BASH_REMATCH[2]}
    grep -qw -- "$name" "$file" ||
        complain "$place" "${name_piece#code:}: the sentence puts it in $file, which has no $name"
}

# presets_resolve PLACE LINE: each cmake or ctest command of LINE, a line CI runs, held to the
# presets it names, as is_cmake_line holds any other.
presets_resolve() {
    local command status
    local -a commands
    mapfile -t commands <<<"${2// && /$'\n'}"
    for command in "${commands[@]}"; do
        [[ $command =~ ^(cmake|ctest)\ .*--preset ]] || continue
        status=0
        is_cmake_line "$command" || status=$?
        if ((status == 2)); then complain "$1" "$command: looks like $why"; fi
    done
}

# check_certutil PLACE TEXT: certutil is asked for the checksum that the release's SHA256SUMS
# holds, as release/make.sh makes it.
check_certutil() {
    [[ $2 =~ ^certutil\ -hashfile\ [^[:space:]]+(\ ([^[:space:]]+))?$ ]] || return 0
    [[ ${BASH_REMATCH[2]} == "$sum_algorithm" ]] ||
        complain "$1" "$2: certutil must be asked for $sum_algorithm, the checksum that" \
            "release/make.sh writes into SHA256SUMS"
}

# The quotes of code, checked in one pass of awk over the project's code (its sources, tests and
# CMake); those it lacks must compile.
resolve_code_quotes() {
    local i found
    ((${#code_quotes[@]})) || return 0
    printf '%s\n' "${code_quotes[@]}" >"$work/quotes"
    found=$(awk 'NR == FNR { quote[FNR] = $0; n = FNR; next }
        END { for (i = 1; i <= n; i++) if (index($0, quote[i])) print i - 1 }' "$work/quotes" RS='\001' "$work/code-text")
    local -A held
    for i in $found; do held[$i]=1; done
    for i in "${!code_quotes[@]}"; do
        [[ -n ${held[$i]-} ]] && continue
        # A function or CMake command by its name, NAME(), is one the code calls or defines.
        [[ ${code_quotes[i]} =~ ^([A-Za-z_][A-Za-z0-9_]*)\(\)$ ]] &&
            grep -qE "(^|[^A-Za-z0-9_])${BASH_REMATCH[1]}\(" "$work/code-text" && continue
        fragments+=("${code_quotes[i]}")
        fragment_places+=("${code_quote_places[i]}")
    done
}

# Every code span and code block line of the Markdown docs, each under the source file its
# section last named.
rule_spans() {
    local doc folder number line kind text heading file last_heading read=0 first last paragraph
    local -a before
    local -A paragraph_of
    for doc in "${markdown_docs[@]}"; do
        folder=$(markdown "$doc")
        file='' last_heading='' paragraph_of=() before=()
        while IFS=$'\t' read -r first last paragraph; do
            for ((line = first; line <= last; line++)); do paragraph_of[$line]=$paragraph; done
        done <"$folder/paragraphs"
        while IFS=$'\t' read -r heading line kind text; do
            if [[ $kind == code ]]; then
                [[ $heading == "$last_heading" ]] || file=
                last_heading=$heading
                if [[ $text =~ ^(src|tests)/[A-Za-z0-9_.]+$ && -f $text ]]; then file=$text; fi
                context=${paragraph_of[$line]-}
                classify "$doc:$line" "$text" "$file"
                check_named_in "$doc:$line" "${before[@]}"
                read=$((read + 1))
            fi
            before=("${before[@]: -1}" "$kind:$text")
        done <"$folder/inline"
        context=
        # An indented block is a table laid out in columns, with no language to run it in: the
        # name its row starts with (a file, an archive) is the fact; the rest is prose, as is a
        # row that goes on from the one above or starts with words, not a name.
        while IFS=$'\t' read -r number line kind _ _; do
            while IFS= read -r text; do
                if [[ $kind == indented ]]; then
                    text=${text%%  *}
                    [[ $text == ' '* || $text == *' '* ]] || classify "$doc:$line" "$text"
                else
                    classify "$doc:$line" "$text"
                fi
                line=$((line + 1))
                read=$((read + 1))
            done <"$folder/block.$number"
        done <"$folder/blocks"
    done
    echo "the docs' $read code spans and code lines: each that names something with a home is held to it"
}

# The manual page as man shows it: each example (the lines indented under EXAMPLES) runs, with
# the program built from the sources, and shows the program's lines; an example of Windows lines
# is CI's where it is a block the release check runs on a console. Its bold words, in the text,
# are the program, the class, the sections it points to, its exit statuses and the commands it
# names.
rule_manpage() {
    local rendered example=() line number=0 bold
    [[ -n $manpage ]] || return 0
    rendered=$(MANWIDTH=200 LC_ALL=C.UTF-8 man --local-file "$manpage" 2>/dev/null)
    while IFS= read -r line; do
        number=$((number + 1))
        if [[ $line =~ ^\ {14,}[^\ ] ]]; then
            example+=("${line#"${line%%[! ]*}"}")
            continue
        fi
        ((${#example[@]})) && run_example "${example[@]}"
        example=()
    done < <(awk '/^[A-Z]/ { inside = ($0 == "EXAMPLES"); next } inside' <<<"$rendered")
    ((${#example[@]} == 0)) || run_example "${example[@]}"
    ((examples)) || complain "$manpage" "no example under EXAMPLES, as man shows the page"
    local sections
    sections=" $(grep -E '^[A-Z][A-Z ]*$' <<<"$rendered" | paste -sd ' ') "
    while IFS= read -r bold; do
        [[ $sections == *" $bold "* ]] && continue
        [[ $bold =~ ^[0-9]+$ ]] && continue # an exit status, which checks/docs.sh holds to the tests
        command -v "$bold" >/dev/null && continue
        classify "$manpage: bold" "$bold"
    done < <(MAN_KEEP_FORMATTING=1 GROFF_NO_SGR=1 MANWIDTH=200 LC_ALL=C.UTF-8 man --local-file "$manpage" 2>/dev/null |
        grep '^ ' | perl -CS -ne 'while (/((?:(.)\x08\2)+)/g) { my $w = $1; $w =~ s/.\x08//g; print "$w\n" }' |
        sed 's/[ ,.]*$//' | sort -u)
    echo "the manual page's $examples examples run and show the program's lines"
}
examples=0
run_example() {
    local line all_ci=1
    examples=$((examples + 1))
    for line; do [[ -n ${ci_runs[$line]+set} ]] || all_ci=0; done
    if ((all_ci)) && [[ $(printf '%s\n' "$@") != *person\ \|* ]]; then return; fi
    run_program_lines "$@" && return
    complain "$manpage" "its example '$(printf '%s; ' "$@")' does not show the program's lines:" \
        "it shows $(head -c 300 "$work/example.out" | tr '\n' ' ')"
}

# sentences DOC: each sentence of DOC's prose and each line of its code, as "PLACE<tab>TEXT": a
# Markdown doc's from its paragraphs (PLACE is DOC:LINE of the paragraph's first line) and its
# code blocks, the manual page's as man renders it, one paragraph a line.
sentences() {
    local folder number line text
    if [[ $1 == *.md ]]; then
        folder=$(markdown "$1")
        while IFS=$'\t' read -r line _ text; do printf '%s:%s\t%s\n' "$1" "$line" "$text"; done <"$folder/paragraphs"
        while IFS=$'\t' read -r number line _ _ _; do
            while IFS= read -r text; do
                printf '%s:%s\t%s\n' "$1" "$line" "$text"
                line=$((line + 1))
            done <"$folder/block.$number"
        done <"$folder/blocks"
    else
        MANWIDTH=10000 LC_ALL=C.UTF-8 man --local-file "$1" 2>/dev/null | awk -v doc="$1" '
            /^[A-Z]/ { section = $0 } { print doc " (" section ")\t" $0 }'
    fi | LC_ALL=C.UTF-8 awk -F'\t' '{
        text = $2
        gsub(/[.;] +|。|；/, "&\n", text)
        n = split(text, parts, "\n")
        for (i = 1; i <= n; i++) if (parts[i] ~ /[^ ]/) print $1 "\t" parts[i]
    }'
}

# The byte counts the docs give, "N bytes", "N 个字节" or "N in all", each in the sentence that
# gives it, against the program's output counted from tests/messages.txt in GBK: a line's length,
# the whole where the sentence says nothing of CR LF, or the whole with CR LF (a byte more a line)
# only where it says CR LF or a carriage return. A count smaller than the shortest line counts a
# character's bytes, which this leaves alone. The docs must give the whole somewhere.
rule_byte_counts() {
    local total lines crlf shortest length lengths doc place sentence count rest crlf_meant found=0
    local LC_ALL=C.UTF-8 length_of
    local -A line_length
    bash tests/end_to_end.sh --expected >"$work/output"
    total=$(wc -c <"$work/output")
    lines=$(wc -l <"$work/output")
    crlf=$((total + lines))
    shortest=$total
    while read -r length; do
        line_length[$length]=1
        ((length >= shortest)) || shortest=$length
    done < <(LC_ALL=C awk '{ print length($0) + 1 }' "$work/output")
    lengths=$(printf '%s\n' "${!line_length[@]}" | sort -n | paste -sd/ -)
    mapfile -t length_of < <(LC_ALL=C awk '{ print length($0) + 1 }' "$work/output")
    local -A ordinal=([first]=1 [second]=2 [third]=3 [fourth]=4 [fifth]=5
        [第一行]=1 [第二行]=2 [第三行]=3 [第四行]=4 [第五行]=5)
    local named number
    for doc in "${markdown_docs[@]}" ${manpage:+"$manpage"}; do
        while IFS=$'\t' read -r place sentence; do
            # A sum the sentence works out, such as 4 × 19 + 18 = 94, comes out right.
            rest=$sentence
            while [[ $rest =~ ([0-9]+)\ ×\ ([0-9]+)(\ \+\ ([0-9]+))?\ =\ ([0-9]+) ]]; do
                rest=${rest#*"${BASH_REMATCH[0]}"}
                ((BASH_REMATCH[1] * BASH_REMATCH[2] + ${BASH_REMATCH[4]:-0} == BASH_REMATCH[5])) ||
                    complain "$place" "${BASH_REMATCH[0]} does not add up, in: $sentence"
            done
            # A sentence about one line, "the third line ... so it is 18", gives that line's length.
            if [[ ${sentence,,} =~ (first|second|third|fourth|fifth)\ line|(第[一二三四五]行) ]]; then
                named=${BASH_REMATCH[1]:-${BASH_REMATCH[2]}}
                rest=$sentence
                while [[ $rest =~ (^|[^0-9.])([0-9]+)([^0-9.]|\.([^0-9]|$)|$) ]]; do
                    number=${BASH_REMATCH[2]}
                    rest=${rest#*"${BASH_REMATCH[1]}$number"}
                    [[ -n ${line_length[$number]-} && $number != "${length_of[ordinal[$named] - 1]}" ]] &&
                        complain "$place" "$number for the $named line, which is ${length_of[ordinal[$named] - 1]}" \
                            "bytes long, in: $sentence"
                done
            fi
            # A count of bytes is the program's where the sentence speaks of its lines or output,
            # not, say, of a checksum's.
            rest=$sentence
            [[ ${sentence,,} =~ line|write|wrote|output|program|in\ all|cr\ lf|行|输出|写|程序|回车 ]] || rest=
            while [[ $rest =~ (^|[^0-9])([0-9]+)\ (bytes|个字节|in\ all) ]]; do
                count=${BASH_REMATCH[2]}
                rest=${rest#*"${BASH_REMATCH[0]}"}
                ((count >= shortest)) || continue
                crlf_meant=0
                if [[ ${sentence,,} =~ cr\ lf|carriage\ return|回车 ]]; then crlf_meant=1; fi
                if ((count == total)); then
                    found=$((found + 1))
                    ((!crlf_meant)) ||
                        complain "$place" "\"$count\" where CR LF is meant: with CR LF the program writes $crlf bytes, in: $sentence"
                elif ((count == crlf)); then
                    ((crlf_meant)) ||
                        complain "$place" "\"$count\" where no CR LF is meant: the program writes $total bytes," \
                            "$crlf only with CR LF line ends, in: $sentence"
                elif [[ -z ${line_length[$count]-} ]]; then
                    complain "$place" "$count bytes, but the program writes $total bytes ($crlf with CR LF), in" \
                        "lines of $lengths, in: $sentence"
                fi
            done
        done < <(sentences "$doc")
    done
    ((found)) || complain "the docs" "no doc gives the $total bytes the program writes"
    echo "the docs' byte counts are the program's, $total bytes, $crlf with CR LF, or a line's"
}

# The Windows the release claims: the release preset's PERSON_WINDOWS_VERSION, named as
# windows/check_imports.sh names it, is the Windows every sentence about the release zip names.
rule_release_windows() {
    local version windows short doc place sentence named rest lower LC_ALL=C.UTF-8
    version=$(preset_field release-win32 cacheVariables.PERSON_WINDOWS_VERSION)
    windows=$(bash windows/check_imports.sh --windows "$version") ||
        fail "windows/check_imports.sh names no Windows of release-win32's PERSON_WINDOWS_VERSION $version"
    short=${windows#Windows }
    for doc in "${markdown_docs[@]}" ${manpage:+"$manpage"}; do
        while IFS=$'\t' read -r place sentence; do
            # The first Windows the sentence names after it names the release is the one it says
            # the release runs on; another after that is another build's, as in "unlike ...".
            lower=${sentence,,}
            [[ $lower =~ release\ zip|the\ release|win32\.zip|发布版 ]] || continue
            lower=${lower%%"${BASH_REMATCH[0]}"*}
            rest=${sentence:${#lower}}
            [[ $rest =~ Windows\ (XP|Vista|7|8\.1|8|10|11)([^0-9.]|$)|(^|[^A-Za-z])(XP|Vista)([^A-Za-z]|$) ]] || continue
            named=${BASH_REMATCH[1]:-${BASH_REMATCH[4]}}
            [[ $named == "$short" ]] ||
                complain "$place" "says the release runs on Windows $named, but release-win32's" \
                    "PERSON_WINDOWS_VERSION $version claims $windows: mend the one that is wrong, in: $sentence"
        done < <(sentences "$doc")
    done
    echo "the docs say the release zip runs on $windows, as release-win32 claims it"
}

# The CMake a sentence says the build needs is the oldest that CMakePresets.json and
# CMakeLists.txt take, cmakeMinimumRequired and cmake_minimum_required's first version, which must
# agree.
rule_cmake_version() {
    local presets lists doc place sentence rest LC_ALL=C.UTF-8 said=0
    presets=$(node -e 'const { major, minor } = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8")).cmakeMinimumRequired ?? {};
        if (major !== undefined) console.log(major + "." + minor);' "$root/CMakePresets.json")
    lists=$(grep -oP '^cmake_minimum_required\(VERSION \K[0-9]+\.[0-9]+' "$root/CMakeLists.txt" || true)
    [[ -n $presets && $presets == "$lists" ]] ||
        fail "CMakePresets.json's cmakeMinimumRequired, ${presets:-none}, and CMakeLists.txt's cmake_minimum_required, ${lists:-none}, differ"
    for doc in "${markdown_docs[@]}"; do
        while IFS=$'\t' read -r place sentence; do
            [[ ${sentence,,} =~ need|require|需要|要求|至少 ]] || continue
            rest=$sentence
            while [[ $rest =~ CMake\ ([0-9]+\.[0-9]+) ]]; do
                rest=${rest#*"${BASH_REMATCH[0]}"}
                said=$((said + 1))
                [[ ${BASH_REMATCH[1]} == "$presets" ]] ||
                    complain "$place" "says the build needs CMake ${BASH_REMATCH[1]}, but CMakePresets.json and" \
                        "CMakeLists.txt take CMake $presets and newer, in: $sentence"
            done
        done < <(sentences "$doc")
    done
    echo "the docs' $said sentences on the CMake the build needs name $presets, as CMakePresets.json and CMakeLists.txt take it"
}

# The program, for the lines that run it.
mkdir -p "$work/bin"
g++ -O2 -o "$work/bin/person" src/main.cpp src/person.cpp || fail "the program does not build with g++"
# The checksum the release's SHA256SUMS holds, as release/make.sh makes it, for certutil's lines.
sum_algorithm=$(grep -oE '\bsha[0-9]+sum\b' release/make.sh | sort -u)
[[ $sum_algorithm =~ ^sha([0-9]+)sum$ ]] || fail "release/make.sh makes no one kind of checksum: $sum_algorithm"
sum_algorithm=SHA${BASH_REMATCH[1]}
read_homes
collect_ci_runs
mapfile -t rules < <(declare -F | grep -oP '^declare -f rule_\K.*')

# run_rules RULE...: those rules on the docs, then the quotes of code they gathered. The build
# folders are those the docs' cmake lines configure, -B FOLDER, where the program is built.
run_rules() {
    local rule doc parsed folder
    while IFS= read -r folder; do
        configured_folders[$folder]=1
    done < <(for doc in "${markdown_docs[@]}"; do
        parsed=$(markdown "$doc")
        awk -F'\t' '$3 == "code" { print $4 }' "$parsed/inline"
        find "$parsed" -name 'block.*' -exec cat {} +
    done | grep -oE '(^|&& )cmake .*-B [A-Za-z0-9_.][A-Za-z0-9_./-]*' | grep -oE '[^ ]+$' | sort -u)
    for rule; do "rule_$rule"; done
    resolve_code_quotes
    compile_fragments
}

# Each rule on its examples, against the project's homes: the docs of each example in a folder of
# its own, read by a copy of this run. A rule must fail each example that says it fails and pass
# each that says it passes, saying what the example expects; a rule with no example it fails, or
# none it passes, is refused.
example_trees "$root/checks/docs_facts_examples.txt" check
mapfile -t example_docs < <(find "$work/trees" -name '*.md')
markdown "${example_docs[@]}" >/dev/null
for name in "${names[@]}"; do
    # In a copy of this run, started, then waited for, so that errexit holds in it, as outside a
    # condition.
    # shellcheck disable=SC2030 # the example's own count of faults, in its copy
    (
        mapfile -t markdown_docs < <(find "$work/trees/$name" -name '*.md' | LC_ALL=C sort)
        manpage=$(find "$work/trees/$name" -name '*.1')
        wrong=0
        run_rules "$(<"$work/examples/$name.check")"
        ((wrong == 0))
    ) >"$work/$name.log" 2>&1 </dev/null &
    status=0
    wait "$!" || status=$?
    echo "$status" >"$work/$name.status"
done
judge_examples checks/docs_facts_examples.txt "$work/examples" "$work" check checks/docs_facts.sh "${rules[@]}"

run_rules "${rules[@]}"
# shellcheck disable=SC2031 # this run's own count; the examples' were their copies'
((wrong == 0)) || fail "$wrong of the docs' facts do not resolve, as above"
echo "every code block of the docs says what runs it, and every code span and code line that names" \
    "something with a home resolves against it"
