#!/usr/bin/env bash
# Checks that the docs name a preset, where a learner picks it in Visual Studio, by what Visual
# Studio shows: its displayName. A doc writes that label in quotes, then the preset's name in
# code in brackets: "On Windows: ..." (`msvc-dev`), or in Chinese “On Windows: ...”（`msvc-dev`）.
# Each such pair must be a configure preset that Visual Studio lists on Windows, with the
# displayName CMakePresets.json gives it now. A paragraph or list item that names the configure
# preset box ("configure preset", 配置预设) may name a preset only so. The docs must hold at
# least one pair, so that the check cannot pass on docs that lost them all.
#
# usage: checks/docs_vs_presets.sh
# shellcheck disable=SC2016 # the backquotes are Markdown's, around code, and ${hostSystemName} CMake's
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
cd "$root"
# grep and sed read the Chinese quotes and brackets as characters, not bytes.
export LC_ALL=C.UTF-8

# listed FOLDER: the configure presets that cmake lists for the CMakePresets.json in FOLDER,
# each as "NAME<tab>LABEL", the label being the displayName, or the name where it has none.
listed() {
    (cd "$1" && cmake --list-presets=all) >"$work/listing" ||
        fail "cmake cannot list the presets of $1/CMakePresets.json: see above"
    awk '/^Available / { configure = ($0 == "Available configure presets:"); next }
        configure && match($0, /^  "[^"]+"/) {
            name = substr($0, 4, RLENGTH - 4)
            label = substr($0, RLENGTH + 1)
            sub(/^ +- /, "", label)
            sub(/^ +$/, "", label)
            print name "\t" (label == "" ? name : label)
        }' "$work/listing"
}

# Visual Studio lists a preset where its condition holds on Windows: a copy of the file in which
# the host's name reads Windows shows which.
mkdir "$work/windows"
sed 's/\${hostSystemName}/Windows/g' CMakePresets.json >"$work/windows/CMakePresets.json"
declare -A windows_label any_label
while IFS=$'\t' read -r name label; do
    windows_label[$name]=$label
    any_label[$name]=$label
done < <(listed "$work/windows")
while IFS=$'\t' read -r name label; do any_label[$name]=$label; done < <(listed "$root")
((${#windows_label[@]})) || fail "cmake lists no configure preset on Windows"

# Each paragraph or list item outside code blocks, on one line, as "DOC:LINE<tab>TEXT".
mapfile -t markdown < <(printf '%s\n' "${docs[@]}" | grep '\.md$')
for doc in "${markdown[@]}"; do
    awk -v doc="$doc" '
        function flush() { if (text != "") print doc ":" start "\t" text; text = "" }
        /^ *```/ { flush(); fenced = !fenced; next }
        fenced { next }
        /^$/ || /^#/ { flush(); next }
        /^ *([-*]|[0-9]+\.) / { flush() }
        { if (text == "") start = FNR; text = text (text == "" ? "" : " ") $0 }
        END { flush() }' "$doc"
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
            "$script" "$place" "$name" >&2
        wrong=$((wrong + 1))
    elif [[ $label != "${windows_label[$name]}" ]]; then
        printf '%s: %s: "%s" (`%s`), but Visual Studio shows %s as "%s", its displayName in CMakePresets.json\n' \
            "$script" "$place" "$label" "$name" "$name" "${windows_label[$name]}" >&2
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
            "$script" "$place" "$name" "${any_label[$name]}" "${any_label[$name]}" "$name" >&2
        wrong=$((wrong + 1))
    done
done < <(grep -iE $'\t.*(configure preset|配置预设)' "$work/units")
((wrong == 0)) || exit 1
echo "docs_vs_presets: the docs name $pairs presets as Visual Studio shows them, by their displayName"
