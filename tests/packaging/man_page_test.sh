#!/usr/bin/env bash
# The man page made from `verilune --help` documents every option the help
# names, says what the answers mean, lists the exit statuses and gives
# examples that use real options, and man renders it without a warning.
#   man_page_test.sh PROGRAM MAN_PAGE
set -euo pipefail
program=$1
page=$2
source "$(dirname "$0")/help_options.sh"

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# help2man reads an option line as the option (with its placeholder), two
# spaces at least, then its text; with one space the text becomes part of the
# option's name in the page.
option_line='^  (-[a-zA-Z], |    )--[a-z][a-z0-9-]*([ =][A-Z][A-Z_]*)?'
while IFS= read -r line; do
  rest=$(sed -E "s/$option_line//" <<<"$line")
  [ -z "$rest" ] || [[ $rest == "  "* ]] || fail "help line needs two spaces (or a line break) before its text: '$line'"
done < <("$program" --help | grep -E -- "$option_line")

# The page's source with roff's hyphens and font changes taken out: rendered
# text would break long options across lines.
source_text=$(zcat -f "$page" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\f(..//g')
while IFS= read -r option; do
  grep -qE -- "(^|[^[:alnum:]-])$option([^[:alnum:]-]|\$)" <<<"$source_text" || fail "the man page lacks $option"
done < <(help_options "$program")

grep -qx '\.SH NAME' <<<"$source_text" || fail "the man page has no NAME section"
grep -qE '^verilune - .+' <<<"$source_text" || fail "the NAME line is not 'verilune - text'"

# section NAME: the page source's lines of section NAME, its heading left out.
section() { awk -v heading=".SH $1" '/^\.SH / { inside = ($0 == heading) } inside && !/^\.SH /' <<<"$source_text"; }

# Every exit status the program gives has its entry, and no other.
statuses=$(section '"EXIT STATUS"' | awk 'tag { print $2 } { tag = ($0 == ".TP") }' | paste -sd ' ')
[ "$statuses" = "0 1 2 3 4 130 143" ] || fail "EXIT STATUS lists '$statuses', not '0 1 2 3 4 130 143'"

# The examples --help ends with are in the page's EXAMPLES (set in the
# page's own form there), and each example runs the program with options it
# has (short ones given together taken one by one).
help_examples=$("$program" --help | awk '/^Examples:$/ { inside = 1; next } inside && /^  verilune / { sub(/^  /, ""); print }')
[ "$(grep -c . <<<"$help_examples")" -eq 3 ] || fail "--help does not end with three examples"
examples=$(section EXAMPLES | awk 'tag && /^\.B verilune/ { sub(/^\.B /, ""); print } { tag = ($0 == ".TP") }')
while IFS= read -r example; do
  grep -qxF -- "$example" <<<"$examples" || fail "EXAMPLES lacks --help's example '$example'"
done <<<"$help_examples"
[ "$(grep -c 'verilune' <<<"$examples")" -ge 6 ] || fail "EXAMPLES has fewer commands than --help's and the page's own"
while IFS= read -r option; do
  help_options "$program" | grep -qxF -- "$option" || fail "EXAMPLES uses $option, which --help does not name"
done < <(grep -oE -- '(^| )--?[a-zA-Z][a-z0-9-]*' <<<"$examples" | tr -d ' ' |
  sed -E '/^-[a-zA-Z]{2,}$/ { s/^-//; s/(.)/-\1\n/g; s/\n$// }' | sort -u)

# What the answers mean, as --help says it.
joined=$(tr '\n' ' ' <<<"$source_text")
for said in 'validate nothing' 'unless the file is also tagged' '"declared, not tagged"' '"repaired"'; do
  grep -qF -- "$said" <<<"$joined" || fail "the man page does not say $said"
done

warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns about the page: $warnings"

[ "$failed" -eq 0 ] && echo "man page: $(help_options "$program" | wc -l) options documented, no warnings"
exit "$failed"
