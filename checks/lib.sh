# shellcheck shell=bash
# What CI's bash scripts share. A script of checks/ sources it with
#     source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# (from another folder, .../../checks/lib.sh), and then has what tests/lib.sh gives ($root, the
# top of the tree, $work, a folder of its own, and fail) and the functions below. It reads a file
# of the tree only when a function that needs it is called.

# shellcheck source=tests/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/lib.sh"

# project_version: the version of the project() line of CMakeLists.txt, the version's one home,
# as MAJOR.MINOR.PATCH; fails where there is not exactly one such line.
project_version() {
    local project_lines
    mapfile -t project_lines < <(grep '^project(.*VERSION' "$root/CMakeLists.txt")
    ((${#project_lines[@]} == 1)) ||
        fail "CMakeLists.txt has ${#project_lines[@]} lines that start project( and name a VERSION, expected 1"
    [[ ${project_lines[0]} =~ \ VERSION\ +([0-9]+\.[0-9]+\.[0-9]+)([[:space:]]|\)|$) ]] ||
        fail "CMakeLists.txt: no version MAJOR.MINOR.PATCH after VERSION in: ${project_lines[0]}"
    echo "${BASH_REMATCH[1]}"
}

# without_warnings WHAT COMMAND...: runs COMMAND, a build line of the docs, and fails naming WHAT
# where it fails or says anything on standard error: a learner takes a warning for a fault.
without_warnings() {
    local what=$1
    shift
    local status=0
    "$@" 2>"$work/compiler.txt" || status=$?
    cat "$work/compiler.txt" >&2
    ((status == 0)) || fail "$what failed"
    [[ ! -s $work/compiler.txt ]] || fail "$what warned, as above"
}

# windows_end_to_end COMPILER LINE COMMAND...: checks that the program COMMAND starts, which
# LINE built with the MinGW-w64 COMPILER, imports no DLL that a bare Windows lacks, then runs
# COMMAND under Wine, in a new prefix with nothing beside the program, as a user would, through
# every end-to-end case. Each step returns on failure, since a caller may run this where bash
# ignores errexit.
windows_end_to_end() {
    local compiler=$1 line=$2
    shift 2
    bash "$root/windows/check_imports.sh" --dlls-only "$compiler" "$1" "$line" || return
    "$root/windows/run-in-wine.sh" "$work/wine-prefix" || return
    bash "$root/tests/end_to_end.sh" --crlf --all "$root/windows/run-in-wine.sh" "$work/wine-prefix" "$@"
}

# shellcheck disable=SC2034 # for the scripts that source this
# A MinGW-w64 compiler given this warns where MSVC would, as the project's own builds do.
mingw_msvc_warnings=@$root/cmake/mingw-msvc-warnings.rsp

# read_docs [TREE]: sets docs to the docs that release/docs.txt of the tree (or of TREE, a folder
# of docs laid out as the tree's) lists, the one list of them; fails where it lists none.
# shellcheck disable=SC2120 # checks/docs.sh passes a tree of examples
read_docs() {
    mapfile -t docs < <(grep -v '^#' "${1:-$root}/release/docs.txt")
    some "doc in release/docs.txt" "${docs[@]}"
}

# copy_tree DESTINATION: copies the files git tracks, as they stand in the work tree, into a new
# folder DESTINATION, as a fresh checkout of the tree would have them.
copy_tree() {
    mkdir -p "$1"
    (cd "$root" && git ls-files -z | xargs -0 cp --parents -t "$1")
}

# Set here, not where markdown runs: a script may give $work another folder by then. Scripts that
# read the same docs may share one, $PERSON_MARKDOWN, as checks/docs_examples.sh gives its runs of
# checks/docs.sh the docs it has parsed for all of them at once.
markdown_folder=${PERSON_MARKDOWN:-$work/markdown}
# markdown DOC...: the folder of what .ci/tools/markdown.mjs, a Markdown parser, read in each
# DOC (its comment names the files), one a line. A script parses each doc once, when first asked.
markdown() {
    local doc folder tools folders=() unread=()
    for doc in "$@"; do
        doc=$(realpath "$doc")
        folder=$markdown_folder$doc
        folders+=("$folder")
        [[ -d $folder ]] || unread+=("$doc" "$folder")
    done
    if ((${#unread[@]})); then
        tools=$(node_tools)
        # Copied under a name of its own, then renamed, so that a script beside this one that
        # shares the packages never runs a parser half written.
        cp "$root/.ci/tools/markdown.mjs" "$tools/markdown.mjs.$$"
        mv -f "$tools/markdown.mjs.$$" "$tools/markdown.mjs"
        node "$tools/markdown.mjs" "${unread[@]}" || fail "the Markdown parser could not read $*"
    fi
    printf '%s\n' "${folders[@]}"
}

# doc_blocks LANGUAGE: for each code block in LANGUAGE of the Markdown docs, "FILE<tab>DOC:LINE",
# FILE holding its lines and LINE being its first.
doc_blocks() {
    local doc folder number line language
    for doc in "${docs[@]}"; do
        [[ $doc == *.md ]] || continue
        folder=$(markdown "$root/$doc")
        while IFS=$'\t' read -r number line _ _ language; do
            if [[ $language == "$1" ]]; then printf '%s\t%s\n' "$folder/block.$number" "$doc:$line"; fi
        done <"$folder/blocks"
    done
}

# readme_linux_lines: sets package_line, run_line and test_line to README.md's Linux lines, as a
# learner types them: in its sh blocks, the one line that starts apt-get update && apt-get install,
# the one that holds --preset default && (the run line), and the line after that one in its block;
# fails where any is missing or not one.
readme_linux_lines() {
    local folder number line text package_lines=() run_places=()
    local -A readme_lines
    folder=$(markdown "$root/README.md")
    while IFS=$'\t' read -r number line _ _ language; do
        [[ $language == sh ]] || continue
        while IFS= read -r text; do
            readme_lines["$number:$line"]=$text
            if [[ $text == "apt-get update && apt-get install"* ]]; then package_lines+=("$text"); fi
            if [[ $text == *"--preset default &&"* ]]; then run_places+=("$number:$line"); fi
            line=$((line + 1))
        done <"$folder/block.$number"
    done <"$folder/blocks"
    ((${#package_lines[@]} == 1)) || fail "README.md has ${#package_lines[@]} lines that start with" \
        "apt-get update && apt-get install in its sh blocks, expected 1"
    ((${#run_places[@]} == 1)) || fail "README.md has ${#run_places[@]} lines that hold" \
        "--preset default && (the run line) in its sh blocks, expected 1"
    # shellcheck disable=SC2034 # for the scripts that call this
    package_line=${package_lines[0]} run_line=${readme_lines[${run_places[0]}]}
    # The test line is the one after the run line, in the same block.
    test_line=${readme_lines["${run_places[0]%:*}:$((${run_places[0]#*:} + 1))"]-}
    [[ -n $test_line ]] || fail "README.md's run line has no test line after it in its sh block"
}

# section_lines DOC HEADING LANGUAGE: the lines of the LANGUAGE code blocks that stand under one
# ## heading of DOC, but blank ones, for a job that runs them as written; fails where there are
# none, so that a renamed heading cannot pass unnoticed.
section_lines() {
    local doc=$1 heading=$2 language=$3 folder number line depth text under block_language
    local named=() lines=()
    folder=$(markdown "$doc")
    while IFS=$'\t' read -r number line depth _ text; do
        if ((depth == 2)) && [[ $text == "$heading" ]]; then named+=("$number"); fi
    done <"$folder/headings"
    ((${#named[@]})) || fail "$doc has no heading '## $heading'"
    while IFS=$'\t' read -r number _ _ under block_language; do
        [[ $block_language == "$language" && " ${named[*]} " == *" $under "* ]] || continue
        while IFS= read -r line; do
            if [[ $line == *[![:space:]]* ]]; then lines+=("$line"); fi
        done <"$folder/block.$number"
    done <"$folder/blocks"
    ((${#lines[@]})) || fail "$doc has no $language block under '## $heading'"
    printf '%s\n' "${lines[@]}"
}

# shellcheck disable=SC2034 # for the scripts that source this
# What the README's recipe for a message's escapes holds, and no other line of the docs: how the
# checks find it.
escape_recipe_marker='iconv -f UTF-8 -t GBK | od '

# shellcheck disable=SC2034 # for the scripts that source this
# A name of the release as the docs give it: an archive, its folder or a path in it
# (person-VERSION...), a launcher (NAME.cmd), a list of checksums (...SUMS), or a path in the
# tarball's folder (bin/..., share/...). release/check.sh holds each to what the release makes.
release_name_pattern='(person-[0-9][A-Za-z0-9._/-]*|[A-Za-z0-9_-]+\.cmd|[A-Z0-9]*SUMS|(bin|share)/[A-Za-z0-9._/-]*)'

# code_lines DOC [LANGUAGE...]: the lines of DOC's code blocks in those languages, or of all its
# code blocks where none is named.
code_lines() {
    local folder number language
    folder=$(markdown "$1")
    shift
    while IFS=$'\t' read -r number _ _ _ language; do
        if (($# == 0)) || [[ " $* " == *" $language "* ]]; then cat "$folder/block.$number"; fi
    done <"$folder/blocks"
}

# ci_packages: the packages of .ci/packages, the one reader of that file, each on a line of its
# own as it stands there: the package, then the commands it gives, one space between. Comments
# and blank lines are left out; fails on any other line, such as one with a tab in it.
ci_packages() {
    local line number=0
    while IFS= read -r line || [[ -n $line ]]; do
        number=$((number + 1))
        [[ -n $line && $line != \#* ]] || continue
        [[ $line =~ ^[a-z0-9][a-z0-9+.:-]*( [A-Za-z0-9_.+-]+)*$ ]] ||
            fail ".ci/packages:$number: $(printf '%q' "$line") is not a Debian package and the" \
                "commands it gives, with one space before each"
        echo "$line"
    done <"$root/.ci/packages"
}

# package_of COMMAND: the Debian package of .ci/packages that COMMAND comes from, or nothing.
package_of() {
    local packages package commands
    packages=$(ci_packages)
    while read -r package commands; do
        if [[ " $commands " == *" $1 "* ]]; then
            echo "$package"
            return
        fi
    done <<<"$packages"
}

# need COMMAND...: fails, naming the Debian package of each, unless every COMMAND is found.
need() {
    local command package
    for command in "$@"; do
        command -v "$command" >/dev/null && continue
        package=$(package_of "$command")
        [[ -n $package ]] || fail "$command not found, and .ci/packages names no package that has it"
        fail "$command not found (Debian package $package)"
    done
}

# with_apt COMMAND...: runs COMMAND, which runs apt-get, once no other run of CI here is running
# apt-get: two at once, as the plants step and the step it checks may be, would find dpkg's lock
# taken, and one of them fail.
with_apt() {
    flock /tmp/person-ci-apt.lock "$@"
}

# some WHAT [ITEM...]: fails, naming WHAT, where no ITEM is given: a check whose list of things to
# check came out empty would pass, having checked nothing.
some() {
    (($# > 1)) || fail "found no $1, so nothing would be checked"
}

# find_mingw_compilers: sets mingw_compilers to the MinGW-w64 C++ compilers, one for each thread
# model that .ci/packages has a package of, in its order; fails where it finds none.
find_mingw_compilers() {
    local packages
    packages=$(ci_packages)
    mapfile -t mingw_compilers < <(grep -oE ' i686-w64-mingw32-g\+\+-[a-z0-9]+( |$)' <<<"$packages" | tr -d ' ')
    some "MinGW-w64 C++ compiler (i686-w64-mingw32-g++-MODEL) in .ci/packages" "${mingw_compilers[@]}"
}

# preset_field PRESET FIELD: what the configure preset PRESET gives FIELD (cacheVariables.NAME,
# generator, architecture...), its own or inherited, as .ci/tools/presets.mjs reads it; nothing
# where none gives it.
preset_field() {
    need node
    node "$root/.ci/tools/presets.mjs" "$root/CMakePresets.json" "$1" "$2"
}

# configure_presets: the configure presets of CMakePresets.json that are not hidden, one a line.
configure_presets() {
    need node
    node "$root/.ci/tools/presets.mjs" "$root/CMakePresets.json"
}

# list_presets FOLDER: the presets that cmake lists for the CMakePresets.json in FOLDER, one a
# line, as "TYPE<tab>NAME<tab>LABEL": the type (configure, build, test, package or workflow), and
# the label its displayName, or its name where it has none. Asked for all of them, cmake leaves
# out only those whose condition fails, not those whose generator this machine lacks.
list_presets() {
    local output
    output=$(cd "$1" && cmake --list-presets=all) ||
        fail "cmake cannot list the presets of $1/CMakePresets.json: see above"
    awk '/^Available [a-z]+ presets:$/ { type = $2; next }
        type && match($0, /^  "[^"]+"/) {
            name = substr($0, 4, RLENGTH - 4)
            label = substr($0, RLENGTH + 1)
            sub(/^ +- /, "", label)
            sub(/^ +$/, "", label)
            print type "\t" name "\t" (label == "" ? name : label)
        }' <<<"$output"
}

# presets_on_windows FOLDER: a copy of CMakePresets.json in FOLDER in which the host's name reads
# Windows, so that cmake lists there what Visual Studio lists on Windows.
presets_on_windows() {
    mkdir -p "$1"
    # shellcheck disable=SC2016 # ${hostSystemName} is CMake's
    sed 's/\${hostSystemName}/Windows/g' "$root/CMakePresets.json" >"$1/CMakePresets.json"
}

# readme_gxx_lines [LANGUAGE]: sets gxx_lines to the lines of README.md's code blocks (in
# LANGUAGE, where one is named) that start with g++.
readme_gxx_lines() {
    local lines
    lines=$(code_lines "$root/README.md" "$@")
    # shellcheck disable=SC2034 # for the scripts that call this
    mapfile -t gxx_lines < <(grep '^g++ ' <<<"$lines")
}

# Set here, not where node_tools runs: a script may give $work another folder by then.
node_tools_folder=$work/node-tools
# node_tools [cmake]: installs the npm packages of .ci/tools/package.json, as its lockfile fixes
# them, and prints their folder: once for all the scripts that share a folder $PERSON_NODE_TOOLS,
# as .ci/run gives each step one, or else once a script, into its $work. CMake 4, some 100 MB
# that one step runs, comes only where cmake is asked for. Node finds a package from the folder
# of the script that imports it, so such a script is copied there to run.
# shellcheck disable=SC2120 # the cmake4 step of .ci/run passes cmake
node_tools() {
    local folder=${PERSON_NODE_TOOLS:-$node_tools_folder} with=without-cmake omit=(--omit=optional)
    if [[ ${1-} == cmake ]]; then with=with-cmake omit=(); fi
    if [[ ! -f $folder/with-cmake && ! -f $folder/$with ]]; then
        mkdir -p "$folder"
        cp "$root/.ci/tools/package.json" "$root/.ci/tools/package-lock.json" "$folder/"
        (cd "$folder" && npm ci --prefer-offline --no-audit --no-fund "${omit[@]}" >&2) ||
            fail "npm could not install the packages of .ci/tools/package-lock.json"
        touch "$folder/$with"
    fi
    echo "$folder"
}

# read_records TABLE FOLDER [FIELD...]: reads the faults of TABLE (tests/plants.txt,
# tests/mutants.txt), whose first lines say how a record is written, into FOLDER: their names
# into FOLDER/names, in the table's order, and for each record NAME the word after its name in
# NAME.word, what it is in NAME.what, each FIELD's text in NAME.FIELD, and its edits in NAME.edits,
# one a line, "NUMBER<tab>lines|text|content<tab>FILE", with the text each finds and puts in its
# place in NAME.NUMBER.find and NAME.NUMBER.replace, or for a new file (content) its text in the
# latter. Fails naming each line that is not as they say.
read_records() {
    local table=$1 folder=$2
    shift 2
    mkdir -p "$folder"
    awk -v table="${table#"$root"/}" -v folder="$folder" -v fields="$*" '
        function bad(what) { bad_at(FNR, what) }
        function bad_at(line, what) {
            printf "%s, line %d: %s\n", table, line, what > "/dev/stderr"
            failed = 1
        }
        function write(part, line) {
            print line > (folder "/" name "." part)
            close(folder "/" name "." part)
        }
        # The text of a find: or replace:, on its line or in the lines of "|" that follow it.
        function text(part, after) {
            out = folder "/" name "." edits "." part
            printf "%s", substr(after, 2) > out
            close(out)
            block = after == "" ? out : ""
        }
        function finish() {
            if (name == "") return
            for (f in wanted) if (!((name, f) in given)) bad_at(heading, name ": no line \"" f ": TEXT\"")
            if (!edits) bad_at(heading, name ": no edit, \"file: FILE\" then \"find:\" and \"replace:\"")
            if (finding) bad_at(heading, name ": a find: with no replace: after it")
        }
        BEGIN { split(fields, list, " "); for (i in list) wanted[list[i]] = 1 }
        /^\|/ {
            # Lines right after a file: are the whole of a new file.
            if (created != "") {
                edits++
                print edits "\tcontent\t" file >> (folder "/" name ".edits")
                close(folder "/" name ".edits")
                text("replace", "")
                created = ""
            }
            if (block == "") bad("a line of text, \"| TEXT\", where no file:, find: or replace: is open")
            else if ($0 != "|" && substr($0, 1, 2) != "| ") bad("expected \"| TEXT\", or \"|\" for an empty line")
            else { printf "%s\n", substr($0, 3) >> block; close(block) }
            next
        }
        { block = ""; created = "" }
        /^(#( |$)|$)/ { next }
        /^## / {
            finish()
            name = $2; word = $3; what = $0; heading = FNR
            sub(/^## [^ ]+ [^ ]+ /, "", what)
            if (name !~ /^[a-z0-9-]+$/ || word !~ /^[a-z0-9-]+:$/ || NF < 4 || seen[name]++) {
                bad("expected \"## NAME WORD: WHAT\", NAME new, in lower case and hyphens")
                name = ""
                next
            }
            sub(/:$/, "", word)
            print name >> (folder "/names")
            close(folder "/names")
            write("word", word)
            write("what", what)
            printf "" > (folder "/" name ".edits")
            close(folder "/" name ".edits")
            edits = 0; file = ""; finding = 0
            next
        }
        name == "" { bad("expected a heading \"## NAME WORD: WHAT\" before this"); next }
        match($0, /^[a-z]+:/) {
            key = substr($0, 1, RLENGTH - 1)
            after = substr($0, RLENGTH + 1)
            if (after != "" && after !~ /^ /) bad("expected a space after " key ":")
            else if (key in wanted) {
                if (edits || (name, key) in given) bad(name ": " key ": once, before the edits")
                given[name, key] = 1
                write(key, substr(after, 2))
            } else if (key == "file") {
                if (finding) bad(name ": a find: with no replace: after it")
                file = substr(after, 2)
                if (file == "") bad("expected \"file: FILE\"")
                created = file
            } else if (key == "find") {
                if (file == "" || finding) bad(name ": find: comes after a file: or a replace:")
                edits++
                print edits "\t" (after == "" ? "lines" : "text") "\t" file >> (folder "/" name ".edits")
                close(folder "/" name ".edits")
                text("find", after)
                finding = 1
            } else if (key == "replace") {
                if (!finding) bad(name ": replace: comes after a find:")
                text("replace", after)
                finding = 0
            } else bad("no such line as " key ":")
            next
        }
        { bad("expected a heading, a field (KEY: TEXT), a line of text (| TEXT), a comment or a blank line") }
        END { finish(); exit failed }
    ' "$table" || fail "${table#"$root"/} is not as its first lines say"
    [[ -s $folder/names ]] || fail "${table#"$root"/} has no record"
}

# example_trees TABLE FIELD: reads the examples of TABLE, each of the rule its FIELD names, with
# the text it must say in expect, into $work/examples, as read_records does, and makes the files
# of each, each new, into a tree of its own, $work/trees/NAME. Sets names to theirs, in order.
example_trees() {
    local table=$1 name
    read_records "$table" "$work/examples" "$2" expect
    mapfile -t names <"$work/examples/names"
    mkdir -p "$work/nothing"
    for name in "${names[@]}"; do
        plant_record "$work/examples" "$name" "$work/nothing" "$work/trees/$name" ||
            fail "${table#"$root"/}: the example $name is not made of new files alone, as above"
    done
}

# judge_examples TABLE RECORDS RESULTS FIELD SCRIPT RULE...: the verdicts on the examples of the
# rules of SCRIPT in TABLE, read by read_records into RECORDS, each of the rule its NAME.FIELD
# names, from what the rule said, RESULTS/NAME.log, and its exit status, RESULTS/NAME.status. Each
# must come out as it says, failing or passing, saying its expect text. Every RULE must have an
# example it fails and one it passes, and no example may be of another rule. Fails naming all
# that do not hold.
judge_examples() {
    local table=$1 records=$2 results=$3 field=$4 rules_of=$5 name verdict rule expect status
    shift 5
    local -A fails=() passes=()
    local names=() unexpected=()
    mapfile -t names <"$records/names"
    for name in "${names[@]}"; do
        verdict=$(<"$records/$name.word") rule=$(<"$records/$name.$field")
        expect=$(<"$records/$name.expect") status=$(<"$results/$name.status")
        if [[ $verdict == fails ]]; then
            fails[$rule]=$((${fails[$rule]-0} + 1))
            ((status != 0)) && grep -qF -- "$expect" "$results/$name.log" && continue
        elif [[ $verdict == passes ]]; then
            passes[$rule]=$((${passes[$rule]-0} + 1))
            ((status == 0)) && grep -qF -- "$expect" "$results/$name.log" && continue
        else
            fail "$table: the example $name $verdict: it fails or passes"
        fi
        {
            printf '\n%s: the rule %s must %s on it, saying: %s; its exit status was %s, and it said:\n' \
                "$name" "$rule" "${verdict%s}" "$expect" "$status"
            sed 's/^/    /' "$results/$name.log"
        } >&2
        unexpected+=("$name")
    done
    ((${#unexpected[@]} == 0)) ||
        fail "these examples of $table did not come out as each says, as above: ${unexpected[*]};" \
            "mend the rule, not the example"
    for rule in "${!fails[@]}" "${!passes[@]}"; do
        [[ " $* " == *" $rule "* ]] || fail "$table gives examples of the rule $rule, which $rules_of has not"
    done
    for rule; do
        [[ -v fails[$rule] ]] ||
            fail "the rule $rule of $rules_of has no example it fails in $table: one that only passes shows nothing"
        [[ -v passes[$rule] ]] ||
            fail "the rule $rule of $rules_of has no example it passes in $table, so nothing shows that it lets" \
                "what is right through"
        echo "$rule: as each of its examples says, the ${fails[$rule]} it must fail and the ${passes[$rule]} it must pass"
    done
}

# plant_record FOLDER NAME FROM TO: makes the edits of the record NAME, read into FOLDER by
# read_records, to the files in the folder FROM, and writes each file it edits under TO, where a
# later edit of the same file takes it up. An edit's text must be in its file exactly once, as
# whole lines where it is given in lines of "|", else the record no longer says where its fault
# goes; a new file must be none yet. It says so of each edit that fails so on standard error, and
# returns 1 once it has tried them all.
plant_record() {
    local folder=$1 name=$2 from=$3 to=$4 number mode path file content find replace before what
    local LC_ALL=C stale=0
    while IFS=$'\t' read -r number mode path; do
        file=$to/$path
        if [[ $mode == content ]]; then
            if [[ -e $file || -e $from/$path ]]; then
                printf '  %s: %s is a new file, but there is one already\n' "$name" "$path" >&2
                stale=1
            else
                mkdir -p "$(dirname "$file")"
                cp "$folder/$name.$number.replace" "$file"
            fi
            continue
        fi
        if [[ ! -f $file ]]; then
            if [[ ! -f $from/$path ]]; then
                printf '  %s: there is no file %s\n' "$name" "$path" >&2
                stale=1
                continue
            fi
            mkdir -p "$(dirname "$file")"
            cp "$from/$path" "$file"
        fi
        IFS= read -r -d '' content <"$file" || true
        IFS= read -r -d '' find <"$folder/$name.$number.find" || true
        IFS= read -r -d '' replace <"$folder/$name.$number.replace" || true
        # Whole lines start where a line does: after a line feed, or at the start of the file.
        if [[ $mode == lines ]]; then content=$'\n'$content find=$'\n'$find replace=$'\n'$replace; fi
        what="this piece of a line"
        if [[ $mode == lines ]]; then what="these lines"; fi
        before=${content%%"$find"*}
        if [[ $before == "$content" ]]; then
            printf '  %s: %s does not hold %s:\n' "$name" "$path" "$what" >&2
        elif [[ ${content:${#before}+1} == *"$find"* ]]; then
            printf '  %s: %s holds %s more than once, so which is meant is not clear:\n' \
                "$name" "$path" "$what" >&2
        else
            content=$before$replace${content:${#before}+${#find}}
            if [[ $mode == lines ]]; then content=${content:1}; fi
            printf '%s' "$content" >"$file"
            continue
        fi
        sed 's/^/      | /' "$folder/$name.$number.find" >&2
        [[ $mode == lines ]] || echo >&2
        stale=1
    done <"$folder/$name.edits"
    return "$stale"
}
