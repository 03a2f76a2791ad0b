#!/usr/bin/env bash
# Checks the docs of release/docs.txt, and the manual page, against what they describe. Each check
# is a function check_NAME below, with a comment that says what it holds the docs to; a new one
# goes there, and runs with the rest. Every check runs, and says what it found; the run fails if
# any check failed.
#
# usage: checks/docs.sh [--in TREE] [CHECK...]     those checks, or every one
#        checks/docs.sh --each LIST                 a check on each tree LIST names (see --each)
#        checks/docs.sh --lines DOC HEADING LANGUAGE
#   --in     checks the docs of TREE, a folder laid out as the tree is, with its own
#            release/docs.txt, in place of the tree's: checks/docs_examples.sh runs each check so
#            on docs made to pass it and to fail it
#   --lines  prints the lines of the LANGUAGE code blocks that stand under one ## heading of DOC,
#            but blank ones, for a job that runs them as written; fails where there are none, so
#            that a renamed heading cannot pass unnoticed
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

if [[ ${1-} == --lines ]]; then
    (($# == 4)) || fail "usage: checks/docs.sh --lines DOC HEADING LANGUAGE"
    section_lines "$2" "$3" "$4"
    exit 0
fi

# open_tree TREE: the docs of TREE, the tree the checks read from here on. A translation is
# NAME.zh-CN.md beside its original NAME.md; the READMEs are the docs named so.
open_tree() {
    tree=$(realpath "$1")
    cd "$tree"
    read_docs "$tree"
    mapfile -t translations < <(printf '%s\n' "${docs[@]}" | grep '\.zh-CN\.md$')
    mapfile -t readmes < <(printf '%s\n' "${docs[@]}" | grep '^README.*\.md$')
    mapfile -t markdown_docs < <(printf '%s\n' "${docs[@]}" | grep '\.md$')
    # Most checks read the Markdown docs as the parser gives them: one run of it reads them all.
    markdown "${markdown_docs[@]}" >/dev/null
}

# doc_paragraphs: every paragraph and list item of the Markdown docs, one a line, as
# "DOC<tab>LINE<tab>TEXT", LINE that of its first line.
doc_paragraphs() {
    local doc folder line text
    for doc in "${markdown_docs[@]}"; do
        folder=$(markdown "$doc")
        while IFS=$'\t' read -r line _ text; do printf '%s\t%s\t%s\n' "$doc" "$line" "$text"; done <"$folder/paragraphs"
    done
}

# The program's whole output, from the tests' readable text of the checked tree, as GBK.
# tests/end_to_end.sh reads the messages.txt beside it: it runs here beside the tree's.
expected_output() {
    mkdir -p "$work/expected/tests"
    cp "$root/tests/end_to_end.sh" "$root/tests/lib.sh" tests/messages.txt "$work/expected/tests/"
    bash "$work/expected/tests/end_to_end.sh" --expected
}

# A translation shows the same commands and code as its original, and the original the same as
# the translation: every line of their code blocks of commands and code (sh, bat, powershell,
# cpp) must stand, character for character, in such a block of the other. The explanations may
# differ, and so may the samples of output (text blocks, which check_samples recomputes); what a
# reader types may not. Blank lines in a block are left out; every other line is compared whole.
# Every fenced block says what it holds, so that no command can hide in a block of another kind.
check_commands() {
    local translation original
    for translation in "${translations[@]}"; do
        original=${translation%.zh-CN.md}.md
        same_commands "$translation" "$original"
        same_commands "$original" "$translation"
    done
}
same_commands() {
    local translation=$1 original=$2 doc folder number language line kind text
    local checked=0 missing=0
    local -A in_original=()
    for doc in "$original" "$translation"; do
        folder=$(markdown "$doc")
        while IFS=$'\t' read -r number line kind _ language; do
            case $language in
            sh | bat | powershell | cpp) ;;
            text) continue ;;
            *)
                # Markdown gives an indented block no way to say what it holds.
                [[ $kind == indented ]] && continue
                printf '%s:%d: a block of commands (sh, bat, powershell), code (cpp) or text, not ```%s\n' \
                    "$doc" "$line" "$language" >&2
                missing=$((missing + 1))
                continue
                ;;
            esac
            while IFS= read -r text; do
                if [[ $text != *[![:space:]]* ]]; then
                    line=$((line + 1))
                    continue
                fi
                if [[ $doc == "$original" ]]; then
                    in_original[$text]=1
                else
                    checked=$((checked + 1))
                    if [[ -z ${in_original[$text]+set} ]]; then
                        printf '%s:%d: not in a command block of %s: %s\n' "$translation" "$line" \
                            "$original" "$text" >&2
                        missing=$((missing + 1))
                    fi
                fi
                line=$((line + 1))
            done <"$folder/block.$number"
        done <"$folder/blocks"
    done
    if ((checked == 0)); then
        printf '%s: no command block found\n' "$translation" >&2
        exit 1
    fi
    ((missing == 0)) || exit 1
    echo "$translation: all $checked lines of its command blocks stand in $original"
}

