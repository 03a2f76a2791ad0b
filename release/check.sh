#!/usr/bin/env bash
# Checks the release archives as a user gets them, each unpacked into an empty folder: that its
# programs run there on their own, that its docs read there and name only what it holds, and that
# every line and name the docs give for it works against it. Each part below says what it checks.
# It needs no privilege: root and any other user run it alike, on a host, in a chroot or in a
# container with Docker's default profile, which allows ptrace.
#
# The judgements of the archives and their docs alone, which need no build, are its rules, each a
# function rule_NAME below, which the whole check runs in its turn; --rule runs one of them alone.
#
# usage: release/check.sh DIST
#        release/check.sh --rule NAME TREE
#   DIST     the folder release/make.sh made, from the commit that is checked out. Needs readelf,
#            strace, MinGW-w64's objdump and C compiler (for its headers), iconv, unzip, Wine, and
#            CMake and a C++ compiler to build the sources.
#   --rule   judges TREE/dist, the archives of a folder laid out as the tree is, by the rule NAME
#            alone, reading TREE's CMakeLists.txt, release/manifest.txt, release/docs.txt and docs
#            in place of the tree's: release/check-examples.sh runs each rule so on tiny archives
#            made to pass it and to fail it
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checks/lib.sh"
tests=$root/tests

