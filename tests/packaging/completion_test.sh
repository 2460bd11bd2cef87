#!/usr/bin/env bash
# The bash completion made from `verilune --help` offers every option the help
# names, and completes an option's value as its placeholder says: DIR folders
# only, PDF PDF files and folders, FILE any file.
#   completion_test.sh PROGRAM COMPLETION
set -euo pipefail
program=$1
completion=$2
source "$(dirname "$0")/help_options.sh"
bash_completion=/usr/share/bash-completion/bash_completion
[ -r "$bash_completion" ] || { echo "FAIL: $bash_completion missing (scripts/bootstrap package)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder"
touch "$work/report.pdf" "$work/notes.txt"

# complete WORDS...: what the completion offers for the last word, sorted, one a
# line; the way bash calls it on Tab.
complete_words() {
  (
    set +eu
    source "$bash_completion"
    source "$completion"
    cd "$work" || exit 1
    COMP_WORDS=(verilune "$@")
    COMP_CWORD=$#
    COMP_LINE="verilune $*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _verilune verilune "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sed 's:/$::' | sort
  )
}

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}
expect() {
  local what=$1 expected=$2
  shift 2
  local got
  got=$(complete_words "$@" | xargs)
  [ "$got" = "$expected" ] || fail "$what: 'verilune $*<Tab>' offers '$got', not '$expected'"
}

offered=$(complete_words -)
while IFS= read -r option; do
  grep -qxF -- "$option" <<<"$offered" || fail "'verilune -<Tab>' does not offer $option"
done < <(help_options "$program")

option_line='^  (-[a-zA-Z], |    )(--[a-z][a-z0-9-]*)[ =]([A-Z][A-Z_]*)'
checked=0
while read -r option placeholder; do
  case $placeholder in
    DIR) expect "$option takes a folder" "folder" "$option" "" ;;
    PDF) expect "$option takes a PDF file" "folder report.pdf" "$option" "" ;;
    FILE) expect "$option takes a file" "folder notes.txt report.pdf" "$option" "" ;;
    *) continue ;;
  esac
  checked=$((checked + 1))
done < <("$program" --help | sed -nE "s/$option_line.*/\\2 \\3/p")
[ "$checked" -gt 0 ] || fail "--help names no option with a DIR, PDF or FILE value"
expect "a source path is a PDF file or a folder" "folder report.pdf" ""

[ "$failed" -eq 0 ] && echo "completion: $(help_options "$program" | wc -l) options offered, $checked option values checked"
exit "$failed"
