#!/usr/bin/env bash
# The Windows installer under Wine, each case in a fresh prefix of its own
# with a stand-in Acrobat and Acrobat Reader (their install paths in the
# registry, empty plug-ins folders) and a user's plug-in settings.
#   installer_test.sh install-remove SETUP BIN_DIR BROKER_I686 SAMPLES WORK
#   installer_test.sh upgrade        SETUP BIN_DIR BROKER_I686 SAMPLES WORK
#   installer_test.sh first-page     SETUP WORK DISPLAY_FILE ARTIFACTS_DIR
set -euo pipefail

mode=${1:?mode}
setup=${2:?installer}
shift 2
case $mode in
  install-remove | upgrade) bin_dir=$1 broker_i686=$2 samples=$3 work=$4 ;;
  first-page) work=$1 display_file=$2 artifacts=$3 ;;
  *) echo "installer_test: unknown mode $mode" >&2; exit 2 ;;
esac

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko prompts, and no menu entries written into the real
# desktop for the shortcut the installer makes.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

drive=$WINEPREFIX/drive_c
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Verilune'
settings_key='HKCU\Software\Vantrel\VANTVerilune.INI\Verilune'
acrobat=$drive/'Program Files/Adobe/Acrobat DC/Acrobat/plug_ins'
reader=$drive/'Program Files/Adobe/Acrobat DC/Reader/plug_ins'
start_menu=$drive/'ProgramData/Microsoft/Windows/Start Menu/Programs'
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else fail "$what"; fi
}

cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  # A passing run leaves nothing; a failing one leaves its prefix to look at.
  if [ "$failures" -eq 0 ] && [ "${status:-1}" -eq 0 ]; then rm -rf "$work"; fi
}
trap 'status=$?; cleanup' EXIT

# Runs a Windows program with a time limit and waits until everything it
# started (an uninstaller runs from a copy of itself) has ended.
wine_run() {
  local rc=0
  timeout 300 "$WINE" "$@" </dev/null || rc=$?
  timeout 120 "$WINESERVER" -w || true
  return "$rc"
}

new_prefix() {
  rm -rf "$work"
  mkdir -p "$WINEPREFIX"
  "$WINE" wineboot -i </dev/null >/dev/null 2>&1 || true
  timeout 120 "$WINESERVER" -w
  [ -f "$WINEPREFIX/system.reg" ] || { echo "installer_test: the Wine prefix did not initialise" >&2; exit 1; }
}

# The hosts as their installers record themselves (Reader's path with the
# trailing backslash some versions write), an older Acrobat whose folder is
# gone, and the settings a user of the plug-in already has.
fake_hosts() {
  mkdir -p "$acrobat" "$reader"
  cat >"$work/hosts.reg" <<'EOF'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Adobe\Adobe Acrobat\DC\InstallPath]
@="C:\\Program Files\\Adobe\\Acrobat DC\\Acrobat"

[HKEY_LOCAL_MACHINE\Software\Adobe\Adobe Acrobat\2017\InstallPath]
@="C:\\Program Files (x86)\\Adobe\\Acrobat 2017\\Acrobat"

[HKEY_LOCAL_MACHINE\Software\Adobe\Acrobat Reader\DC\InstallPath]
@="C:\\Program Files\\Adobe\\Acrobat DC\\Reader\\"

[HKEY_CURRENT_USER\Software\Vantrel\VANTVerilune.INI\Verilune]
"FolderPath"="C:\\Reports\\In"
"ShowInAlert"=dword:00000000
EOF
  local file=$work/hosts.reg
  wine_run reg import "Z:${file//\//\\}" >/dev/null 2>&1
}

reg_query() { "$WINE" reg query "$@" </dev/null 2>/dev/null | tr -d '\r'; }
# `reg query KEY` answers with its values, or fails when the key is gone.
key_exists() { timeout 60 "$WINE" reg query "$1" </dev/null >/dev/null 2>&1; }
key_absent() { ! key_exists "$1"; }

# Names of the files under a folder, one per line, sorted.
listing() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }

# What an install must have done, wherever it put the program.
check_installed() {
  local program=$1 values
  local expected
  expected=$(
    printf '%s\n' VANTVerilune.api VantrelBroker.exe VantrelUI.dll install.log uninstall.exe verilune.exe verilune.ico
    listing "$samples" | sed 's|^|samples/|'
  )
  check "the program's folder holds the program, its samples and the uninstaller, nothing else" \
    test "$(listing "$program")" = "$(printf '%s\n' "$expected" | LC_ALL=C sort)"
  check "the program's plug-in is the build's" cmp -s "$program/VANTVerilune.api" "$bin_dir/VANTVerilune.api"
  check "the program's broker is the 64-bit one it runs" cmp -s "$program/VantrelBroker.exe" "$bin_dir/VantrelBroker.exe"
  check "Acrobat's plug-ins folder holds the plug-in and the broker" \
    test "$(listing "$acrobat")" = "$(printf '%s\n' VANTVerilune.api VantrelBroker.exe)"
  check "the plug-in in Acrobat's folder is the build's" cmp -s "$acrobat/VANTVerilune.api" "$bin_dir/VANTVerilune.api"
  check "the broker beside it is the 32-bit one" cmp -s "$acrobat/VantrelBroker.exe" "$broker_i686"
  check "Reader's plug-ins folder holds the plug-in" test -f "$reader/VANTVerilune.api"
  check "the Start menu has one Verilune entry" \
    test "$(find "$start_menu" -maxdepth 1 -iname '*verilune*' -printf '%f\n')" = Verilune.lnk

  values=$(reg_query "$uninstall_key")
  local name data
  while IFS='|' read -r name data; do
    check "Add or Remove Programs: $name $data" grep -qxF "    $name    REG_SZ    $data" <<<"$values"
  done <<EOF
DisplayName|Verilune
DisplayVersion|$version
Publisher|Vantrel
DisplayIcon|$program_win\verilune.ico
InstallLocation|$program_win
UninstallString|"$program_win\uninstall.exe"
QuietUninstallString|"$program_win\uninstall.exe" /S
EOF
  check "Add or Remove Programs: a size" grep -qE '^    EstimatedSize    REG_DWORD    0x[0-9a-f]*[1-9a-f]' <<<"$values"
  check "the record names both plug-ins folders once" \
    test "$(grep -cE '^    PlugIns[0-9]+    REG_SZ' <<<"$values")" = 2
  check "the install log says what went where" \
    grep -qF 'Acrobat DC\Acrobat\plug_ins\VANTVerilune.api' <(iconv -f UTF-16 -t UTF-8 "$program/install.log")
  check "the user's settings are there" grep -qF 'C:\Reports\In' <<<"$(reg_query "$settings_key")"
}

# verilune.exe from the program's folder checks the samples installed with it.
check_program_runs() {
  local rc=0
  timeout 300 "$WINE" "$program_win\\verilune.exe" --folder "$program_win\\samples" --recursive \
    --csv 'C:\report.csv' </dev/null >"$work/run.out" 2>&1 || rc=$?
  # Two samples are made not to open (damaged, password): the run says so
  # and exits 1, having checked every sample.
  check "verilune.exe checked the samples (exit $rc)" test "$rc" -eq 1
  local pdfs
  pdfs=$(find "$samples" -type f -iname '*.pdf' | wc -l)
  check "it processed all $pdfs sample PDFs" grep -qxF "Files processed: $pdfs" <(tr -d '\r' <"$work/run.out")
  check "two did not open" grep -qxF "Failed to open: 2" <(tr -d '\r' <"$work/run.out")
  local report=$drive/report.csv
  check "its report has the header" grep -qxF 'File Path,Tagged Status,PDF/UA Compliance,PDF/A Compliance' \
    <(tr -d '\r' <"$report")
  check "tagged.pdf is tagged" grep -qE '\\samples\\tagged\.pdf"?,Yes,' "$report"
  check "untagged.pdf is not" grep -qE '\\samples\\untagged\.pdf"?,No,' "$report"
  check "pdfua-1.pdf declares PDF/UA-1" grep -qE '\\accessible\\pdfua-1\.pdf"?,Yes,PDF/UA-1,' "$report"
}

