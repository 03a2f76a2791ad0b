#!/usr/bin/env bash
# Checks person.dev, the project that Dev-C++ 5.11 and Red Panda C++ open, as they read it, then
# builds the program as their makefiles do and runs it under Wine.
#
# Both read it as an INI file, its section names and keys in any case, a line that starts with ;
# a comment: Dev-C++ through Delphi's TMemIniFile, Red Panda C++ through SimpleIni. It may hold
# only the keys below, which both read alike, so that the build here is the one the IDEs make:
#   [Project]  Name; Type, 1 for a console program; Ver, 3 or more (below 3 Red Panda C++ asks
#              to update it); IsCpp=1, every unit compiled as C++; CppCompiler and Linker, the
#              options, which both split at _@@_ and then at blanks, as make's shell does; Encoding;
#              UnitCount, the number of its [UnitN] sections
#   [UnitN]    FileName, a path relative to person.dev, with /, which both read on Windows and
#              Red Panda C++ on Linux too
# That its units are the files of src/, checks/project_sources.sh checks, with the other builds'.
# Its options must hold -static and the warnings -Wall and -Wextra, each of them among
# CMakeLists.txt's. The IDEs compile each C++ unit by itself ("$(CPP) -c UNIT -o OBJECT
# $(CXXFLAGS)"), then link the objects in the units' order ("$(CPP) $(LINKOBJ) -o $(BIN)
# $(LIBS)"), the object beside its source and the program named for the project's file: so does
# this, in a fresh copy of the tree, and fails where the compiler warns. The program must import no DLL that a bare Windows
# lacks and pass every end-to-end case under Wine.
#
# usage: checks/dev_project.sh COMPILER
#   COMPILER  a MinGW-w64 g++, which stands in for the g++ of the IDE's compiler set
set -euo pipefail

compiler=${1-}
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

[[ -n $compiler ]] || fail "no compiler given"
fail_prefix=person.dev
project=$root/person.dev
[[ -f $project ]] || fail "there is no person.dev at the top of the tree"
# Dev-C++ 5.11 reads the file in the system's code page, and a byte-order mark would become part
# of the first line.
LC_ALL=C grep -q '[^[:print:][:space:]]' "$project" &&
    fail "it holds bytes other than printable ASCII, which Dev-C++ 5.11 reads in the system's" \
        "code page: write it in ASCII, with no byte-order mark"

# Each value by "SECTION.KEY", both in lower case, as the IDEs look them up, and each key as
# the file spells it.
declare -A value spelled
section=
number=0
while IFS= read -r line || [[ -n $line ]]; do
    number=$((number + 1))
    line=${line%$'\r'}
    # Both trim a line and the blanks around its =.
    line=${line#"${line%%[![:space:]]*}"}
    line=${line%"${line##*[![:space:]]}"}
    [[ -z $line || $line == \;* ]] && continue
    if [[ $line =~ ^\[([^]]+)\]$ ]]; then
        section=${BASH_REMATCH[1]}
        continue
    fi
    [[ $line =~ ^([A-Za-z0-9_]+)[[:space:]]*=[[:space:]]*(.*)$ ]] ||
        fail "line $number, '$line', is neither a [section], a KEY=VALUE nor a comment that" \
            "starts with ;, which is all that both IDEs read alike"
    [[ -n $section ]] || fail "line $number, '$line', stands before any [section]"
    key=${section,,}.${BASH_REMATCH[1],,}
    [[ -z ${value[$key]+set} ]] ||
        fail "line $number sets ${BASH_REMATCH[1]} in [$section] again, where the IDEs take" \
            "different ones of the two: keep one"
    value[$key]=${BASH_REMATCH[2]}
    spelled[$key]="[$section] ${BASH_REMATCH[1]}"
done <"$project"

[[ ${value[project.unitcount]-} =~ ^[0-9]+$ ]] ||
    fail "[Project] has no UnitCount, the number of its [UnitN] sections, that is a number"
unit_count=${value[project.unitcount]}
for key in "${!value[@]}"; do
    case $key in
    project.name | project.type | project.ver | project.iscpp | project.cppcompiler | \
        project.linker | project.encoding | project.unitcount) ;;
    unit*.filename)
        unit=${key%.filename}
        unit=${unit#unit}
        if [[ ! $unit =~ ^[1-9][0-9]*$ ]] || ((unit > unit_count)); then
            fail "it has a section [Unit$unit], but UnitCount is $unit_count: the IDEs read" \
                "[Unit1] to [Unit$unit_count] and no other; set UnitCount to the number of units"
        fi
        ;;
    *)
        fail "${spelled[$key]} is a key that this check does not build by, so it" \
            "would not build what the IDEs build: leave it out, or teach checks/dev_project.sh" \
            "how both IDEs read it"
        ;;
    esac
