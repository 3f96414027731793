#!/usr/bin/env bash
# install-and-start.sh <build folder> <sample survey program>
# Installs the build into a temporary prefix and checks what the install
# holds: the program, its libraries and engine, its data and help, a valid
# desktop entry that starts it and the icon that entry names, and only run
# paths that never search the working folder. Then starts the installed
# program on a small sample survey, offscreen, from an unrelated working
# folder with no library path set: once as installed, once through a link
# in another folder (as /usr/local/bin/orvane would be).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
samplesurvey=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.txt"
bin=$(sed -n 's/^CMAKE_INSTALL_BINDIR:PATH=//p' "$build/CMakeCache.txt")
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")/orvane
# An empty DATADIR is GNUInstallDirs' way of saying DATAROOTDIR.
share=$(sed -n 's/^CMAKE_INSTALL_DATADIR:PATH=//p' "$build/CMakeCache.txt")
[ -n "$share" ] || share=$(sed -n 's/^CMAKE_INSTALL_DATAROOTDIR:PATH=//p' "$build/CMakeCache.txt")
for file in "$bin/orvane" "$libdir/libOrvaneSDK.so" "$share/orvane/data/Orvane.cfg" "$share/orvane/help/EN/Home.html" \
            "$share/orvane/help/CN/Home.html" "$share/applications/orvane.desktop" \
            "$share/icons/hicolor/64x64/apps/orvane.png" "$share/icons/hicolor/scalable/apps/orvane.svg"; do
  [ -e "$prefix/$file" ] || fail "the install holds no $file"
done

# The desktop entry: valid by the desktop's own checker, starting the
# installed program, with an icon the theme holds.
entry=$prefix/$share/applications/orvane.desktop
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
fi
grep -qx "Exec=\"$prefix/$bin/orvane\" %f" "$entry" || fail "the desktop entry does not start $prefix/$bin/orvane: $(cat "$entry")"
grep -qx 'Icon=orvane' "$entry" || fail "the desktop entry names no icon orvane"
grep -qx 'Type=Application' "$entry" || fail "the desktop entry is no application"

bash "$here/runpaths-safe.sh" "$prefix" "$prefix/$bin/orvane" "$prefix/$bin/Ombrel" "$prefix/$libdir/libOrvaneSDK.so"

"$samplesurvey" --out "$work/survey/images" --count 3 --size 320x240 --calib "$work/survey/calib" \
  --project "$work/survey/Survey.orv" >/dev/null

mkdir -p "$work/links"
ln -s "$prefix/$bin/orvane" "$work/links/orvane"
data="$prefix/$bin/$(realpath -m --relative-to="$prefix/$bin" "$prefix/$share/orvane")/data"
for program in "$prefix/$bin/orvane" "$work/links/orvane"; do
  run=$work/run-$(basename "$(dirname "$program")")
  bash "$here/start-and-check.sh" "$program" "$data" "$prefix/$libdir" "$work/survey/Survey.orv" "$run"
done
