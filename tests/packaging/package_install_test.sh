#!/usr/bin/env bash
# Installs the Debian packages into this machine as a user would: first
# `verilune` alone, as on a machine without Qt (nothing of Qt in what it
# depends on, the command line runs, --gui says what is missing), then
# `verilune-gui` beside it (the window's module loads, the desktop entry is
# valid and leaves the desktop's PDF viewer the default); removes them and
# checks that nothing of them is left under /usr.
#   package_install_test.sh VERILUNE_DEB VERILUNE_GUI_DEB   those packages
#   package_install_test.sh --build DIR                     the packages cpack makes from the build tree DIR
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

packages=(verilune-gui verilune)
# The packages dpkg knows of, the window's first: it depends on the program.
known_packages() {
  local package
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null | grep -q '^.[ifhuwtc]' && echo "$package"
  done
  return 0
}
purge() {
  [ $# -gt 0 ] || return 0
  timeout 300 env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=240 "$@" \
    >"$work/remove.log" 2>&1 || { cat "$work/remove.log" >&2; return 1; }
}
remove_package() {
  local -a present
  mapfile -t present < <(known_packages)
  purge "${present[@]}"
}
apt_install() {
  timeout 600 env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=300 \
    --no-install-recommends "$@" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "apt-get install $* failed"; }
}
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q ' installed$'; }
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
    step "making the packages from $build"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 \
      || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
    deb=$(find "$work/cpack" -maxdepth 1 -name 'verilune_*.deb')
    gui_deb=$(find "$work/cpack" -maxdepth 1 -name 'verilune-gui_*.deb')
    ;;
  "") fail "usage: package_install_test.sh VERILUNE_DEB VERILUNE_GUI_DEB | --build DIR" ;;
  *)
    deb=$(realpath "$1")
    gui_deb=$(realpath "${2:?usage: package_install_test.sh VERILUNE_DEB VERILUNE_GUI_DEB}")
    ;;
esac
[ -f "$deb" ] || fail "no package: '$deb'"
[ -f "$gui_deb" ] || fail "no package: '$gui_deb'"
cp "$deb" "$gui_deb" "$work/"
deb=$work/$(basename "$deb")
gui_deb=$work/$(basename "$gui_deb")
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-deb -f "$deb" Package)" = verilune ] || fail "$deb is not the package verilune"
[ "$(dpkg-deb -f "$gui_deb" Package)" = verilune-gui ] || fail "$gui_deb is not the package verilune-gui"
[ "$(dpkg-deb -f "$gui_deb" Version)" = "$version" ] || fail "the two packages are of different versions"
contents() { dpkg-deb --fsys-tarfile "$1" | tar -t | sed -e 's:^\./:/:' -e 's:/$::' | grep -v '^/\?$'; }
mapfile -t program_paths < <(contents "$deb")
mapfile -t gui_paths < <(contents "$gui_deb")
paths=("${program_paths[@]}" "${gui_paths[@]}")

step "what each package holds and depends on"
module=/usr/lib/verilune/libverilune-window.so
entry=/usr/share/applications/verilune.desktop
icon=/usr/share/icons/hicolor/scalable/apps/verilune.svg
holds() { printf '%s\n' "${@:2}" | grep -qxF -- "$1"; }
for path in /usr/bin/verilune /usr/lib/verilune/VANTVerilune.api /usr/lib/verilune/VantrelBroker \
  /usr/lib/verilune/libVantrelUI.so /usr/share/man/man1/verilune.1.gz /usr/share/doc/verilune/copyright; do
  holds "$path" "${program_paths[@]}" || fail "verilune does not hold $path"
done
for path in "$module" "$entry" "$icon" /usr/share/doc/verilune-gui/copyright; do
  holds "$path" "${gui_paths[@]}" || fail "verilune-gui does not hold $path"
  holds "$path" "${program_paths[@]}" && fail "verilune holds $path, which is the window's"
done
depends=$(dpkg-deb -f "$deb" Depends)
gui_depends=$(dpkg-deb -f "$gui_deb" Depends)
echo "verilune depends on: $depends"
echo "verilune-gui depends on: $gui_depends"
grep -qi 'qt' <<<"$depends" && fail "verilune depends on Qt: $depends"
grep -qF "verilune (= $version)" <<<"$gui_depends" || fail "verilune-gui does not depend on verilune (= $version)"
grep -q 'libqt6widgets6' <<<"$gui_depends" || fail "verilune-gui does not depend on Qt's widgets"