# A translation states the facts its original states, section by section: the same code spans,
# keys (Ctrl+F5, F11), platform words (x86, 32-bit), error codes and numbers, as many times each,
# as checks/facts.pl finds them in the text outside code blocks. The words around them may differ,
# and so may their order within a section, as Chinese orders a sentence otherwise; a fact added
# or left out may not: F5 for Ctrl+F5, or an x64 beside the x86 the original asks for.
check_translation_facts() {
    local translation original folders depths section wrong=0
    for translation in "${translations[@]}"; do
        original=${translation%.zh-CN.md}.md
        mapfile -t folders < <(markdown "$original" "$translation")
        depths=$(cut -f3 "${folders[0]}/headings" | paste -sd ' ')
        [[ $(cut -f3 "${folders[1]}/headings" | paste -sd ' ') == "$depths" ]] ||
            fail "$translation has headings of the depths $(cut -f3 "${folders[1]}/headings" | paste -sd ' ')," \
                "where $original has $depths: its sections must be those of its original, in order"
        perl "$root/checks/facts.pl" "${folders[0]}/inline" >"$work/original"
        perl "$root/checks/facts.pl" "${folders[1]}/inline" >"$work/translation"
        for section in $(seq 0 "$(wc -l <"${folders[0]}/headings")"); do
            facts_of "$section" "$work/original" >"$work/original.section"
            facts_of "$section" "$work/translation" >"$work/translation.section"
            cmp -s "$work/original.section" "$work/translation.section" && continue
            wrong=$((wrong + 1))
            printf '%s: %s, in %s: these facts differ (- only in %s, + only in %s):\n' \
                "$fail_prefix" "$translation" "$(section_name "$section" "${folders[1]}")" \
                "$original" "$translation" >&2
            { diff "$work/original.section" "$work/translation.section" || true; } |
                sed -n 's/^< /  - /p; s/^> /  + /p' >&2
        done
        ((wrong)) || echo "$translation: its facts are those of $original, section by section"
    done
    ((wrong == 0)) || fail "$wrong sections of the translations state other facts than their originals"
}
# The facts of section N, one a line, sorted.
facts_of() {
    awk -F '\t' -v section="$1" '$1 == section { print $3 }' "$2" | LC_ALL=C sort
}
# The name of section N of a doc, for a message: its heading and line, or the top.
section_name() {
    if (($1 == 0)); then
        echo "its top, before the first heading"
    else
        awk -F '\t' -v section="$1" '$1 == section { print "\"" $5 "\" (line " $2 ")" }' "$2/headings"
    fi
}

# A doc in Chinese has each paragraph and each list item on one line. GitHub joins the lines of a
# paragraph with a space, which between two Chinese characters shows as a gap that does not
# belong there.
check_zh_paragraphs() {
    local doc folder line last text wrapped
    for doc in "${translations[@]}"; do
        folder=$(markdown "$doc")
        wrapped=0
        while IFS=$'\t' read -r line last text; do
            ((last > line)) || continue
            printf '%s:%d: continues the line above; write the paragraph on one line\n' "$doc" \
                "$((line + 1))" >&2
            wrapped=$((wrapped + 1))
        done <"$folder/paragraphs"
        ((wrapped == 0)) || exit 1
        echo "$doc: every paragraph and list item is on one line"
    done
}

# The samples of the program's output that the docs show, each recomputed here from the real
# bytes. A sample is the code block that follows a comment naming what it shows:
#   <!-- sample: output -->        the lines as a console in code page 936 shows them
#   <!-- sample: cp437 -->         the same bytes on a console in code page 437 (English Windows)
#   <!-- sample: utf8-as-gbk -->   the first line written as UTF-8, shown by a console in code
#                                  page 936, which shows a byte that makes no GBK character with
#                                  the byte after it as "?" (the other lines hold pairs that GBK
#                                  leaves unassigned)
# Each sample stands in some doc, and a translation shows the same samples as its original.
check_samples() {
    local doc sample shown expected samples original
    local -A seen
    for doc in "${markdown_docs[@]}"; do
        fail_prefix="$script: samples: $doc"
        samples=$(sample_names "$doc")
        if [[ $doc == *.zh-CN.md ]]; then
            original=${doc%.zh-CN.md}.md
            [[ $samples == "$(sample_names "$original")" ]] ||
                fail "shows the samples '${samples//$'\n'/ }', but $original shows" \
                    "'$(sample_names "$original" | tr '\n' ' ')'"
        fi
        for sample in $samples; do
            shown=$(shown_sample "$doc" "$sample")
            [[ -n $shown ]] || fail "has no code block after its $sample sample's comment"
            case $sample in
            output | cp437 | utf8-as-gbk) ;;
            *) fail "names a sample $sample; the samples are output, cp437 and utf8-as-gbk" ;;
            esac
            expected=$(expected_sample "$sample")
            diff -u --label "the $sample sample, recomputed" --label "$doc" <(echo "$expected") \
                <(echo "$shown") >&2 || fail "its $sample sample is not what the bytes show"
            seen[$sample]=1
            echo "$doc: its $sample sample is what the bytes show"
        done
    done
    fail_prefix="$script: samples"
    for sample in output cp437 utf8-as-gbk; do
        [[ -n ${seen[$sample]-} ]] || fail "no doc shows the $sample sample"
    done
}
# sample_names DOC: the samples DOC shows, one a line, in their order.
sample_names() {
    local folder line next text comment='^<!-- sample: ([^ ]*) -->$'
    folder=$(markdown "$1")
    while IFS=$'\t' read -r line next text; do
        if [[ $text =~ $comment ]]; then echo "${BASH_REMATCH[1]}"; fi
    done <"$folder/html"
}
# GBK bytes made readable: each pair of a lead byte (81 to FE) and a trail byte (40 to FE, but
# 7F) is one character, each byte below 80 one, and any other byte shows as "?".
gbk_as_a_console_shows_it() {
    od -An -v -tx1 | awk '
        { for (i = 1; i <= NF; i++) bytes[n++] = $i }
        END {
            for (i = 0; i < n; i++) {
                lead = bytes[i]
                trail = (i + 1 < n) ? bytes[i + 1] : ""
                if (lead < "80") { printf "\\x%s", lead }
                else if (lead >= "81" && lead <= "fe" && trail >= "40" && trail <= "fe" && trail != "7f") {
                    printf "\\x%s\\x%s", lead, trail
                    i++
                } else { printf "?" }
            }
            print ""
        }' | {
        read -r escaped
        # shellcheck disable=SC2059
        printf "$escaped"
    } | iconv -f GBK -t UTF-8
}
expected_sample() {
    case $1 in
    output) expected_output | iconv -f GBK -t UTF-8 ;;
    cp437) expected_output | iconv -f CP437 -t UTF-8 ;;
    utf8-as-gbk) expected_output | sed -n 1p | iconv -f GBK -t UTF-8 | gbk_as_a_console_shows_it ;;
    esac
}
# shown_sample DOC SAMPLE: the code block just after the comment that names the sample.
shown_sample() {
    local folder line next text
    folder=$(markdown "$1")
    while IFS=$'\t' read -r line next text; do
        if [[ $text == "<!-- sample: $2 -->" ]] && ((next)); then cat "$folder/block.$next"; fi
    done <"$folder/html"
}