rule=
tree=$root
if [[ ${1-} == --rule ]]; then
    (($# == 3)) || fail "usage: release/check.sh --rule NAME TREE"
    rule=$2 tree=$(realpath "$3")
    dist=$tree/dist
    need unzip
else
    (($# == 1)) || fail "usage: release/check.sh DIST"
    dist=$(realpath "$1")
    need readelf strace i686-w64-mingw32-objdump i686-w64-mingw32-gcc iconv unzip wine winepath \
        script git cmake c++
fi
read_docs "$tree"

# project_version reads the CMakeLists.txt of $root, here the checked tree's.
version=$(root=$tree project_version)
linux=person-$version-linux-x86_64
windows=person-$version-win32
sources=person-$version-src
sources_folder=person-$version

# Whether two listings, one a line, are the same; if not, shows how they differ, and fails naming
# WHAT, and then, where given, what it should hold.
same_listing() {
    local what=$1 expected=$2 actual=$3
    shift 3
    diff -u --label expected --label "$what" <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") >&2 ||
        fail "$what does not hold what it should${*:+: $*}"
}

# The files of a folder, and the folders, one a line, sorted; folders end in a slash.
listing() {
    (cd "$1" && find . -mindepth 1 \( -type d -printf '%P/\n' -o -printf '%P\n' \) | LC_ALL=C sort)
}

# Whether a file holds a byte above 0x7F.
holds_non_ascii() {
    [[ -n $(LC_ALL=C tr -d '\0-\177' <"$1") ]]
}

# Every relative link target in a doc (a link's, an image's or a link definition's, less any
# #anchor; neither a URL nor an anchor alone) names a file in the unpacked archive's folder TOP.
links_resolve() {
    local top=$1 doc=$2 line target resolved count=0
    while IFS=$'\t' read -r line target; do
        [[ ! $target =~ ^(#|[A-Za-z][A-Za-z0-9+.-]*:) ]] || continue
        resolved=$(realpath -m "$(dirname "$doc")/${target%%#*}")
        [[ $resolved == "$top"/* && -f $resolved ]] ||
            fail "${doc#"$top"/} links to $target, which names no file of the archive"
        count=$((count + 1))
    done <"$(markdown "$doc")/links"
    echo "${doc#"$top"/}: $count relative links, each to a file of the archive"
}

# Every doc's name that a doc gives on its own, not in a path (a NAME.md, or a bare LICENSE, in a
# link, a link's text or a sentence, or a name in SHIPPED, a regex of the names the archive gives
# its docs), names a file beside it in the unpacked archive: the name a reader of that archive
# looks for. Adds the names it found to names_found, which must not stay 0 for an archive.
names_found=0
names_resolve() {
    local top=$1 doc=$2 shipped=$3 name count=0 names
    names=$(LC_ALL=C grep -oP "(?<![A-Za-z0-9_./-])([A-Za-z0-9_][A-Za-z0-9_.-]*\.md|LICENSE|$shipped)(?![A-Za-z0-9_-]|\.[A-Za-z0-9_-])" "$doc" || true)
    while IFS= read -r name; do
        [[ -n $name ]] || continue
        [[ -f $(dirname "$doc")/$name ]] ||
            fail "${doc#"$top"/} names $name, which its archive does not hold beside it"
        count=$((count + 1))
    done <<<"$names"
    names_found=$((names_found + count))
    echo "${doc#"$top"/}: $count names of docs, each a file of the archive"
}

# mode_as_ls MODE: an octal mode such as 0755 as ls writes it after the entry's type: rwxr-xr-x.
mode_as_ls() {
    local permissions=(--- --x -w- -wx r-- r-x rw- rwx) digit written=
    for digit in "${1: -3:1}" "${1: -2:1}" "${1: -1}"; do
        written+=${permissions[digit]}
    done
    echo "$written"
}

# The lines of release/manifest.txt, each as "ARCHIVE MODE PATH" with the version in the archive's
# name; fails on a line that is not one.
manifest=$(
    number=0
    while IFS= read -r line; do
        number=$((number + 1))
        [[ -n $line && $line != \#* ]] || continue
        [[ $line =~ ^person-VERSION-[^\ ]+\ +0[0-7]{3}\ +[^\ ]+$ ]] ||
            fail "release/manifest.txt:$number: $line: expected an archive person-VERSION-..., a mode" \
                "such as 0644 and a path, one space or more between"
        read -r archive mode path <<<"$line"
        echo "${archive//VERSION/$version} $mode $path"
    done <"$tree/release/manifest.txt"
)
[[ -n $manifest ]] || fail "release/manifest.txt names no archive"
# The archives of the release: those of the manifest, and the sources.
mapfile -t release_archives < <(printf '%s\n' "$(cut -d ' ' -f 1 <<<"$manifest")" "$sources.zip" | LC_ALL=C sort -u)
# The archives that DIST holds, which the rules judge: the checksums' rule holds them to those of
# the release.
mapfile -t archives < <(listing "$dist" | grep -E '\.(zip|tar\.gz)$')

# manifest_entries ARCHIVE: what release/manifest.txt says ARCHIVE holds, each entry as
# archive_entries writes them: a {doc} or {doc-stem} path once for each doc, and every folder.
manifest_entries() {
    local folder=${1%.zip} archive mode path paths doc name entry found=()
    folder=${folder%.tar.gz}
    while read -r archive mode path; do
        [[ $archive == "$1" ]] || continue
        paths=("$path")
        if [[ $path == *"{doc"* ]]; then
            paths=()
            for doc in "${docs[@]}"; do
                name=${doc##*/}
                entry=${path//"{doc-stem}"/"${name%.md}"}
                paths+=("${entry//"{doc}"/"$name"}")
            done
        fi
        for entry in "${paths[@]}"; do
            found+=("-$(mode_as_ls "$mode") $folder/$entry")
            while [[ $entry == */* ]]; do
                entry=${entry%/*}
                found+=("d$(mode_as_ls 0755) $folder/$entry/")
            done
        done
    done <<<"$manifest"
    printf '%s\n' "d$(mode_as_ls 0755) $folder/" "${found[@]}" | LC_ALL=C sort -u -k2,2 -k1,1
}

# archive_entries ARCHIVE: each entry of a zip or a tarball as "MODE PATH", its mode as ls writes
# it, a folder's path ending in a slash, in the order of their paths.
archive_entries() {
    case $1 in
    *.zip) unzip -Z "$1" | sed '1,2d;$d' ;;
    *.tar.gz) tar -tvzf "$1" ;;
    esac | awk '{ print $1, $NF }' | LC_ALL=C sort -k2,2 -k1,1
}

# not_writable_by_others ARCHIVE LISTING: fails naming each entry of LISTING, lines that start
# with a mode as ls writes it, that its group or others may write: whoever unpacks the archive
# keeps those modes, and on a shared machine anyone could change the program or its docs.
not_writable_by_others() {
    local writable
    writable=$(awk '$1 ~ /^[-dl]/ && length($1) == 10 && (substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w") {
        print $1, $NF }' <<<"$2")
    [[ -z $writable ]] || fail "$1 holds entries that their group or others may write:" $'\n'"$writable"
}

# Where unpack puts each archive, and the names that the tarball and the zip give their docs, as
# a regex: the tarball their own, the zip NAME.txt.
declare -A unpacked_into=(["$linux.tar.gz"]=$work/linux ["$windows.zip"]=$work/windows
    ["$sources.zip"]=$work/sources)
declare -A doc_names=(
    ["$linux.tar.gz"]=$(printf '%s\n' "${docs[@]}" | sed 's/\./\\./g' | paste -sd '|')
    ["$windows.zip"]=$(printf '%s\n' "${docs[@]}" | sed 's/\.md$//; s/$/.txt/; s/\./\\./g' | paste -sd '|'))

# unpack: each archive of DIST, unpacked into a folder of its own, as a user would, and with_docs
# set to the tarball and the zip, those of them it unpacked. git archive stores a mode only for an
# executable, so unzip gives the rest of the sources the umask's: 022 here, a learner's usual.
unpack() {
    local archive
    with_docs=()
    for archive in "${archives[@]}"; do
        [[ -v unpacked_into[$archive] ]] || continue
        mkdir "${unpacked_into[$archive]}"
        case $archive in
        *.tar.gz) tar -xzf "$dist/$archive" -C "${unpacked_into[$archive]}" ;;
        *) (umask 022 && unzip -q "$dist/$archive" -d "${unpacked_into[$archive]}") ;;
        esac
        if [[ $archive != "$sources.zip" ]]; then with_docs+=("$archive"); fi
    done
}

# shipped_docs ARCHIVE: sets shipped to the paths of the docs of the tarball or the zip as
# unpacked: the tarball's each doc of release/docs.txt under share/doc/person/; the zip's every
# file but the program, each a text file that reads in an old Notepad. Fails where one is missing.
shipped_docs() {
    local file files
    shipped=()
    case $1 in
    *.tar.gz)
        for file in "${docs[@]}"; do
            [[ -f $work/linux/$linux/share/doc/person/$file ]] ||
                fail "$1 holds no share/doc/person/$file"
            shipped+=("$work/linux/$linux/share/doc/person/$file")
        done
        ;;
    *)
        [[ -d $work/windows/$windows ]] || fail "$1 holds no folder $windows"
        mapfile -t files < <(listing "$work/windows/$windows" | grep -vx -e 'person\.exe' -e '.*/')
        for file in "${files[@]}"; do shipped+=("$work/windows/$windows/$file"); done
        ;;
    esac
    some "doc in $1" "${shipped[@]}"
}

# The files of DIST: the archives of release/manifest.txt, the sources and their SHA256SUMS,
# which checks out, with a line for each archive.
rule_checksums() {
    same_listing "$dist" "$(printf '%s\n' SHA256SUMS "${release_archives[@]}" | LC_ALL=C sort)" \
        "$(listing "$dist")" "the archives of release/manifest.txt and the sources that release/make.sh" \
        "makes, and their SHA256SUMS"
    (cd "$dist" && sha256sum --check --strict SHA256SUMS)
    same_listing SHA256SUMS "$(printf '%s\n' "${release_archives[@]}")" \
        "$(sed 's/^[0-9a-f]\{64\}  //' "$dist/SHA256SUMS" | LC_ALL=C sort)" \
        "a line for each archive of dist/, which release/make.sh's sha256sum line must name"
    echo "SHA256SUMS: the checksum of each of the ${#release_archives[@]} archives, and no other file"
}

# The READMEs' checksum line, run as it stands, where a user downloaded only one archive.
rule_checksum_line() {
    local readmes readme checksum_lines archive
    mapfile -t readmes < <(printf '%s\n' "${docs[@]}" | grep '^README')
    for readme in "${readmes[@]}"; do
        # shellcheck disable=SC2016 # the backquotes are Markdown's, around code
        mapfile -t checksum_lines < <(LC_ALL=C grep -o '`sha256sum [^`]*`' "$tree/$readme" | tr -d '`')
        ((${#checksum_lines[@]} == 1)) ||
            fail "$readme has ${#checksum_lines[@]} sha256sum lines in its code, expected 1"
        for archive in "${archives[@]}"; do
            rm -rf "$work/one-download"
            mkdir "$work/one-download"
            cp "$dist/SHA256SUMS" "$dist/$archive" "$work/one-download/"
            (cd "$work/one-download" && bash -c "${checksum_lines[0]}") ||
                fail "$readme's line ${checksum_lines[0]} fails where only $archive was downloaded"
        done
        echo "$readme: ${checksum_lines[0]} checks each archive downloaded alone"
    done
    rm -rf "$work/one-download"
}

# Each archive but the sources, as release/manifest.txt says it holds: read from the archive as
# shipped, not from the install rules that made it, which the manifest states a second time.
rule_manifest() {
    local archive
    for archive in "${archives[@]}"; do
        [[ $archive != "$sources.zip" ]] || continue
        same_listing "$archive" "$(manifest_entries "$archive")" "$(archive_entries "$dist/$archive")" \
            "the entries that release/manifest.txt gives it, each with its mode, and no other: mend the" \
            "install rules of release/release.cmake or the modes of release/pack-archive.cmake, or the" \
            "manifest where what ships has changed"
        echo "$archive: the $(manifest_entries "$archive" | wc -l) entries of release/manifest.txt, each with its mode"
    done
}

# No entry of an archive that its group or others may write.
rule_writable() {
    local archive
    for archive in "${archives[@]}"; do
        case $archive in
        *.tar.gz) not_writable_by_others "$archive" "$(tar -tvzf "$dist/$archive")" ;;
        *) not_writable_by_others "$archive" "$(unzip -Z "$dist/$archive")" ;;
        esac
        echo "$archive: no entry that its group or others may write"
    done
}

# The tarball's docs are the sources' as they stand. The zip's are the sources with CR LF line
# ends, a UTF-8 BOM where one holds non-ASCII, and each doc's name that stands on its own renamed
# as it ships, NAME.txt: the same renaming as the recipe's, written again here so that a fault in
# one shows against the other (sed reads a line at a time, hence the ^ and the $).
rule_shipped_docs() {
    local archive doc pair source_name rename source shipped_doc renames=() pairs=()
    some "tarball or zip with docs in $dist" "${with_docs[@]}"
    for doc in "${docs[@]}"; do
        pairs+=("$doc:${doc%.md}.txt")
    done
    for pair in "${pairs[@]}"; do
        source_name=${pair%%:*}
        rename="s/(^|[^A-Za-z0-9_./-])${source_name//./\\.}([^A-Za-z0-9_.-]|\\.[^A-Za-z0-9_-]|\\.?$)/\\1${pair#*:}\\2/g"
        renames+=(-e "$rename" -e "$rename")
    done
    for archive in "${with_docs[@]}"; do
        shipped_docs "$archive"
        case $archive in
        *.tar.gz)
            for doc in "${docs[@]}"; do
                cmp "$tree/$doc" "$work/linux/$linux/share/doc/person/$doc" ||
                    fail "share/doc/person/$doc of $archive is not $doc as it stands"
            done
            ;;
        *)
            for pair in "${pairs[@]}"; do
                source=$tree/${pair%%:*} shipped_doc=$work/windows/$windows/${pair#*:}
                {
                    if holds_non_ascii "$source"; then printf '\357\273\277'; fi
                    LC_ALL=C sed -E "${renames[@]}" -e 's/$/\r/' "$source"
                } >"$work/expected-doc"
                diff -u --label "${pair%%:*} as it should ship" --label "${pair#*:}" "$work/expected-doc" \
                    "$shipped_doc" >&2 ||
                    fail "${pair#*:} is not ${pair%%:*} with CR LF line ends, its BOM and the docs' names renamed"
            done
            ;;
        esac
        echo "$archive: its docs, each as it should ship"
    done
}

# Each of the zip's text files reads in an old Notepad: CR LF line ends, and a UTF-8 BOM where,
# and only where, it holds non-ASCII.
rule_line_ends() {
    local text file
    shipped_docs "$windows.zip"
    for text in "${shipped[@]}"; do
        file=${text#"$work/windows/$windows/"}
        if LC_ALL=C grep -qv $'\r$' "$text" || [[ $(tail -c 1 "$text" | od -An -tx1) != " 0a" ]]; then
            fail "$file has a line that does not end in CR LF"
        fi
        if [[ $(head -c 3 "$text" | od -An -tx1) == " ef bb bf" ]]; then
            holds_non_ascii <(tail -c +4 "$text") || fail "$file has a UTF-8 BOM, but holds ASCII only"
        else
            ! holds_non_ascii "$text" || fail "$file holds non-ASCII, but no UTF-8 BOM"
        fi
    done
    echo "$windows.zip: its ${#shipped[@]} text files, each with CR LF line ends, and a BOM where it holds non-ASCII"
}

# The relative links of the tarball's and the zip's docs, each to a file of its archive.
rule_links() {
    local archive doc
    some "tarball or zip with docs in $dist" "${with_docs[@]}"
    for archive in "${with_docs[@]}"; do
        shipped_docs "$archive"
        for doc in "${shipped[@]}"; do
            links_resolve "${unpacked_into[$archive]}" "$doc"
        done
    done
}

# The names of docs that the tarball's and the zip's docs give, each a file beside them.
rule_names() {
    local archive doc
    some "tarball or zip with docs in $dist" "${with_docs[@]}"
    for archive in "${with_docs[@]}"; do
        shipped_docs "$archive"
        names_found=0
        for doc in "${shipped[@]}"; do
            names_resolve "${unpacked_into[$archive]}" "$doc" "${doc_names[$archive]}"
        done
        ((names_found)) || fail "no doc of $archive names another, so the names above show nothing"
    done
}

# Every name of the release that a doc gives must be one the release makes, as dist/ and the
# unpacked archives hold it: an archive, its folder or a path in it (person-VERSION...), a path
# in the tarball's folder (bin/..., share/...), a list of checksums (...SUMS), and a launcher
# (NAME.cmd), this one by its name alone, since the docs name its source, release/run-person.cmd,
# too.
rule_release_names() {
    local made folder doc line name holds wrong=0 count=0
    made=$(
        listing "$dist"
        for folder in "$work/linux" "$work/linux/$linux" "$work/windows" "$work/windows/$windows" \
            "$work/sources"; do
            if [[ -d $folder ]]; then listing "$folder"; fi
        done
    )
    while IFS=: read -r doc line name; do
        # A sentence may end just after a name.
        name=${name%"${name##*[!.]}"}
        count=$((count + 1))
        if [[ $name == *.cmd ]]; then
            grep -q "\(^\|/\)${name//./\\.}\$" <<<"$made" && continue
        else
            grep -qxF -e "$name" -e "$name/" <<<"$made" && continue
        fi
        # For a path, what the archive's folder holds; for any other name, what dist/ holds.
        case $name in
        */*) holds=$(for folder in "$work/linux" "$work/windows"; do
            if [[ -d $folder ]]; then listing "$folder"; fi
        done) ;;
        *) holds=$(listing "$dist") ;;
        esac
        printf '%s: %s:%s: %s, which the release does not make: it makes %s\n' "$script" "$doc" "$line" \
            "$name" "$(grep -v '/$' <<<"$holds" | paste -sd ' ')" >&2
        wrong=$((wrong + 1))
    done < <(cd "$tree" && LC_ALL=C.UTF-8 grep -HnoP \
        "(?<![A-Za-z0-9_./-])$release_name_pattern" \
        "${docs[@]}")
    ((wrong == 0)) || fail "the docs give $wrong names of the release that it does not make, as above"
    echo "the docs give names of the release $count times, each one that it makes"
}

if [[ -n $rule ]]; then
    declare -F "rule_$rule" >/dev/null ||
        fail "no rule $rule: the rules are the functions rule_NAME of release/check.sh"
    unpack
    "rule_$rule"
    exit 0
fi

echo "== the checksums"
rule_checksums
rule_checksum_line

echo "== each archive, as release/manifest.txt says it holds"
rule_manifest
rule_writable
unpack

echo "== the docs of $linux.tar.gz and $windows.zip"
rule_shipped_docs
rule_line_ends
rule_links
rule_names

# What an archive should hold is what the release recipe installs: the release build's
# `cmake --install`, into a folder named as the archive's.
recipe_listing() {
    local preset=$1 folder=$2
    [[ -f $root/build/$preset/cmake_install.cmake ]] ||
        fail "build/$preset is missing: release/make.sh makes it along with the archives"
    cmake --install "$root/build/$preset" --prefix "$work/recipe-$preset/$folder" >/dev/null
    listing "$work/recipe-$preset"
}

echo "== $linux.tar.gz"
recipe=$(recipe_listing release-linux-x86_64 "$linux")
same_listing "$linux.tar.gz" "$recipe" "$(listing "$work/linux")"
cmp "$root/doc/person.1" "$work/linux/$linux/share/man/man1/person.1"

program=$work/linux/$linux/bin/person
[[ -x $program ]] || fail "bin/person is not executable"
elf_header=$(readelf --file-header "$program")
segments=$(readelf --program-headers "$program")
dynamic=$(readelf --dynamic "$program")
sections=$(readelf --section-headers "$program")
grep -Eq '^ *Machine: +Advanced Micro Devices X86-64$' <<<"$elf_header" || fail "not x86-64"
grep -Eq '^ *Type: +DYN ' <<<"$elf_header" || fail "not position-independent"
! grep -q ' INTERP ' <<<"$segments" || fail "not static: it names a dynamic loader"
! grep -q '(NEEDED)' <<<"$dynamic" || fail "not static: it needs $(grep '(NEEDED)' <<<"$dynamic")"
grep -Eq '\(FLAGS_1\) +Flags:.* PIE' <<<"$dynamic" || fail "not a PIE"
grep -q ' GNU_RELRO ' <<<"$segments" || fail "no RELRO segment"
grep -Eq '\(FLAGS\) +BIND_NOW|\(FLAGS_1\) +Flags: NOW' <<<"$dynamic" ||
    fail "only partial RELRO: not bound now"
grep -Eq '\(RELR\) +0x' <<<"$dynamic" || fail "its relative relocations are not packed: no RELR"
! grep -Eq ' \.(symtab|debug)' <<<"$sections" || fail "not stripped"

# With no loader and no library (above), what else it could need is a file it opens or looks up
# while it runs: a locale, a configuration, a message catalogue. strace sees each system call
# that names a file, through every end-to-end case, under the locales they set. Besides its
# start, only two kinds may appear: a stat of a descriptor it was given (newfstatat(1, "", ...,
# AT_EMPTY_PATH)), and its own path, /proc/self/exe, which glibc's start-up reads in a static
# program. A root with no /proc makes that fail, so every case then runs with it failing, and
# last with no strace at all.
refusal=$(strace -f -qq -o /dev/null -- "$program" 2>&1 >/dev/null) || {
    ptrace_scope=$(cat /proc/sys/kernel/yama/ptrace_scope 2>/dev/null || true)
    if [[ $ptrace_scope == 3 ]]; then
        cause="kernel.yama.ptrace_scope is 3, which refuses ptrace to every process until a reboot"
    elif [[ $ptrace_scope == 2 ]] && ((EUID != 0)); then
        cause="kernel.yama.ptrace_scope is 2, which leaves ptrace to root"
    else
        cause="this system refuses ptrace to this process (as a seccomp profile stricter than"
        cause+=" Docker's default does, or a security module)"
    fi
    fail "strace cannot trace the Linux program, so this check cannot see what files it opens:" \
        "$cause; strace said: ${refusal//$'\n'/; }"
}
trace=$work/file-calls
bash "$tests/end_to_end.sh" --all strace -f -qq -A -o "$trace" -e trace=%file -e signal=none -- \
    "$program"
# Each line holds the process's number, the call and what it returned. The calls sort into the
# starts of the program, stats of descriptors, those of its own path, and any other, which fails.
awk -v program="$program" -v out="$work/trace-" '
    { sub(/^[0-9]+ +/, "") }
    index($0, "execve(\"" program "\", ") == 1 && / = 0$/ { starts++; next }
    /^[a-z0-9_]+\([0-9]+, "", .*AT_EMPTY_PATH\) = / { next }
    /^[a-z0-9_]+\((AT_FDCWD, )?"\/proc\/self\/exe", / {
        print substr($0, 1, index($0, "(") - 1) > (out "own-path")
        next
    }
    { print > (out "others") }
    END { print starts + 0 > (out "starts") }' "$trace"
starts=$(<"$work/trace-starts")
((starts > 0)) || fail "strace saw no start of the Linux program: $(head -5 "$trace")"
[[ ! -s $work/trace-others ]] ||
    fail "the Linux program opens or looks up files while it runs, so it needs more than itself:" \
        "$(LC_ALL=C sort -u "$work/trace-others" | sed -n 1,10p)"
own_path_calls=$(LC_ALL=C sort -u "$work/trace-own-path" 2>/dev/null | paste -sd, -)
echo "strace: in $starts runs, the Linux program names no file but its own path${own_path_calls:+ ($own_path_calls)}"
if [[ -n $own_path_calls ]]; then
    echo "strace: every case again, with $own_path_calls of /proc/self/exe failing, as with no /proc"
    bash "$tests/end_to_end.sh" --all strace -f -qq -o /dev/null -e trace="$own_path_calls" \
        -e inject="$own_path_calls":error=ENOENT -e signal=none -- "$program"
fi
echo "every case again, the Linux program run directly"
bash "$tests/end_to_end.sh" --all "$program"

echo "== $windows.zip"
recipe=$(recipe_listing release-win32 "$windows")
same_listing "$windows.zip" "$recipe" "$(listing "$work/windows")"
cmp "$root/release/run-person.cmd" "$work/windows/$windows/run-person.cmd"

executable=$work/windows/$windows/person.exe
bash "$root/windows/check_executable.sh" --stripped i686-w64-mingw32-objdump "$executable" "$version"
windows_version=$(preset_field release-win32 cacheVariables.PERSON_WINDOWS_VERSION)
[[ -n $windows_version ]] || fail "the preset release-win32 gives no PERSON_WINDOWS_VERSION"
bash "$root/windows/check_imports.sh" --require "$windows_version" i686-w64-mingw32-objdump \
    i686-w64-mingw32-gcc "$executable"
# The Wine tests ran a build with the posix thread model, which GoogleTest needs; this one may
# have the other one, as make.sh picks it, so every case runs here too. The prefix is made
# first, outside the cases' time limit.
wine_prefix=$work/wine-prefix
"$root/windows/run-in-wine.sh" "$wine_prefix"
bash "$tests/end_to_end.sh" --crlf --all "$root/windows/run-in-wine.sh" "$wine_prefix" "$executable"

# The launcher a learner double-clicks (its CR LF line ends are checked above, since Wine's cmd
# runs a batch file with bare line feeds too), run from another folder, out of one whose name has
# a space and Chinese in it, as Explorer would. Wine finds the Windows name of a Unix path
# through the locale, so it runs under UTF-8.
unpacked="$work/解压 后的文件夹"
mkdir "$unpacked" "$work/elsewhere"
cp -R "$work/windows/$windows" "$unpacked/"
windows_path=$(LC_ALL=C.UTF-8 WINEPREFIX=$wine_prefix winepath -w "$unpacked/$windows/run-person.cmd" 2>/dev/null)
(cd "$work/elsewhere" && echo | LC_ALL=C.UTF-8 "$root/windows/run-in-wine.sh" "$wine_prefix" cmd /c "$windows_path") \
    >"$work/launcher.out" || fail "run-person.cmd failed"
bash "$tests/end_to_end.sh" --crlf --expected >"$work/expected"
expected_bytes=$(wc -c <"$work/expected")
head -c "$expected_bytes" "$work/launcher.out" | cmp -s - "$work/expected" ||
    fail "run-person.cmd, run from another folder, did not bring the program's $expected_bytes bytes:" \
        "$(od -An -c "$work/launcher.out" | sed -n 1,5p)"
echo "run-person.cmd: the program's $expected_bytes bytes, from $windows_path"

# The docs' console block, for a console of one's own: each bat block with a chcp line, its lines
# as written in a batch file, run in the unpacked folder on a terminal, on which alone Wine gives
# cmd a console whose code page chcp can set. The program writes the same bytes in every code
# page, and only one in 936 shows them as Chinese, so a chcp after the block, a witness, must
# find the console there; before the block it must find it elsewhere, or that shows nothing.
on_console() {
    local batch=$1 out=$2 command
    command=$(printf '%q ' "$root/windows/run-in-wine.sh" "$wine_prefix" cmd /c \
        "$(LC_ALL=C.UTF-8 WINEPREFIX=$wine_prefix winepath -w "$batch" 2>/dev/null)")
    (cd "$unpacked/$windows" && LC_ALL=C.UTF-8 timeout 60 script --quiet --return \
        --command "$command >$(printf '%q' "$out")" /dev/null </dev/null >/dev/null 2>&1) ||
        fail "cmd did not run $batch on a terminal"
}
# The code page that the witness, the last line of a run's output, reports.
witnessed_code_page() {
    tail -n 1 "$1" | tr -d '\r' | grep -oE '[0-9]+$' ||
        fail "chcp reported no code page: $(tail -n 1 "$1")"
}
printf '@echo off\r\nchcp\r\n' >"$work/witness.cmd"
on_console "$work/witness.cmd" "$work/witness.out"
code_page=$(witnessed_code_page "$work/witness.out")
[[ $code_page != 936 ]] ||
    fail "the console is in code page 936 before anything sets it, so this shows nothing"
echo "a console of one's own starts in code page $code_page"
ran=0
while IFS=$'\t' read -r lines place; do
    grep -q '^chcp ' "$lines" || continue
    {
        printf '@echo off\r\n'
        sed 's/$/\r/' "$lines"
        printf 'chcp\r\n'
    } >"$work/console-block.cmd"
    on_console "$work/console-block.cmd" "$work/console-block.out"
    code_page=$(witnessed_code_page "$work/console-block.out")
    [[ $code_page == 936 ]] ||
        fail "$place: its console block leaves the console in code page $code_page," \
            "where the program's GBK is not Chinese: its chcp line must set 936"
    head -n -1 "$work/console-block.out" | tail -c "$expected_bytes" | cmp -s - "$work/expected" ||
        fail "$place: its console block, run in the unpacked folder, did not end in the" \
            "program's $expected_bytes bytes: person.exe must be its last line, after chcp. It" \
            "wrote, at its end: $(od -An -c "$work/console-block.out" | tail -5)"
    echo "$place: its console block, run in the unpacked folder, leaves code page 936" \
        "and the program's $expected_bytes bytes"
    ran=$((ran + 1))
done < <(doc_blocks bat)
((ran)) || fail "no doc has a console block, a bat block with a chcp line"

echo "== $sources.zip"
# The sources a learner builds from in an IDE: every file the commit tracks, in a folder of the
# version's name, with its mode as committed (as unpack says, unzip gives a file that is not
# executable the umask's), and nothing else.
commit=$(git -C "$root" rev-parse HEAD)
tracked=$(git -C "$root" ls-tree -r -t --full-tree "$commit" | awk -F '\t' -v folder="$sources_folder" '
    BEGIN {
        print "drwxr-xr-x", folder "/"
        as_ls["040000"] = "drwxr-xr-x"; as_ls["100644"] = "-rw-r--r--"; as_ls["100755"] = "-rwxr-xr-x"
        as_ls["120000"] = "lrwxrwxrwx"
    }
    {
        split($1, field, " ")
        mode = field[1] in as_ls ? as_ls[field[1]] : "mode-" field[1]
        print mode, folder "/" $2 (field[2] == "tree" ? "/" : "")
    }')
unpacked_sources=$(cd "$work/sources" && find . -mindepth 1 \( -type d -printf '%M %P/\n' -o -printf '%M %P\n' \))
same_listing "$sources.zip" "$(LC_ALL=C sort -k2 <<<"$tracked")" "$(LC_ALL=C sort -k2 <<<"$unpacked_sources")" \
    "it holds every file that the commit $commit tracks, each with its mode as committed, and" \
    "nothing else: does release/make.sh archive that commit, or does .gitattributes make a file" \
    "export-ignore?"
# Their bytes are those of a Windows clone of the commit, which git checks out with core.autocrlf
# (release/make.sh says why): here into a folder of its own, through an index of its own, so that
# the checkout's stay as they are.
mkdir "$work/checkout"
GIT_INDEX_FILE=$work/checkout.index git -C "$root" -c core.autocrlf=true --work-tree="$work/checkout" \
    checkout -q "$commit" -- .
diff -r -q "$work/checkout" "$work/sources/$sources_folder" >&2 ||
    fail "$sources.zip holds the files above otherwise than a Windows clone of the commit, which git" \
        "checks out with core.autocrlf=true: release/make.sh must run git archive with that setting"
# Built where it is unpacked, with no .git beside it, by the plain cmake line that builds the
# program alone, and run through every case.
{ cmake -S "$work/sources/$sources_folder" -B "$work/sources-build" &&
    cmake --build "$work/sources-build"; } >"$work/sources-build.log" 2>&1 ||
    fail "$sources.zip, unpacked, does not build with cmake -S $sources_folder -B build:" \
        "$(tail -20 "$work/sources-build.log")"
bash "$tests/end_to_end.sh" --all "$work/sources-build/person"
echo "$sources.zip: the $(grep -vc '/$' <<<"$tracked") files of $commit, as a Windows clone has" \
    "them, which build and run"

echo "== the names the docs give for the release"
rule_release_names

echo "== the docs' lines for the release archives, run against them"
# Each block of shell lines in a doc that names a release archive, run as written in an empty
# folder that holds that archive alone, as downloaded. It must print the program's lines as
# tests/messages.txt holds them, which iconv turns back from GBK.
bash "$tests/end_to_end.sh" --expected | iconv -f GBK -t UTF-8 >"$work/expected-text"
ran=0
while IFS=$'\t' read -r lines place; do
    for archive in "${archives[@]}"; do
        grep -qF "$archive" "$lines" || continue
        rm -rf "$work/download"
        mkdir "$work/download"
        cp "$dist/$archive" "$work/download/"
        (cd "$work/download" && bash -e -o pipefail "$lines" </dev/null) >"$work/lines.out" ||
            fail "$place: its lines for $archive fail on it; its files are" \
                "$(listing "$work/download" | grep -v '/$' | paste -sd ' ')"
        diff -u --label "the program's lines" --label "$place" "$work/expected-text" \
            "$work/lines.out" >&2 ||
            fail "$place: its lines for $archive do not print the program's lines"
        echo "$place: its lines for $archive print the program's lines from it"
        ran=$((ran + 1))
    done
done < <(doc_blocks sh)
rm -rf "$work/download"
((ran)) || fail "no doc has a block of shell lines that names a release archive: ${archives[*]}"

echo "== the release archives hold what they should, and their programs run on their own"
