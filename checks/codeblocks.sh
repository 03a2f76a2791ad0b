#!/usr/bin/env bash
# Builds the program as Code::Blocks does from person.cbp, each of its targets in a fresh copy of
# the tree, with Code::Blocks itself in batch mode on a virtual display, and runs what each made
# through every end-to-end case. First with the system's g++, natively; then, with each MinGW-w64
# g++ that .ci/packages names set as Code::Blocks' GNU GCC Compiler, the Windows program, under
# Wine, once it is seen to import no DLL that a bare Windows lacks. Before any build, the project
# must have two targets, Debug and Release, each a console program. A build fails that
# Code::Blocks ends with an error or a warning, or that has not ended within a minute: a dialog
# then waits for an answer that no one gives.
#
# usage: checks/codeblocks.sh
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

project=person.cbp
# A batch build takes a second or two; a dialog would hold it for ever.
build_limit=60

need codeblocks xvfb-run xauth
find_mingw_compilers

[[ -f $root/$project ]] || fail "$project is not there"
# Its targets, Debug and Release, each a console program (type 1): Code::Blocks runs those alone
# in its console runner, which keeps the window open after the program ends, and a GUI program
# (type 0) has no console on Windows to write its lines to.
targets=$(awk '/<Target title="/ { target = $0; sub(/.*<Target title="/, "", target); sub(/".*/, "", target) }
    target != "" && /<Option type="/ { type = $0; sub(/.*<Option type="/, "", type); sub(/".*/, "", type)
        print target " type " type }
    /<\/Target>/ { target = "" }' "$root/$project")
[[ $targets == $'Debug type 1\nRelease type 1' ]] || fail "$project has the targets" \
    "${targets//$'\n'/; }, expected Debug type 1; Release type 1: a console program (type 1) each"

# Code::Blocks reads the compilers it knows from its own code and from the compiler_*.xml files
# in its data folder. On Linux it registers these built-in ones (CompilerGCC::DoRegisterCompilers
# in its compiler plugin), and the XML ones whose platform attribute allows Linux.
builtin_compilers=(gcc icc gdc gfortran g95 arm-elf-gcc)
codeblocks_data=$(dirname "$(dirname "$(command -v codeblocks)")")/share/codeblocks
mapfile -t xml_compilers < <(for file in "$codeblocks_data"/compilers/compiler_*.xml; do
    tr '\r\n' '  ' <"$file" | grep -o '<CodeBlocks_compiler [^>]*>' | sed -n 's/.* id="\([^"]*\)".*/\1/p'
done)
some "compiler_*.xml with an id in $codeblocks_data/compilers" "${xml_compilers[@]}"

# setting INDENT KEY VALUE: a string setting of a Code::Blocks profile, as Code::Blocks writes one.
setting() {
    printf '%s<%s>\n%s\t<str>\n%s\t\t<![CDATA[%s]]>\n%s\t</str>\n%s</%s>\n' \
        "$1" "$2" "$1" "$1" "$3" "$1" "$1" "$2"
}

# write_profile FOLDER CC CXX: a profile of Code::Blocks in FOLDER, its default.conf, as if its
# first start were over. On a first start it opens a dialog that detects the compilers, and it
# opens it whenever one of them has no master path (CompilerFactory::LoadSettings), so each gets
# one: its GNU GCC Compiler, the one person.cbp names, the folder above the bin/ that holds CC
# and CXX, which it is given as its compilers, and the others /usr. The settings' version is the
# one this Code::Blocks writes, or it asks whether to update each compiler's settings
# (Compiler::LoadSettings). The settings name each compiler by its ID less any hyphen, as
# ConfigManager keeps it, and Compiler::LoadSettings reads it so.
write_profile() {
    local folder=$1 cc=$2 cxx=$3 master id
    master=$(dirname "$(dirname "$(command -v "$cxx")")")
    [[ -x $master/bin/$cc ]] || fail "Code::Blocks looks for its compilers in one folder: $cc is not in $master/bin beside $cxx"
    mkdir -p "$folder"
    {
        printf '<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>\n'
        printf '<CodeBlocksConfig version="1">\n\t<compiler>\n'
        setting $'\t\t' SETTINGS_VERSION 0.0.3
        printf '\t\t<sets>\n'
        for id in "${builtin_compilers[@]}" "${xml_compilers[@]}"; do
            printf '\t\t\t<%s>\n' "${id//-/}"
            setting $'\t\t\t\t' NAME "$id"
            if [[ $id == gcc ]]; then
                setting $'\t\t\t\t' MASTER_PATH "$master"
                setting $'\t\t\t\t' C_COMPILER "$cc"
                setting $'\t\t\t\t' CPP_COMPILER "$cxx"
                setting $'\t\t\t\t' LINKER "$cxx"
            else
                setting $'\t\t\t\t' MASTER_PATH /usr
            fi
            printf '\t\t\t</%s>\n' "${id//-/}"
        done
        printf '\t\t</sets>\n\t</compiler>\n</CodeBlocksConfig>\n'
    } >"$folder/default.conf"
}

