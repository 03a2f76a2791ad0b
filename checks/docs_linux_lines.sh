#!/usr/bin/env bash
# Checks the README's Linux lines as a learner types them. The package line is not run, since only
# the packages step of .ci/run installs: apt-get resolves it without installing anything, and
# every package it names must be installed here. Then the run line and the test line run in a
# fresh copy of the tree without CI's folders, and again under strace, where every packaged file
# they used must come from the package line's packages, what they depend on, or what a minimal
# Debian has. The hosted Linux job runs the package line itself, as --package-line prints it.
#
# usage: checks/docs_linux_lines.sh
#        checks/docs_linux_lines.sh --package-line
#   --package-line  prints README.md's package line, for a job that runs it before any package is
#                   installed: the one line that starts apt-get update && apt-get install, read
#                   with grep alone, which this check holds to the line the Markdown parser reads
set -euo pipefail
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# package_line_unparsed: README.md's package line, read without node, npm or the Markdown parser.
package_line_unparsed() {
    local found
    mapfile -t found < <(grep '^apt-get update && apt-get install' "$root/README.md")
    ((${#found[@]} == 1)) || fail "README.md has ${#found[@]} lines that start with" \
        "apt-get update && apt-get install, expected 1: the package line, which the hosted Linux" \
        "job reads so, at the start of a line of its own"
    echo "${found[0]}"
}

if [[ ${1-} == --package-line ]]; then
    package_line_unparsed
    exit 0
fi

readme_linux_lines
unparsed=$(package_line_unparsed)
[[ $unparsed == "$package_line" ]] ||
    fail "checks/docs_linux_lines.sh --package-line, which the hosted Linux job runs, reads" \
        "README.md's package line as '$unparsed', but the Markdown parser reads '$package_line'" \
        "in its sh blocks: write the line at the start of a line of its block, as --package-line" \
        "looks for it"
zh_lines=$(code_lines "$root/README.zh-CN.md" sh)
for line in "$package_line" "$run_line" "$test_line"; do
    grep -Fxq -- "$line" <<<"$zh_lines" ||
        fail "README.zh-CN.md has no sh block that holds README.md's line: $line"
done

# The packages the package line names: the words after install that are not options.
read -ra words <<<"${package_line##*apt-get install}"
packages=()
for word in "${words[@]}"; do
    [[ $word == -* ]] || packages+=("$word")
done
((${#packages[@]})) || fail "the package line names no package: $package_line"

# The line's words, options and all, as apt-get would take them: a simulation takes no lock and
# runs as any user.
echo "$ apt-get install --simulate ${words[*]}"
apt-get install --simulate "${words[@]}" >"$work/simulated.log" 2>&1 || {
    cat "$work/simulated.log" >&2
    fail "apt-get cannot install what the package line names, as above"
}
for package in "${packages[@]}"; do
    [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
        fail "$package, which the package line installs, is not installed: add it to .ci/packages," \
            "whose packages the packages step installs"
done
echo "apt-get would install the package line's packages, and every one of them is installed."

# The copy leaves out CI's own folders: a learner's lines must not need them.
copy_tree "$work/tree"
rm -r "$work/tree/.ci" "$work/tree/checks"
cd "$work/tree"
echo "$ $run_line"
bash -c "$run_line" | tee "$work/run.log" || fail "the run line failed"
expected=$(bash "$root/tests/end_to_end.sh" --expected | iconv -f GBK -t UTF-8)
shown=$(tail -n "$(wc -l <<<"$expected")" "$work/run.log")
[[ $shown == "$expected" ]] || {
    diff -u --label "tests/messages.txt's lines" --label "the run line's last lines" \
        <(printf '%s\n' "$expected") <(printf '%s\n' "$shown") >&2 || true
    fail "the run line did not end by showing the program's lines"
}
echo "$ $test_line"
bash -c "$test_line" || fail "the test line failed"

# The same lines again, in another copy, under strace. The tests that run strace themselves fail
# there, since strace cannot trace a traced process; each test that fails must pass once more
# without strace, which shows the build and the tests ran through under it.
echo "Running the run line and the test line again, under strace"
copy_tree "$work/traced"
cd "$work/traced"
traced() { strace -f --seccomp-bpf -qq -e trace=%file -o "$1" bash -c "$2" >>"$work/traced.log" 2>&1; }
traced "$work/run.trace" "$run_line" || {
    cat "$work/traced.log" >&2
    fail "the run line failed under strace"
}
traced "$work/test.trace" "$test_line" || true
log=$(find "$work/traced" -path '*/Testing/Temporary/LastTest.log' -print -quit)
[[ -n $log ]] || {
    cat "$work/traced.log" >&2
    fail "under strace, the test line did not get as far as running the tests"
}
ctest --test-dir "${log%/Testing/*}" --rerun-failed --output-on-failure >"$work/rerun.log" || {
    cat "$work/rerun.log" >&2
    fail "tests that failed under strace fail without it too"
}

# Every absolute path that a call succeeded on (or whose call strace saw start), but for files
# that a program uses where they are installed and does without: plugins that binutils load from
# their bfd-plugins folder, with the libraries loaded after them; glibc's locale aliases, from the
# locales package; GMock's CMake files and libraries, which GTest's CMake package includes
# OPTIONAL. Relative paths are the tree's.
awk '/ = -1 E/ || !match($0, /^[0-9]+ +[a-z0-9_]+\((AT_FDCWD, )?"\/[^"]*"/) { next }
    { path = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", path); sub(/"$/, "", path) }
    path ~ /\/bfd-plugins\// { plugins[$1] = 1; next }
    $1 in plugins && path ~ /\.so(\.[0-9]+)*$/ { next }
    path !~ /\/locale\.alias$|\/cmake\/GTest\/GMock[^\/]*$|\/libgmock[^\/]*$/ { print path }' \
    "$work/run.trace" "$work/test.trace" | sort -u >"$work/paths"
# Files only: a folder is looked in, and what is used in it counts. The copy of the tree is not.
mapfile -t used < <(while read -r path; do
    [[ -f $path && $path != "$work"/* ]] && printf '%s\n' "$path"
done <"$work/paths")
((${#used[@]})) || fail "strace saw no file used"

# The names a file may go by in dpkg's lists: the path as used, tidied, and the file it leads to,
# each with and without /usr in front (on a merged /usr, /bin is /usr/bin and /lib is /usr/lib).
paste <(printf '%s\n' "${used[@]}") <(realpath -s -m -- "${used[@]}") <(realpath -m -- "${used[@]}") |
    awk -F '\t' -v OFS='\t' '{
        for (i = 2; i <= 3; i++) {
            print $1, $i
            if ($i ~ /^\/usr\/(bin|sbin|lib[^\/]*)\//) print $1, substr($i, 5)
            else if ($i ~ /^\/(bin|sbin|lib[^\/]*)\//) print $1, "/usr" $i
        }
    }' | sort -u >"$work/names"
cut -f2 "$work/names" | sort -u | xargs -d '\n' dpkg-query -S 2>/dev/null >"$work/owners" || true
[[ -s $work/owners ]] || fail "dpkg knows none of the files the lines used"

# The packages a minimal Debian has (Essential or Priority required, as debootstrap's minbase
# installs), and the package line's, with what they depend on: of each dependency's
# alternatives, the first that an installed package is or provides.
dpkg-query -W -f '${db:Status-Status}\t${Package}\t${Essential}\t${Priority}\t${Pre-Depends}, ${Depends}\t${Provides}\n' |
    awk -F '\t' -v roots="${packages[*]}" '
        function bare(name) { sub(/^ +/, "", name); sub(/[ (:].*/, "", name); return name }
        $1 == "installed" {
            installed[$2] = 1
            depends[$2] = $5
            if ($3 == "yes" || $4 == "required") queue[++n] = $2
            m = split($6, provided, ",")
            for (i = 1; i <= m; i++) providers[bare(provided[i])] = providers[bare(provided[i])] " " $2
        }
        END {
            k = split(roots, named, " ")
            for (i = 1; i <= k; i++) queue[++n] = named[i]
            for (q = 1; q <= n; q++) {
                package = queue[q]
                if (package in seen) continue
                seen[package] = 1
                print package
                g = split(depends[package], groups, ",")
                for (i = 1; i <= g; i++) {
                    a = split(groups[i], alternatives, "|")
                    for (j = 1; j <= a; j++) {
                        name = bare(alternatives[j])
                        if (name in installed) { queue[++n] = name; break }
                        if (name in providers) {
                            p = split(providers[name], list, " ")
                            for (x = 1; x <= p; x++) queue[++n] = list[x]
                            break
                        }
                    }
                }
            }
        }' >"$work/closure"

# A file is the packages' business when one owns it under any of its names; it is fine when one
# of its owners is in the closure. Of each package that is not, one file the lines used.
awk -F '\t' '
    FILENAME ~ /closure$/ { closure[$0] = 1; next }
    FILENAME ~ /owners$/ {
        if ($0 ~ /^diversion by /) next
        split($0, parts, ": ")
        owners[substr($0, length(parts[1]) + 3)] = parts[1]
        next
    }
    !($2 in owners) { next }
    {
        owned[$1] = 1
        n = split(owners[$2], list, ", ")
        for (i = 1; i <= n; i++) {
            sub(/:.*/, "", list[i])
            if (list[i] in closure) fine[$1] = 1
        }
        if (!($1 in by)) by[$1] = owners[$2]
    }
    END {
        for (file in owned) {
            if (file in fine) continue
            package = by[file]
            gsub(/:[^,]*/, "", package)
            gsub(/, /, " or ", package)
            if (!(package in example) || file < example[package]) example[package] = file
        }
        for (package in example) print package "\t" example[package]
    }' "$work/closure" "$work/owners" "$work/names" | sort >"$work/missing"

if [[ -s $work/missing ]]; then
    while IFS=$'\t' read -r package file; do
        printf '%s: the package line does not bring %s, whose %s the lines used\n' \
            "$script" "$package" "$file" >&2
    done <"$work/missing"
    fail "the package line is not enough for the run line and the test line"
fi
echo "The package line brings every packaged file the run line and the test line used" \
    "(${#used[@]} files, $(wc -l <"$work/closure") packages with those of a minimal Debian)."