exec 9>"$lock"
flock -w 600 9 || fail "another run holds $lock"
if [ -e "$marker" ]; then
  step "removing the package an interrupted run left installed"
  remove_package || fail "cannot remove the package an earlier run left"
  rm -f "$marker"
fi
for package in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q ' installed$'; then
    skip "a $package package is installed on this machine; this test does not replace it"
  fi
done
existing=()
for path in "${paths[@]}"; do
  [ -d "$path" ] || [ ! -e "$path" ] || skip "$path exists and would be replaced"
  [ -d "$path" ] && existing+=("$path")
done

step "apt-get install ./$(basename "$deb") (the program alone)"
touch "$marker"
apt_install "$deb"
installed verilune || fail "apt-get did not install verilune"
installed verilune-gui && fail "installing verilune brought verilune-gui in"
# What a machine without Qt would have to fetch for it: nothing of Qt.
closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
  --no-enhances --installed verilune | grep -v '^ ' | sort -u)
grep -i 'qt' <<<"$closure" && fail "verilune pulls in Qt through its dependencies"
[ ! -e "$module" ] || fail "$module is there without verilune-gui"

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

step "verilune --gui without verilune-gui"
status=0
verilune --gui >"$work/gui.out" 2>"$work/gui.err" || status=$?
[ "$status" -eq 2 ] || fail "verilune --gui without its window ended with status $status"
grep -qF "verilune: --gui needs the desktop window, which is not installed: no '$module' (on Debian it comes with the package verilune-gui)" \
  "$work/gui.err" || fail "verilune --gui without its window said: $(cat "$work/gui.err")"
cat "$work/gui.err"

step "apt-get install ./$(basename "$gui_deb")"
apt_install "$gui_deb"
installed verilune-gui || fail "apt-get did not install verilune-gui"
[ -f "$module" ] || fail "no window module $module"
ldd "$module" | grep -q 'not found' && fail "$module needs a library that is missing: $(ldd "$module")"
# Without a display the module itself answers: it was found and loaded.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM verilune --gui >"$work/gui.out" 2>"$work/gui.err" || status=$?
[ "$status" -eq 2 ] || fail "verilune --gui without a display ended with status $status"
grep -qF 'verilune: --gui needs a display: no display: DISPLAY is not set' "$work/gui.err" \
  || fail "verilune --gui without a display said: $(cat "$work/gui.err")"

step "the desktop entry and its icon"
[ -f "$entry" ] || fail "no desktop entry $entry"
[ -f "$icon" ] || fail "no icon $icon"
grep -qx 'Exec=verilune --gui %f' "$entry" || fail "the desktop entry does not start verilune --gui"
grep -qx 'MimeType=application/pdf;' "$entry" || fail "the desktop entry does not offer itself for PDF files"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
else
  echo "no desktop-file-validate here (desktop-file-utils): the entry is not validated"
fi
"$(dirname "$0")/pdf_default_test.sh" "$entry"

step "apt-get purge verilune-gui (the program stays)"
purge verilune-gui || fail "apt-get purge verilune-gui failed"
installed verilune || fail "removing verilune-gui removed verilune"
[ ! -e "$module" ] && [ ! -e "$entry" ] || fail "verilune-gui left its files"
[ "$(verilune --version)" = "verilune $version" ] || fail "verilune no longer runs without verilune-gui"

step "apt-get purge verilune"
remove_package || fail "apt-get purge failed"
rm -f "$marker"
for package in "${packages[@]}"; do
  known=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)
  case $known in
    "" | un*) ;;
    *) fail "dpkg still holds $package in state '$known'" ;;
  esac
done
left=()
for path in "${paths[@]}"; do
  [ -e "$path" ] || continue
  [ -d "$path" ] && printf '%s\n' "${existing[@]}" | grep -qxF -- "$path" && continue
  left+=("$path")
done
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
echo "installed verilune alone and with verilune-gui, ran them, and left nothing of their ${#paths[@]} paths behind"