# build CC CXX TARGET: builds TARGET of the project with Code::Blocks, its GNU GCC Compiler being
# CC and CXX, in a new copy of the tree, $tree, with a new profile, and fails unless Code::Blocks
# ends without an error or a warning. Its log is $work/NAME-TARGET.log.
build() {
    local cc=$1 cxx=$2 target=$3 name status=0
    name=$(basename "$cxx")-$target
    tree=$work/$name/tree
    need "$cc" "$cxx"
    copy_tree "$tree"
    write_profile "$work/$name/profile" "$cc" "$cxx"
    echo "$ codeblocks --build $project --target=$target (GNU GCC Compiler: $cxx)"
    # Without --multiple-instance, a second Code::Blocks of the same user, such as a plant's beside
    # this step, finds the first's lock in /tmp and waits for it for ever.
    (cd "$tree" && HOME=$work/$name/home timeout -k 10 "$build_limit" xvfb-run -a \
        codeblocks --no-splash-screen --user-data-dir="$work/$name/profile" --no-ipc --multiple-instance \
        --build "$project" --target="$target") </dev/null >"$work/$name.log" 2>&1 || status=$?
    # Its build log, less the lines of its dependency scanner.
    sed -n '/^-------------- Build:/,$p' "$work/$name.log" | grep -v -e '^CWD for depslib' -e '^Scanned ' || true
    ((status != 124)) || fail "Code::Blocks did not end within $build_limit s building $target" \
        "with $cxx: a dialog is waiting for an answer, such as the compilers' auto-detection" \
        "of a first start, which the profile's default.conf no longer passes (write_profile)"
    ((status == 0)) || fail "Code::Blocks failed to build $target with $cxx (exit status" \
        "$status), as above; its whole output: $work/$name.log"
    # It exits with 0 from a batch build that its compiler failed: its count of errors tells.
    grep -qx '0 error(s), 0 warning(s) (.*)' "$work/$name.log" ||
        fail "Code::Blocks built $target with $cxx, but not without errors and warnings, as above"
}

for target in Debug Release; do
    build gcc g++ "$target"
    program=$tree/bin/$target/person
    [[ -f $program ]] || fail "Code::Blocks built no bin/$target/person from $project"
    bash "$root/tests/end_to_end.sh" --all "$program"
    echo "codeblocks: $target, built by Code::Blocks with g++, passes every end-to-end case"
done

for compiler in "${mingw_compilers[@]}"; do
    for target in Debug Release; do
        build "${compiler/g++/gcc}" "$compiler" "$target"
        # On Linux Code::Blocks names the program with no extension, as it would on Windows with
        # .exe, and MinGW's linker adds .exe to a name that has none.
        program=$tree/bin/$target/person.exe
        [[ -f $program ]] || fail "Code::Blocks built no bin/$target/person.exe from $project with $compiler"
        windows_end_to_end "$compiler" "the <Linker> element of $project" "$program"
        echo "codeblocks: $target, built by Code::Blocks with $compiler, passes every end-to-end case under Wine"
    done
done
