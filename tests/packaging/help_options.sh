# Sourced by the packaging tests. help_options PROGRAM prints every option the
# program's --help names anywhere, one a line: deliberately broader than the
# option lines the man page and the completion are made from, so an option
# those miss still shows up here.
help_options() {
  local help
  help=$("$1" --help) || return 1
  {
    grep -oE -- '(^|[[:space:](])--[a-z][a-z0-9-]*' <<<"$help"
    grep -oE -- '^ +-[a-zA-Z],' <<<"$help"
  } | grep -oE -- '-{1,2}[a-zA-Z][a-z0-9-]*' | sort -u
}