# Each README's recipe for a new message: the one line of its code blocks that turns a message in
# quotes into the escapes src/person.cpp writes. Run on each of the program's own messages in
# place of the README's example, it must print a string literal that stands, as it is, in
# src/person.cpp; so the recipe and the code cannot drift apart. On the example itself, it must
# print what the README shows.
check_escape_recipe() {
    local readme recipes recipe pipeline count behaviour message literal example
    for readme in "${readmes[@]}"; do
        mapfile -t recipes < <(code_lines "$readme" | grep -F "$escape_recipe_marker")
        ((${#recipes[@]} == 1)) ||
            fail "$readme has ${#recipes[@]} recipe lines in its code blocks, expected 1"
        recipe=${recipes[0]}
        [[ $recipe =~ ^echo\ \"[^\"]+\"\ \| ]] ||
            fail "the recipe does not start with echo \"MESSAGE\" |: $recipe"
        pipeline=${recipe#echo \"*\" |}
        count=0
        while read -r behaviour message; do
            literal=$(echo "$message" | bash -c "$pipeline") ||
                fail "the recipe failed on the $behaviour message"
            grep -qF "$literal" src/person.cpp ||
                fail "for the $behaviour message the recipe prints $literal, which src/person.cpp does not hold"
            count=$((count + 1))
        done <tests/messages.txt
        # And on the README's own example, whose escapes the README shows in the definition it
        # walks through.
        example=${recipe#echo \"}
        example=${example%%\"*}
        literal=$(echo "$example" | bash -c "$pipeline") || fail "the recipe failed on its example"
        grep -qF "std::cout << $literal;" "$readme" ||
            fail "for its example the recipe prints $literal, which $readme does not show written out"
        echo "the recipe in $readme gives each of the $count messages as src/person.cpp writes it"
    done
}

# The docs name the version the project has. The release archives take their names,
# person-VERSION-..., from the version of the project() line in CMakeLists.txt; every
# person-VERSION the docs hold (any version after "person-") must be that one. The docs must hold
# at least one, so that the check cannot pass on docs it no longer finds a version in.
check_version() {
    local project_line version named place named_version wrong=0
    # The checked tree's own CMakeLists.txt, which project_version reads under $root.
    version=$(root=$tree project_version)
    project_line=$(grep -n '^project(.*VERSION' CMakeLists.txt | cut -d: -f1)
    # FILE:LINE:person-VERSION for each one the docs hold; the manual page may write the hyphen
    # as troff's \-.
    mapfile -t named < <(grep -onE 'person(\\)?-v?[0-9]+(\.[0-9]+)*' "${docs[@]}" doc/person.1)
    ((${#named[@]})) || fail "no person-VERSION in ${docs[*]} doc/person.1"
    for place in "${named[@]}"; do
        named_version=${place##*-}
        if [[ $named_version != "$version" ]]; then
            printf '%s: %s: %s, but CMakeLists.txt:%s gives the project version %s\n' \
                "$script" "${place%:*}" "${place##*:}" "$project_line" "$version" >&2
            wrong=$((wrong + 1))
        fi
    done
    ((wrong == 0)) || exit 1
    echo "the docs name person-$version in ${#named[@]} places, the version of CMakeLists.txt:$project_line"
}

# The docs name the GoogleTest release that tests/CMakeLists.txt downloads, its version's one home:
# every googletest-VERSION they hold (its archive, or the folder it unpacks into) is that one. The
# address's two versions, its tag and its archive's name, must agree, and the docs must name it.
# A plant of tests/plants.txt that finds a line naming another release is named too: a line of the
# docs that names it, which a bump changes, would leave the plant finding nothing only once the
# docs follow, a run later.
check_googletest_version() {
    local address version named place found name wrong=0
    address=$(grep -oE 'https://github\.com/google/googletest/releases/download/[^ ]+' tests/CMakeLists.txt)
    [[ $address =~ /download/v([0-9.]+)/googletest-([0-9.]+)\.tar\.gz$ ]] ||
        fail "tests/CMakeLists.txt downloads GoogleTest from $address, not .../download/vVERSION/googletest-VERSION.tar.gz"
    [[ ${BASH_REMATCH[1]} == "${BASH_REMATCH[2]}" ]] ||
        fail "tests/CMakeLists.txt downloads googletest-${BASH_REMATCH[2]} from the release v${BASH_REMATCH[1]}"
    version=${BASH_REMATCH[1]}
    mapfile -t named < <(grep -onE 'googletest-[0-9]+(\.[0-9]+)*' "${docs[@]}" doc/person.1)
    ((${#named[@]})) || fail "no googletest-VERSION in ${docs[*]} doc/person.1"
    for place in "${named[@]}"; do
        [[ ${place##*-} == "$version" ]] && continue
        printf '%s: %s: %s, but tests/CMakeLists.txt downloads googletest-%s\n' \
            "$fail_prefix" "${place%:*}" "${place##*:}" "$version" >&2
        wrong=$((wrong + 1))
    done
    read_records tests/plants.txt "$work/plants" expect
    for found in "$work/plants"/*.find; do
        [[ $(<"$found") =~ googletest-[0-9]+(\.[0-9]+)* && ${BASH_REMATCH[0]} != "googletest-$version" ]] ||
            continue
        name=${found##*/}
        name=${name%.find}
        # NAME.NUMBER.find, the text the NUMBERth edit of NAME.edits finds in its file.
        place=$(awk -F '\t' -v number="${name##*.}" '$1 == number { print $3 }' "$work/plants/${name%.*}.edits")
        printf '%s: tests/plants.txt: the plant %s finds %s in %s, but tests/CMakeLists.txt downloads' \
            "$fail_prefix" "${name%.*}" "${BASH_REMATCH[0]}" "$place" >&2
        printf ' googletest-%s: make it again from the tree, once that names it\n' "$version" >&2
        wrong=$((wrong + 1))
    done
    ((wrong == 0)) || exit 1
    echo "the docs name googletest-$version in ${#named[@]} places, the release tests/CMakeLists.txt downloads"
}

# release/docs.txt, the one list of the docs, names every doc at the top of the tree and nothing
# else, so that a new doc cannot miss the release or the checks of the docs.
check_list() {
    local listed tracked
    listed=$(printf '%s\n' "${docs[@]}" | LC_ALL=C sort)
    tracked=$(git ls-files -- '*.md' LICENSE | grep -v / | LC_ALL=C sort)
    [[ $listed == "$tracked" ]] || {
        diff -u --label release/docs.txt --label "the docs at the top of the tree" \
            <(printf '%s\n' "$listed") <(printf '%s\n' "$tracked") >&2 || true
        fail "release/docs.txt does not list exactly the docs at the top of the tree"
    }
    echo "release/docs.txt lists the $(wc -l <<<"$listed") docs at the top of the tree"
}

# The manual page renders without a warning, on a UTF-8 terminal and on an ASCII one.
check_manpage() {
    local locale warnings
    for locale in C.UTF-8 C; do
        warnings=$(LC_ALL=$locale man --warnings -l doc/person.1 2>&1 >/dev/null)
        [[ -z $warnings ]] || fail "doc/person.1 under LC_ALL=$locale: $warnings"
    done
    echo "doc/person.1 renders without a warning under C.UTF-8 and C"
}

# The manual page shows the program's lines as they are, as the samples of the other docs do: on
# a UTF-8 terminal, the lines that start with Chinese, less the English each has in brackets after
# two spaces, are the program's lines from tests/messages.txt, in their order.
check_manpage_lines() {
    local rendered shown expected
    rendered=$(MANWIDTH=200 LC_ALL=C.UTF-8 man --local-file doc/person.1 2>/dev/null)
    shown=$(LC_ALL=C.UTF-8 sed -nE 's/^ *([^ -~][^(]*[^ ]) {2,}\(.*\)$/\1/p; t; s/^ *([^ -~].*[^ ])$/\1/p' <<<"$rendered")
    expected=$(expected_output | iconv -f GBK -t UTF-8)
    diff -u --label "the program's lines, from tests/messages.txt" --label "doc/person.1, as man shows it" \
        <(echo "$expected") <(echo "$shown") >&2 ||
        fail "doc/person.1 does not show the program's lines as they are"
    echo "doc/person.1 shows the program's $(wc -l <<<"$expected") lines as they are"
}

# Which Windows a build runs on depends on its toolchain, which BUILDING.md's table gives for each
# Debian: the manual page's notes point to that table, by its heading, and say nothing of their
# own of a thread model, which would hold for one toolchain and not for another.
check_manpage_windows() {
    local notes heading="Which Windows each build runs on" quoted
    quoted='“'$heading'”'
    notes=$(MANWIDTH=200 LC_ALL=C.UTF-8 man --local-file doc/person.1 2>/dev/null |
        awk '/^[A-Z]/ { inside = ($0 == "NOTES"); next } inside' | tr -s ' \n' '  ')
    grep -qx "## $heading" BUILDING.md || fail "BUILDING.md has no heading '## $heading'"
    [[ $notes == *"$quoted"* ]] ||
        fail "doc/person.1's NOTES do not point to BUILDING.md's table, $quoted"
    ! grep -qiE 'thread model[^.]*(XP|Vista|Windows [0-9])|(XP|Vista|Windows [0-9])[^.]*thread model' <<<"$notes" ||
        fail "doc/person.1's NOTES give a thread model's Windows, which depends on the toolchain:" \
            "leave it to BUILDING.md's table, $quoted"
    echo "doc/person.1's NOTES leave which Windows a build needs to BUILDING.md's table"
}

# The docs that list what the zip holds name its docs as they ship, NAME.txt for each of
# release/docs.txt, and no other .txt file: the zip's entry, a paragraph or list item that
# starts with person-VERSION-win32.zip, or in a code block, the line that does and the lines
# below it that continue it, indented further.
check_zip_docs() {
    local shipped doc listed found=0
    shipped=$(printf '%s\n' "${docs[@]}" | sed 's/\.md$//; s/$/.txt/' | LC_ALL=C sort)
    for doc in "${markdown_docs[@]}"; do
        listed=$(zip_entry "$doc" | LC_ALL=C grep -oE '[A-Za-z0-9_.-]+\.txt' | LC_ALL=C sort -u || true)
        [[ -n $listed ]] || continue
        found=$((found + 1))
        [[ $listed == "$shipped" ]] || {
            diff -u --label "the docs the zip ships" --label "$doc" <(echo "$shipped") \
                <(echo "$listed") >&2 || true
            fail "$doc does not name the zip's docs as release/docs.txt makes them"
        }
    done
    ((found)) || fail "no doc lists the .txt files of person-VERSION-win32.zip"
    echo "the $found docs that list the zip's files name its $(wc -l <<<"$shipped") docs as they ship"
}
# shellcheck disable=SC2016 # Markdown's backquotes, around code
zip_entry() {
    local folder line last text number entry start='^`?person-[0-9.]+-win32\.zip`?'
    folder=$(markdown "$1")
    while IFS=$'\t' read -r line last text; do
        if [[ $text =~ $start ]]; then printf '%s\n' "$text"; fi
    done <"$folder/paragraphs"
    while IFS=$'\t' read -r number _; do
        entry=0
        while IFS= read -r text; do
            if [[ $text =~ $start ]]; then entry=1; elif [[ $text != ' '* ]]; then entry=0; fi
            if ((entry)); then printf '%s\n' "$text"; fi
        done <"$folder/block.$number"
    done <"$folder/blocks"
}

# Where a learner picks a preset in Visual Studio, the docs name it by what Visual Studio shows:
# its displayName. A doc writes that label in quotes, then the preset's name in code in brackets:
# "On Windows: ..." (`msvc-dev`), or in Chinese “On Windows: ...”（`msvc-dev`）. Each such pair must
# be a configure preset that Visual Studio lists on Windows, with the displayName
# CMakePresets.json gives it now. A paragraph or list item that names the configure preset box
# ("configure preset", 配置预设) may name a preset only so. The docs must hold at least one pair,
# so that the check cannot pass on docs that lost them all.
# shellcheck disable=SC2016 # the backquotes are Markdown's, around code
check_vs_presets() {
    # grep and sed read the Chinese quotes and brackets as characters, not bytes.
    export LC_ALL=C.UTF-8

    # Visual Studio lists a preset where its condition holds on Windows; the presets are the
    # checked tree's, which presets_on_windows reads under $root.
    root=$tree presets_on_windows "$work/windows"
    declare -A windows_label any_label
    while IFS=$'\t' read -r type name label; do
        [[ $type == configure ]] || continue
        windows_label[$name]=$label
        any_label[$name]=$label
    done < <(list_presets "$work/windows")
    while IFS=$'\t' read -r type name label; do
        if [[ $type == configure ]]; then any_label[$name]=$label; fi
    done < <(list_presets "$tree")
    ((${#windows_label[@]})) || fail "cmake lists no configure preset on Windows"

    # Each paragraph (a list item's too), its lines joined, as "DOC:LINE<tab>TEXT".
    for doc in "${markdown_docs[@]}"; do
        folder=$(markdown "$doc")
        while IFS=$'\t' read -r line last text; do
            printf '%s:%s\t%s\n' "$doc" "$line" "$text"
        done <"$folder/paragraphs"
    done >"$work/units"

    pair='("[^"]+"|“[^”]+”) ?[(（]`[^`]+`[)）]'
    mapfile -t places < <(cut -f1 "$work/units")
    wrong=0 pairs=0
    while IFS=: read -r unit text; do
        place=${places[unit - 1]}
        name=$(sed -E 's/.*`([^`]+)`[)）]$/\1/' <<<"$text")
        label=$(sed -E 's/^["“](.*)["”] ?[(（]`[^`]+`[)）]$/\1/' <<<"$text")
        pairs=$((pairs + 1))
        if [[ -z ${windows_label[$name]+set} ]]; then
            printf '%s: %s: Visual Studio on Windows lists no configure preset %s\n' \
                "$fail_prefix" "$place" "$name" >&2
            wrong=$((wrong + 1))
        elif [[ $label != "${windows_label[$name]}" ]]; then
            printf '%s: %s: "%s" (`%s`), but Visual Studio shows %s as "%s", its displayName in CMakePresets.json\n' \
                "$fail_prefix" "$place" "$label" "$name" "$name" "${windows_label[$name]}" >&2
            wrong=$((wrong + 1))
        fi
    done < <(grep -noE "$pair" "$work/units")
    ((pairs)) || fail "the docs name no preset as Visual Studio shows it, \"DISPLAYNAME\" (\`NAME\`)"

    # Where the configure preset box is named, what is left once the pairs are taken out must name
    # no preset in code.
    while IFS=$'\t' read -r place text; do
        rest=$(sed -E "s/$pair//g" <<<"$text")
        for name in "${!any_label[@]}"; do
            [[ $rest == *"\`$name\`"* ]] || continue
            printf '%s: %s: names the preset `%s` by its name where a learner picks it in Visual Studio, which shows "%s": write "%s" (`%s`)\n' \
                "$fail_prefix" "$place" "$name" "${any_label[$name]}" "${any_label[$name]}" "$name" >&2
            wrong=$((wrong + 1))
        done
    done < <(grep -iE $'\t.*(configure preset|配置预设)' "$work/units")
    ((wrong == 0)) || exit 1
    echo "the docs name $pairs presets as Visual Studio shows them, by their displayName"
}

# Every link to a heading, (#ANCHOR) to one of the doc itself or (OTHER.md#ANCHOR) to one of
# another doc, leads to a heading of that doc, as GitHub makes the anchors. The release's check
# follows a link to its file only.
check_anchors() {
    local doc line target file anchor count=0 wrong=0
    local -A anchors=()
    for doc in "${markdown_docs[@]}"; do
        while IFS=$'\t' read -r line target; do
            [[ $target == \#* || $target =~ ^[^:]*\.md# ]] || continue
            file=${target%%#*}
            anchor=${target#*#}
            [[ -n $file ]] || file=$doc
            count=$((count + 1))
            if [[ ! -f $file ]]; then
                printf '%s: %s:%s: links to %s, but there is no %s\n' "$script" "$doc" "$line" \
                    "$target" "$file" >&2
                wrong=$((wrong + 1))
                continue
            fi
            [[ -n ${anchors[$file]+set} ]] || anchors[$file]=$(cut -f4 "$(markdown "$file")/headings")
            if ! grep -qxF -- "$anchor" <<<"${anchors[$file]}"; then
                printf '%s: %s:%s: links to %s, but no heading of %s has the anchor %s; its anchors: %s\n' \
                    "$script" "$doc" "$line" "$target" "$file" "$anchor" \
                    "$(paste -sd ' ' <<<"${anchors[$file]}")" >&2
                wrong=$((wrong + 1))
            fi
        done <"$(markdown "$doc")/links"
    done
    ((wrong == 0)) || fail "$wrong of the docs' $count links to a heading lead to none, as above"
    ((count)) || fail "no doc has a link to a heading, so this shows nothing"
    echo "the docs' $count links to a heading each lead to one"
}

# The exit statuses the docs state are those the tests assert, read from the expect_status lines
# of tests/end_to_end.sh: the program's own, expect_status N, and a status the shell reports for a
# signal that ends it, expect_status $((128 + $(kill -l SIGNAL))). A doc states them in its
# section whose heading names them: "Exit status" or "退出状态" in a Markdown doc, EXIT STATUS in
# the manual page as man renders it. Each such section must give every one of the program's own,
# and no number that is none of them, but for the terms of a sum that explains one (128 + 13).
# Anywhere else too, such a sum must add up, for the signal its paragraph names, to one of them.
check_exit_statuses() {
    local own signals asserted for_signals doc stated translation original sections=0 wrong=0 with_section=()
    local folder number line depth anchor text
    own=$(grep -oE '\bexpect_status [0-9]+\b' tests/end_to_end.sh | grep -oE '[0-9]+$' | sort -u)
    [[ -n $own ]] || fail "tests/end_to_end.sh asserts no exit status with expect_status N"
    signals=$(grep -oE '\bexpect_status \$\(\(128 \+ \$\(kill -l [A-Z]+\)\)\)' tests/end_to_end.sh |
        grep -oE '[A-Z]+\)' | tr -d ')' | sort -u || true)
    asserted=$(
        echo "$own"
        for signal in $signals; do echo $((128 + $(kill -l "$signal"))); done
    )
    asserted=$(sort -u <<<"$asserted")
    for_signals=$(comm -13 <(echo "$own") <(echo "$asserted") | paste -sd ' ')
    for doc in "${markdown_docs[@]}" doc/person.1; do
        if [[ $doc == *.md ]]; then
            folder=$(markdown "$doc")
            while IFS=$'\t' read -r number line depth anchor text; do
                if [[ ${text,,} == *"exit status"* || $text == *退出状态* ]]; then
                    cat "$folder/section.$number"
                fi
            done <"$folder/headings"
        else
            MANWIDTH=200 LC_ALL=C.UTF-8 man --local-file "$doc" 2>/dev/null |
                awk '/^[A-Z]/ { inside = ($0 == "EXIT STATUS"); next } inside'
        fi >"$work/section"
        [[ -s $work/section ]] || continue
        sections=$((sections + 1))
        with_section+=("$doc")
        # Numbers on their own: not in a word such as x86 or C4996, nor in one such as 1.0.
        stated=$(LC_ALL=C sed -E 's/[0-9]+ *\+ *[0-9]+//g' "$work/section" |
            LC_ALL=C grep -oP '(?<![A-Za-z0-9_.])[0-9]+(?![A-Za-z0-9_]|\.[0-9])' | sort -u || true)
        if [[ -n $(comm -23 <(echo "$own") <(echo "$stated")) ||
            -n $(comm -13 <(echo "$asserted") <(echo "$stated")) ]]; then
            printf '%s: %s: its section on the exit status states %s, but the tests assert %s%s\n' \
                "$script" "$doc" "$(paste -sd ' ' <<<"${stated:-nothing}")" \
                "$(paste -sd ' ' <<<"$own")" "${for_signals:+, and $for_signals for a signal}" >&2
            wrong=$((wrong + 1))
        fi
    done
    # Anywhere in a doc, a status worked out for a signal, N (128 + M), is a sum that adds up, for
    # the signal its paragraph names, and a status the tests assert.
    local sum status term named
    while IFS=$'\t' read -r doc line text; do
        while [[ $text =~ ([0-9]+)\ ?(\(|（)128\ \+\ ([0-9]+)(\)|）) ]]; do
            sum=${BASH_REMATCH[0]} status=${BASH_REMATCH[1]} term=${BASH_REMATCH[3]}
            text=${text/"$sum"/}
            named=$(grep -oE '\bSIG[A-Z]+\b' <<<"$text" | sort -u | paste -sd ' ' || true)
            if ((status != 128 + term)) || [[ $'\n'$asserted$'\n' != *$'\n'"$status"$'\n'* ]] ||
                [[ $named != *' '* && -n $named && $(kill -l "$named" 2>/dev/null) != "$term" ]]; then
                printf '%s: %s:%s: %s%s: the tests assert %s for a signal, each 128 and its number\n' \
                    "$script" "$doc" "$line" "$sum" "${named:+, for $named}" "${for_signals:-none}" >&2
                wrong=$((wrong + 1))
            fi
        done
    done < <(doc_paragraphs)
    ((wrong == 0)) ||
        fail "the exit statuses of $wrong docs are not those tests/end_to_end.sh asserts, as above"
    # A translation has the section where its original has it, so that neither goes unchecked.
    for translation in "${translations[@]}"; do
        original=${translation%.zh-CN.md}.md
        [[ " ${with_section[*]} " == *" $translation "* ]] &&
            [[ " ${with_section[*]} " == *" $original "* ]] && continue
        [[ " ${with_section[*]} " != *" $translation "* ]] &&
            [[ " ${with_section[*]} " != *" $original "* ]] && continue
        fail "of $original and $translation, one has a section on the exit status and the other" \
            "none: its heading must name it, \"Exit status\" or \"退出状态\""
    done
    ((sections > 1)) ||
        fail "$sections docs have a section on the exit status, expected the manual page's and more"
    echo "the $sections docs' sections on the exit status state $(paste -sd ' ' <<<"$own")," \
        "as the tests assert, and every status they work out for a signal is one the tests assert"
}

# The hosted workflow's facts, its triggers, permissions, jobs and the runner and container of
# each, its matrix expanded, stand once in the docs: in the list item of BUILDING.md that starts
# with the code span `.github/workflows/ci.yml`, and in its translation's, each holding them as
# code spans in the workflow's own order, and no other. A paragraph that says which Debian
# `.ci/run` runs on names the Debians of the workflow's containers, where the hosted CI runs it.
check_workflow_facts() {
    local tools expected debians stated doc folder line last text spans found wrong=0
    [[ -f .github/workflows/ci.yml ]] || fail "there is no .github/workflows/ci.yml"
    tools=$(node_tools)
    cp .github/workflows/ci.yml "$work/ci.yml"
    # shellcheck disable=SC2016 # JavaScript's template strings
    expected=$(cd "$tools" && node --input-type=module -e '
        import { readFileSync } from "node:fs";
        import { parse } from "yaml";
        const workflow = parse(readFileSync(process.argv[1], "utf8"));
        const facts = [".github/workflows/ci.yml"];
        const on = workflow.on;
        const events = typeof on === "string" ? { [on]: null } : Array.isArray(on) ? Object.fromEntries(on.map((e) => [e, null])) : on ?? {};
        for (const [event, filters] of Object.entries(events)) {
            facts.push(event);
            for (const patterns of Object.values(filters ?? {})) facts.push(...[].concat(patterns));
        }
        const permissions = (given) => Object.entries(given ?? {}).map(([scope, level]) => `${scope}: ${level}`);
        facts.push(...permissions(workflow.permissions));
        for (const [id, job] of Object.entries(workflow.jobs ?? {})) {
            facts.push(id, ...[].concat(job["runs-on"]));
            const image = typeof job.container === "string" ? job.container : job.container?.image;
            const axis = image?.match(/\$\{\{\s*matrix\.(\w+)\s*\}\}/);
            if (axis) for (const value of job.strategy?.matrix?.[axis[1]] ?? []) facts.push(image.replace(axis[0], value));
            else if (image) facts.push(image);
            facts.push(...permissions(job.permissions));
        }
        console.log(facts.join("\n"));' "$work/ci.yml") || fail "could not read .github/workflows/ci.yml"
    debians=$(grep -oP '^debian:\K[0-9]+$' <<<"$expected" | sort -un | paste -sd ' ' || true)
    for doc in "${markdown_docs[@]}"; do
        folder=$(markdown "$doc")
        found=0
        while IFS=$'\t' read -r line last text; do
            # shellcheck disable=SC2016 # Markdown's backquotes
            if [[ $text == *'`.ci/run`'* && $text =~ Debian\ ([0-9]+((,\ |\ and\ |\ or\ |\ 和\ )[0-9]+)*) ]]; then
                stated=$(grep -oE '[0-9]+' <<<"${BASH_REMATCH[1]}" | sort -un | paste -sd ' ')
                if [[ $stated != "$debians" ]]; then
                    printf '%s: %s:%s: says .ci/run runs on Debian %s, but the workflow runs it in debian:%s: mend the one that is wrong\n' \
                        "$fail_prefix" "$doc" "$line" "${stated// / and }" "${debians// / and debian:}" >&2
                    wrong=$((wrong + 1))
                fi
            fi
            # shellcheck disable=SC2016 # Markdown's backquotes
            [[ $text == '`.github/workflows/ci.yml`'* ]] || continue
            found=$((found + 1))
            spans=$(awk -F '\t' -v from="$line" -v to="$last" '$2 >= from && $2 <= to && $3 == "code" { print $4 }' "$folder/inline")
            if [[ $spans == "$expected" ]]; then
                echo "$doc:$line: states the workflow's $(wc -l <<<"$expected") facts as it has them"
                continue
            fi
            wrong=$((wrong + 1))
            printf '%s: %s:%s: the workflow'\''s facts differ from .github/workflows/ci.yml (- as the workflow has them, + as the doc states them):\n' \
                "$fail_prefix" "$doc" "$line" >&2
            { diff <(echo "$expected") <(echo "$spans") || true; } | sed -n 's/^< /  - /p; s/^> /  + /p' >&2
        done <"$folder/paragraphs"
        if [[ $doc == BUILDING*.md ]] && ((found != 1)); then
            # shellcheck disable=SC2016 # Markdown's backquotes
            printf '%s: %s has %d list items that start with `.github/workflows/ci.yml`, expected 1\n' \
                "$fail_prefix" "$doc" "$found" >&2
            wrong=$((wrong + 1))
        fi
    done
    ((wrong == 0)) || fail "$wrong docs state the hosted workflow otherwise than it is: mend the one that is wrong"
}

# A sentence that says a file of the tree holds, defines or declares a name, "`src/main.cpp` holds
# `main`", is held to that file: a line of it, not a comment, that starts with the name's class or
# struct, or that names it before a bracket, as a definition or a declaration does.
check_holders() {
    local doc line text file name count=0 wrong=0
    while IFS=$'\t' read -r doc line text; do
        while [[ $text =~ \`([^\`]+)\`\ (holds|defines|declares)(\ the\ class|\ the\ function)?\ \`([A-Za-z_][A-Za-z0-9_]*)\` ]]; do
            text=${text/"${BASH_REMATCH[0]}"/}
            file=${BASH_REMATCH[1]//\\//} name=${BASH_REMATCH[4]}
            [[ -f $file ]] || continue
            count=$((count + 1))
            grep -qE "^(class|struct)[[:space:]]+$name\b|^[^/[:space:]][^/]*\b${name}[[:space:]]*\(" "$file" && continue
            printf '%s: %s:%s: it says %s holds %s, which %s neither defines nor declares\n' \
                "$fail_prefix" "$doc" "$line" "$file" "$name" "$file" >&2
            wrong=$((wrong + 1))
        done
    done < <(doc_paragraphs)
    ((wrong == 0)) || fail "$wrong sentences name a file for what it does not hold, as above"
    echo "the $count sentences that say a file holds a name are right"
}

mapfile -t all_checks < <(declare -F | sed -n 's/^declare -f check_//p')

# run_checks CHECK...: those checks, or every one, on the tree open_tree opened; fails naming those
# that failed.
run_checks() {
    (($#)) || set -- "${all_checks[@]}"
    local check status failed=()
    for check in "$@"; do
        declare -F "check_$check" >/dev/null || fail "no check $check; there are: ${all_checks[*]}"
        # Each in a shell of its own, so that one that fails leaves the others to run. errexit
        # holds in the subshell only outside a condition, hence no if.
        set +e
        (
            set -e
            fail_prefix="$script: $check"
            # shellcheck disable=SC2030 # the check's own folder, in its shell
            work=$work/$check
            mkdir "$work"
            "check_$check"
        ) | sed "s/^/$check: /"
        status=${PIPESTATUS[0]}
        set -e
        ((status == 0)) || failed+=("$check")
    done
    ((${#failed[@]} == 0)) || fail "these checks of the docs failed: ${failed[*]}"
}

# --each LIST: each line of LIST is "TREE<tab>CHECK<tab>LOG<tab>STATUS", a check to run on TREE, as
# --in TREE CHECK runs it, what it says to go into LOG and its exit status into STATUS: the
# examples' runs, in one shell, each in a copy of it of its own.
if [[ ${1-} == --each ]]; then
    while IFS=$'\t' read -r each_tree each_check each_log each_status; do
        # Started, then waited for, so that errexit holds in it, as outside a condition.
        (
            # shellcheck disable=SC2031 # a folder of its own in this run's, for its checks'
            work=$(mktemp -d -p "$work")
            open_tree "$each_tree"
            run_checks "$each_check"
        ) >"$each_log" 2>&1 </dev/null &
        each=0
        wait "$!" || each=$?
        echo "$each" >"$each_status"
    done <"$2"
    exit 0
fi
if [[ ${1-} == --in ]]; then
    (($# >= 2)) || fail "usage: checks/docs.sh --in TREE [CHECK...]"
    open_tree "$2"
    shift 2
else
    open_tree "$root"
fi
run_checks "$@"
