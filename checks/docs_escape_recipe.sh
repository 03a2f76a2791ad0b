#!/usr/bin/env bash
# Checks the README's recipe for a new message: the one line of its code blocks that turns a
# message in quotes into the escapes src/person.cpp writes. Run on each of the program's own
# messages in place of the README's example, it must print a string literal that stands, as it
# is, in src/person.cpp; so the recipe and the code cannot drift apart. On the example itself, it
# must print what the README shows.
#
# usage: checks/docs_escape_recipe.sh README
set -euo pipefail
readme=$1
# shellcheck source=checks/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

mapfile -t recipes < <(code_lines "$readme" | grep -F 'iconv -f UTF-8 -t GBK | od ')
((${#recipes[@]} == 1)) || fail "$readme has ${#recipes[@]} recipe lines in its code blocks, expected 1"
recipe=${recipes[0]}
[[ $recipe =~ ^echo\ \"[^\"]+\"\ \| ]] || fail "the recipe does not start with echo \"MESSAGE\" |: $recipe"
pipeline=${recipe#echo \"*\" |}

count=0
while read -r behaviour message; do
    literal=$(echo "$message" | bash -c "$pipeline") || fail "the recipe failed on the $behaviour message"
    grep -qF "$literal" "$root/src/person.cpp" ||
        fail "for the $behaviour message the recipe prints $literal, which src/person.cpp does not hold"
    count=$((count + 1))
done <"$root/tests/messages.txt"
# And on the README's own example, whose escapes the README shows in the definition it walks
# through.
example=${recipe#echo \"}
example=${example%%\"*}
literal=$(echo "$example" | bash -c "$pipeline") || fail "the recipe failed on its example"
grep -qF "std::cout << $literal;" "$readme" ||
    fail "for its example the recipe prints $literal, which $readme does not show written out"
echo "docs_escape_recipe: the recipe in $readme gives each of the $count messages as src/person.cpp writes it"