done

[[ ${value[project.type]-} == 1 ]] ||
    fail "[Project] Type is '${value[project.type]-}', but a console program is 1 in both IDEs"
version=${value[project.ver]-}
if [[ ! $version =~ ^[0-9]+$ ]] || ((version < 3)); then
    fail "[Project] Ver is '$version', but Red Panda C++ asks to update a project below 3: set" \
        "Ver=3"
fi
[[ ${value[project.iscpp]-} == 1 ]] ||
    fail "[Project] IsCpp is '${value[project.iscpp]-}', but the units are C++, and 1 is the one" \
        "yes that both IDEs read alike: Dev-C++ takes a word such as true for no"

units=()
for ((unit = 1; unit <= unit_count; unit++)); do
    file=${value[unit$unit.filename]-}
    [[ -n $file ]] || fail "UnitCount is $unit_count, but [Unit$unit] names no FileName:" \
        "set UnitCount to the number of units, or give [Unit$unit] its file"
    [[ $file != /* && $file != [A-Za-z]:* && $file != *\\* ]] ||
        fail "[Unit$unit] FileName is $file: give the path relative to person.dev, with /"
    [[ -f $root/$file ]] || fail "[Unit$unit] names $file, which is not there beside person.dev"
    units+=("$file")
done

# The options as both IDEs pass them on: each _@@_ a blank, then split at blanks, as make's shell
# splits them.
options=${value[project.cppcompiler]-}
read -ra cpp_options <<<"${options//_@@_/ }"
options=${value[project.linker]-}
read -ra link_options <<<"${options//_@@_/ }"
[[ " ${link_options[*]} " == *" -static "* ]] ||
    fail "its Linker options, '${link_options[*]}', lack -static, without which the program needs" \
        "MinGW's DLLs beside it and does not start by a double-click: add -static_@@_ to Linker"
# The warnings' home is CMakeLists.txt; these two every GCC knows.
mapfile -t project_warnings < <(grep -oE -- '(^|[[:space:]])-W[A-Za-z0-9=+-]+' "$root/CMakeLists.txt" |
    sed 's/^[[:space:]]*//' | LC_ALL=C sort -u)
some "-W option in CMakeLists.txt" "${project_warnings[@]}"
for warning in -Wall -Wextra; do
    [[ " ${cpp_options[*]} " == *" $warning "* ]] ||
        fail "its CppCompiler options, '${cpp_options[*]}', lack $warning, which CMakeLists.txt" \
            "builds with: add ${warning}_@@_ to CppCompiler"
done
for option in "${cpp_options[@]}"; do
    [[ $option != -W* || " ${project_warnings[*]} " == *" $option "* ]] ||
        fail "its CppCompiler options give $option, which CMakeLists.txt, the warnings' home," \
            "does not: add it there first, or leave it out"
done

[[ $compiler == *mingw* ]] || fail "$compiler is not a MinGW-w64 compiler, which the IDEs build with"
copy_tree "$work/tree"
cd "$work/tree"
objects=()
for file in "${units[@]}"; do
    case $file in
    *.cpp | *.cc | *.cxx | *.c++)
        object=${file%.*}.o
        echo "$ $compiler -c $file -o $object ${cpp_options[*]}"
        without_warnings "the IDEs' compile of $file (with $compiler)" \
            "$compiler" -c "$file" -o "$object" "${cpp_options[@]}"
        objects+=("$object")
        ;;
    *.h | *.hpp | *.hh | *.hxx) ;;
    *) fail "the unit $file is neither a C++ source nor a header, the two kinds of unit whose" \
        "build by the IDEs this check knows" ;;
    esac
done
some "C++ source among the units" "${objects[@]}"
echo "$ $compiler ${objects[*]} -o person.exe ${link_options[*]}"
without_warnings "the IDEs' link of person.exe (with $compiler)" \
    "$compiler" "${objects[@]}" -o person.exe "${link_options[@]}"
[[ -f person.exe ]] || fail "the link made no person.exe (with $compiler)"
windows_end_to_end "$compiler" "the Linker key of person.dev" "$work/tree/person.exe"
echo "person.dev, built as Dev-C++ and Red Panda C++ build it, with $compiler, made a program" \
    "that passes every end-to-end case"
