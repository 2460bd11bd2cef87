#!/usr/bin/env bash
# The man page made from `verilune --help` documents every option the help
# names, and man renders it without a warning.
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

warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns about the page: $warnings"

[ "$failed" -eq 0 ] && echo "man page: $(help_options "$program" | wc -l) options documented, no warnings"
exit "$failed"