# The uninstaller as Add or Remove Programs has it, silent.
uninstall() {
  local quiet rc=0
  quiet=$(reg_query "$uninstall_key" /v QuietUninstallString | sed -n 's/^    QuietUninstallString    REG_SZ    //p')
  check "the quiet uninstall command is recorded" test -n "$quiet"
  # "C:\...\uninstall.exe" /S → the program and its switch, extra switches after.
  local exe=${quiet#\"}
  exe=${exe%%\"*}
  wine_run "$exe" /S "$@" || rc=$?
  check "the uninstaller exits 0 (exit $rc)" test "$rc" -eq 0
}

check_removed() {
  local program=$1
  check "the program's folder is gone" test ! -e "$program"
  check "the uninstall key is gone" key_absent "$uninstall_key"
  check "the Start-menu entry is gone" test ! -e "$start_menu/Verilune.lnk"
  check "the uninstall log says what it removed" \
    grep -qF 'Removed C:\Program Files\Adobe\Acrobat DC\Acrobat\plug_ins\VANTVerilune.api' \
    <(iconv -f UTF-16 -t UTF-8 "$drive"/users/*/Temp/verilune-uninstall.log)
}

version=$(basename "$setup" | sed -n 's/^verilune-\(.*\)-setup\.exe$/\1/p')

case $mode in
  install-remove)
    new_prefix
    fake_hosts
    program=$drive/'Program Files/Verilune'
    program_win='C:\Program Files\Verilune'
    rc=0
    wine_run "$setup" /S || rc=$?
    check "the silent install exits 0 (exit $rc)" test "$rc" -eq 0
    check_installed "$program"
    check "Reader's plug-ins folder holds the plug-in and the broker" \
      test "$(listing "$reader")" = "$(printf '%s\n' VANTVerilune.api VantrelBroker.exe)"
    check "nothing went where the older Acrobat was recorded" test ! -e "$drive/Program Files (x86)/Adobe"
    check_program_runs
    rm -f "$drive/report.csv"
    # The run remembered its folder: the settings as the user now has them.
    settings=$(reg_query "$settings_key")
    check "the run's settings are remembered" grep -qF 'Verilune\samples' <<<"$settings"

    uninstall
    check_removed "$program"
    check "Acrobat's plug-ins folder is empty again" test -z "$(ls -A "$acrobat")"
    check "Reader's plug-ins folder is empty again" test -z "$(ls -A "$reader")"
    check "the user's settings are kept as they were" test "$(reg_query "$settings_key")" = "$settings"
    ;;

  upgrade)
    new_prefix
    fake_hosts
    # Another of the maker's plug-ins already lives in Reader, with its broker.
    printf 'other plug-in' >"$reader/VANTOther.api"
    printf 'their broker' >"$reader/VantrelBroker.exe"
    wine_run reg add 'HKCU\Software\Vantrel\VANTOther.INI\Other' /v Kept /d yes /f >/dev/null 2>&1
    program=$drive/Tools/Verilune
    program_win='C:\Tools\Verilune'
    rc=0
    wine_run "$setup" /S "/D=$program_win" || rc=$?
    check "the first install exits 0 (exit $rc)" test "$rc" -eq 0
    first=$(reg_query "$uninstall_key" | grep -v EstimatedSize)
    # The second finds the folder the first recorded.
    rc=0
    wine_run "$setup" /S || rc=$?
    check "the install over it exits 0 (exit $rc)" test "$rc" -eq 0
    check_installed "$program"
    check "the user's settings are as they were" \
      test "$(reg_query "$settings_key" | grep -c -e 'C:\\Reports\\In' -e 'ShowInAlert    REG_DWORD    0x0')" = 2
    check "the uninstall entry is as the first install left it" \
      test "$(reg_query "$uninstall_key" | grep -v EstimatedSize)" = "$first"
    check "nothing went under Program Files" test ! -e "$drive/Program Files/Verilune"
    check "Reader's folder: the other plug-in, its broker, and ours" \
      test "$(listing "$reader")" = "$(printf '%s\n' VANTOther.api VANTVerilune.api VantrelBroker.exe)"
    check "the other plug-in's broker is untouched" test "$(cat "$reader/VantrelBroker.exe")" = 'their broker'

    uninstall /REMOVESETTINGS
    check_removed "$program"
    check "Acrobat's plug-ins folder is empty again" test -z "$(ls -A "$acrobat")"
    check "Reader's folder keeps the other plug-in and its broker" \
      test "$(listing "$reader")" = "$(printf '%s\n' VANTOther.api VantrelBroker.exe)"
    check "the settings the user asked to remove are gone" key_absent 'HKCU\Software\Vantrel\VANTVerilune.INI'
    check "the other plug-in's settings are kept" grep -qF yes <<<"$(reg_query 'HKCU\Software\Vantrel\VANTOther.INI\Other')"
    ;;

  first-page)
    new_prefix
    mkdir -p "$artifacts"
    export DISPLAY
    DISPLAY=$(cat "$display_file")
    # No window manager on the virtual display: Wine draws the frame itself.
    wine_run reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    timeout 300 "$WINE" "$setup" </dev/null >/dev/null 2>&1 &
    setup_pid=$!
    title="Verilune $version Setup"
    window=$(timeout 120 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1) || true
    check "the installer's window \"$title\" shows" test -n "$window"
    if [ -n "$window" ]; then
      sleep 2 # its page drawn
      shot=$artifacts/installer-first-page.png
      rm -f "$shot"
      import -window root -crop "$(xdotool getwindowgeometry --shell "$window" |
        awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{printf "%dx%d+%d+%d", w, h, x, y}')" \
        "$shot"
      check "a screenshot of its first page is kept in $shot" test -s "$shot"
      check "the screenshot shows more than a blank window" \
        test "$(convert "$shot" -format '%k' info:)" -gt 50
      # Cancel, confirmed: the exit code a cancelled install has. The
      # question comes in a second window of the same title.
      xdotool windowfocus --sync "$window" key Escape
      confirm=""
      for _ in $(seq 60); do
        confirm=$(xdotool search --onlyvisible --name "^$title\$" | grep -vx "$window" | head -n1) || true
        [ -n "$confirm" ] && break
        sleep 0.5
      done
      check "cancelling asks first" test -n "$confirm"
      [ -z "$confirm" ] || xdotool windowfocus --sync "$confirm" key Return
    fi
    # Gone within a minute, or stopped.
    for _ in $(seq 60); do kill -0 "$setup_pid" 2>/dev/null || break; sleep 1; done
    kill "$setup_pid" 2>/dev/null || true
    rc=0
    wait "$setup_pid" || rc=$?
    check "a cancelled install exits 1 (exit $rc)" test "$rc" -eq 1
    check "a cancelled install leaves no program folder" test ! -e "$drive/Program Files/Verilune"
    ;;
esac

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed; the prefix is kept in $WINEPREFIX" >&2
  exit 1
fi
echo "all checks passed"
