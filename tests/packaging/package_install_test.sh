#!/usr/bin/env bash
# Installs the Debian package into this machine as a user would, uses it,
# removes it, and checks that nothing of it is left under /usr.
#   package_install_test.sh DEB           that package
#   package_install_test.sh --build DIR   the package cpack makes from the build tree DIR
# Exits 77 (skipped) when it cannot run here: not root, no apt, or a verilune
# this test did not install is present. One run at a time on the machine.
set -euo pipefail

skip() {
  echo "skipped: $*"
  exit 77
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
step() { echo "--- $*"; }

[ "$(id -u)" -eq 0 ] || skip "installing a package into the machine needs root"
command -v apt-get >/dev/null && command -v dpkg >/dev/null || skip "no apt-get and dpkg: not a Debian system"

work=$(mktemp -d)
chmod 755 "$work" # apt reads a local package as its own unprivileged user
# The lock serialises this test across build trees and lanes; the marker says a
# run installed the package and ended before removing it.
state=/run/lock
[ -d "$state" ] || state=/var/lock
lock=$state/verilune-package-test.lock
marker=$state/verilune-package-test.installed

remove_package() {
  timeout 300 env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=240 verilune \
    >"$work/remove.log" 2>&1 || { cat "$work/remove.log" >&2; return 1; }
}
cleanup() {
  local status=$?
  if [ -e "$marker" ]; then
    echo "--- removing the package left installed"
    remove_package && rm -f "$marker"
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

case ${1:-} in
  --build)
    build=${2:?usage: package_install_test.sh --build DIR}
    step "making the package from $build"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 \
      || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
    deb=$(find "$work/cpack" -maxdepth 1 -name 'verilune_*.deb')
    ;;
  "") fail "usage: package_install_test.sh DEB | --build DIR" ;;
  *) deb=$(realpath "$1") ;;
esac
[ -f "$deb" ] || fail "no package: '$deb'"
cp "$deb" "$work/"
deb=$work/$(basename "$deb")
version=$(dpkg-deb -f "$deb" Version)
mapfile -t paths < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's:^\./:/:' -e 's:/$::' | grep -v '^/\?$')

exec 9>"$lock"
flock -w 600 9 || fail "another run holds $lock"
if [ -e "$marker" ]; then
  step "removing the package an interrupted run left installed"
  remove_package || fail "cannot remove the package an earlier run left"
  rm -f "$marker"
fi
if dpkg-query -W -f='${Status}' verilune 2>/dev/null | grep -q ' installed$'; then
  skip "a verilune package is installed on this machine; this test does not replace it"
fi
existing=()
for path in "${paths[@]}"; do
  [ -d "$path" ] || [ ! -e "$path" ] || skip "$path exists and would be replaced"
  [ -d "$path" ] && existing+=("$path")
done

step "apt-get install ./$(basename "$deb")"
touch "$marker"
timeout 600 env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=300 \
  --no-install-recommends "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "apt-get install failed"; }
dpkg-query -W -f='${Status}' verilune | grep -q ' installed$' || fail "apt-get did not install verilune"

# As a user would run it, but with the settings and temporary files kept here.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share TMPDIR=$work/tmp
mkdir -p "$HOME" "$TMPDIR"
unset VERILUNE_PLUGINS_DIR VANTREL_REGISTRY_DIR VANTREL_BROKER_PIPE VANTREL_INTEGRITY_RID VERILUNE_HOST_TABLES

step "verilune --version"
[ "$(command -v verilune)" = /usr/bin/verilune ] || fail "verilune is not /usr/bin/verilune on PATH"
printed=$(verilune --version)
[ "$printed" = "verilune $version" ] || fail "verilune --version printed '$printed', not 'verilune $version'"

samples=/usr/share/verilune/samples
pdfs=$(find "$samples" -type f -iname '*.pdf' | wc -l)
[ "$pdfs" -gt 0 ] || fail "no sample PDFs in $samples"

# folder_run NAME [OPTIONS...]: a recursive run over the samples into
# $work/NAME/report.csv; its counts must agree with the samples and the report.
folder_run() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  local status=0
  verilune "$@" --folder "$samples" --recursive --csv "$work/$name/report.csv" \
    >"$work/$name/out" 2>"$work/$name/err" || status=$?
  cat "$work/$name/out"
  [ "$status" -le 1 ] || fail "$name: exit status $status: $(cat "$work/$name/err")"
  local processed failed rows
  processed=$(sed -n 's/^Files processed: //p' "$work/$name/out")
  failed=$(sed -n 's/^Failed to open: //p' "$work/$name/out")
  [ "$processed" = "$pdfs" ] || fail "$name: $processed files processed, the samples hold $pdfs PDF files"
  [ "$status" -eq $((failed > 0 ? 1 : 0)) ] || fail "$name: exit status $status with $failed files not opened"
  [ "$(head -n 1 "$work/$name/report.csv" | tr -d '\r')" = "File Path,Tagged Status,PDF/UA Compliance,PDF/A Compliance" ] \
    || fail "$name: the report has no header"
  rows=$(tail -n +2 "$work/$name/report.csv" | grep -c "^$samples/" || true)
  [ "$rows" -eq $((pdfs - failed)) ] || fail "$name: $rows report rows for $((pdfs - failed)) files opened"
}

step "verilune --folder $samples --recursive --csv report.csv"
folder_run plain

# The confined run has the broker, found in /usr/lib/verilune, keep the settings.
step "verilune --protected-mode --folder $samples --recursive --csv report.csv"
if verilune --protected-mode --menus >/dev/null 2>"$work/landlock" || ! grep -q 'Landlock' "$work/landlock"; then
  folder_run protected --protected-mode
  grep -q 'broker: launched VantrelBroker.exe and opened its channel' "$TMPDIR"/vantrel-*/VantrelSandboxDiag.log \
    || fail "the confined run did not start the broker"
  cmp -s "$work/plain/report.csv" "$work/protected/report.csv" || fail "the confined run's report differs"
else
  echo "this kernel cannot confine: $(cat "$work/landlock")"
fi

step "man -w verilune"
page=$(man -w verilune) || fail "man -w verilune found no page"
[ "$page" = /usr/share/man/man1/verilune.1.gz ] || fail "man -w verilune answered '$page'"
echo "$page"
MANPAGER=cat MANWIDTH=80 man verilune 2>/dev/null | grep -q -- '--folder' || fail "man verilune shows no --folder"

step "the desktop entry and its icon"
entry=/usr/share/applications/verilune.desktop
icon=/usr/share/icons/hicolor/scalable/apps/verilune.svg
[ -f "$entry" ] || fail "no desktop entry $entry"
[ -f "$icon" ] || fail "no icon $icon"
grep -qx 'Exec=verilune --gui %f' "$entry" || fail "the desktop entry does not start verilune --gui"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
else
  echo "no desktop-file-validate here (desktop-file-utils): the entry is not validated"
fi

step "apt-get purge verilune"
remove_package || fail "apt-get purge failed"
rm -f "$marker"
known=$(dpkg-query -W -f='${db:Status-Abbrev}' verilune 2>/dev/null || true)
case $known in
  "" | un*) ;;
  *) fail "dpkg still holds verilune in state '$known'" ;;
esac
left=()
for path in "${paths[@]}"; do
  [ -e "$path" ] || continue
  [ -d "$path" ] && printf '%s\n' "${existing[@]}" | grep -qxF -- "$path" && continue
  left+=("$path")
done
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
echo "installed, ran, showed its man page and desktop entry and left nothing of its ${#paths[@]} paths behind"
