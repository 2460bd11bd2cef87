#!/usr/bin/env bash
# pdf_default_test.sh ENTRY: the desktop entry ENTRY offers Verilune for PDF
# files ("Open With") and leaves the desktop's PDF viewer their default. Each
# case is a scratch XDG environment holding a viewer, the desktop's or the
# user's default list when the case has one, and then ENTRY beside them; the
# default is asked of xdg-mime (xdg-utils) and of GIO, as the desktops ask.
set -euo pipefail

entry=${1:?usage: pdf_default_test.sh ENTRY}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in xdg-mime gio update-desktop-database; do
  command -v "$tool" >/dev/null || { echo "no $tool here: the default application is not checked"; exit 0; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# default_of ROOT DESKTOP: "xdg-mime's answer gio's answer" for PDF files in
# the scratch environment ROOT, as the desktop DESKTOP (may be empty) asks.
default_of() {
  local root=$1 desktop=$2 gio_default
  update-desktop-database "$root/data/applications"
  local -a environment=(env -i PATH="$PATH" HOME="$root/home" XDG_CONFIG_HOME="$root/home/.config"
    XDG_DATA_HOME="$root/home/.local/share" XDG_CONFIG_DIRS="$root/etc" XDG_DATA_DIRS="$root/data"
    XDG_CURRENT_DESKTOP="$desktop")
  gio_default=$("${environment[@]}" gio mime application/pdf | sed -n 's/^Default application for .*: //p')
  echo "$("${environment[@]}" xdg-mime query default application/pdf) $gio_default"
}

# check NAME VIEWER DESKTOP LIST: LIST (a default list's path below the
# scratch root, or empty) names VIEWER the default, when there is one.
check() {
  local name=$1 viewer=$2 desktop=$3 list=$4 root=$work/$1 before after
  mkdir -p "$root/data/applications" "$root/home/.config" "$root/etc"
  printf '[Desktop Entry]\nType=Application\nName=Viewer\nExec=true %%f\nMimeType=application/pdf;\n' \
    >"$root/data/applications/$viewer"
  if [ -n "$list" ]; then
    mkdir -p "$(dirname "$root/$list")"
    printf '[Default Applications]\napplication/pdf=%s\n' "$viewer" >"$root/$list"
  fi
  before=$(default_of "$root" "$desktop")
  [ "$before" = "$viewer $viewer" ] || fail "$name: the viewer alone is not the default ($before)"
  cp "$entry" "$root/data/applications/verilune.desktop"
  after=$(default_of "$root" "$desktop")
  echo "$name: default for application/pdf with Verilune installed: $after"
  [ "$after" = "$viewer $viewer" ] || fail "$name: installing Verilune took PDF files from $viewer ($after)"
  env -i PATH="$PATH" HOME="$root/home" XDG_DATA_DIRS="$root/data" XDG_CONFIG_DIRS="$root/etc" \
    XDG_CONFIG_HOME="$root/home/.config" XDG_DATA_HOME="$root/home/.local/share" \
    gio mime application/pdf | sed -n '/^Recommended applications:/,$p' | grep -qx $'\tverilune.desktop' \
    || fail "$name: Verilune is not offered for PDF files"
}

check gnome org.gnome.Evince.desktop GNOME data/applications/gnome-mimeapps.list
check kde-default-list okularApplication_pdf.desktop KDE data/applications/kde-mimeapps.list
check user-choice xpdf.desktop "" home/.config/mimeapps.list
check system-choice zathura.desktop XFCE etc/mimeapps.list
check no-default-list org.gnome.Evince.desktop "" ""
echo "the PDF viewer stays the default in every case, and Verilune is offered beside it"
