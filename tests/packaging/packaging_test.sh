#!/usr/bin/env bash
# The installed game and its package, checked from a finished build:
#   packaging_test.sh CASE SOURCE_DIR BUILD_DIR
# CASE is one of
#   install    cmake --install into a scratch prefix puts every file in its
#              place, and the installed zarkenly-sim plays from the installed
#              assets (not the source tree's), also after the prefix is moved
#   desktop    desktop-file-validate passes on the desktop entry
#   metainfo   appstreamcli validate --no-net passes on the metainfo, and every
#              screenshot it names is committed at the size it says
#   icons      every hicolor icon is there at its size and is what
#              tools/art/icon.py draws
#   deb        the .deb (CPack, from this build) names its package, version
#              and dependencies, and dpkg -x unpacks every installed file
# A tool that is missing fails the case: nothing here is skipped.
set -euo pipefail
case_name=${1:?case}
src=${2:?source dir}
build=${3:?build dir}
app_id=io.github.zarkenly.Zarkenly
sizes=(16 32 48 64 128 256)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/packages/packaging.txt lists it; scripts/setup.sh installs it)"
  done
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zk-packaging.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"

# Every file the install puts down, relative to the prefix (the assets are
# checked one by one against the source tree).
expected_files() {
  printf '%s\n' bin/zarkenly bin/zarkenly-sim \
    share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
    share/man/man6/zarkenly.6 share/man/man6/zarkenly-sim.6 \
    share/doc/zarkenly/README.md share/doc/zarkenly/LICENSE-baekmuk.txt \
    share/doc/zarkenly/LICENSE-shinonome.txt
  for s in "${sizes[@]}"; do
    echo "share/icons/hicolor/${s}x${s}/apps/$app_id.png"
  done
  (cd "$src/assets" && find . -type f ! -name '*.md' | sed 's|^\./|share/zarkenly/assets/|')
}

check_tree() {  # root: every expected file is there, the same as its source
  local root=$1 f missing=0
  while read -r f; do
    if [ ! -f "$root/$f" ]; then
      echo "missing: $root/$f" >&2
      missing=1
    fi
  done < <(expected_files)
  [ "$missing" = 0 ] || fail "files missing under $root"
  [ -x "$root/bin/zarkenly" ] && [ -x "$root/bin/zarkenly-sim" ] || fail "binaries under $root/bin are not executable"
  (cd "$src/assets" && find . -type f ! -name '*.md') | while read -r f; do
    cmp -s "$src/assets/$f" "$root/share/zarkenly/assets/$f" || fail "installed $f differs from assets/$f"
  done
  [ -z "$(find "$root/share/zarkenly/assets" -name '*.md')" ] || fail "notes for the data editors were installed"
}

# The room the run shows at frame 59 and the world's state then, as a dump.
sim_dump() {  # sim out
  "$1" --floor 101 --frames 60 --dump "59:$2" --quiet || fail "$1 --floor 101 failed"
  [ -s "$2" ] || fail "$1 wrote no dump"
}

png_size() {  # file -> "W H" from the PNG header
  od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'
}

case "$case_name" in
install)
  need "${CMAKE_COMMAND:-cmake}"
  prefix=$scratch/prefix
  "${CMAKE_COMMAND:-cmake}" --install "$build" --prefix "$prefix" >"$scratch/install.log" || {
    cat "$scratch/install.log" >&2
    fail "cmake --install failed"
  }
  check_tree "$prefix"
  # The installed runner plays exactly as the build's does ...
  sim_dump "$build/zarkenly-sim" "$scratch/build.json"
  sim_dump "$prefix/bin/zarkenly-sim" "$scratch/installed.json"
  cmp -s "$scratch/build.json" "$scratch/installed.json" || fail "the installed zarkenly-sim plays differently from the build's"
  # ... and from its own copy: change the room it shows there and it shows
  # the change.
  room=$(grep -o '"room": *"[^"]*"' "$scratch/installed.json" | sed -n 1p | sed 's/.*"\([^"]*\)"$/\1/')
  [ -n "$room" ] || fail "no room in the dump"
  room_file=$prefix/share/zarkenly/assets/rooms/$room.room
  [ -f "$room_file" ] || fail "the dump's room $room is not installed"
  # Flagged as not designed yet, the room loads as its stand-in: a run that
  # reads the installed file plays differently.
  cp "$room_file" "$scratch/room.saved"
  { echo 'placeholder = 1'; cat "$scratch/room.saved"; } >"$room_file"
  sim_dump "$prefix/bin/zarkenly-sim" "$scratch/changed.json"
  cmp -s "$scratch/installed.json" "$scratch/changed.json" &&
    fail "changing the installed $room.room changed nothing: the installed runner does not read its installed assets"
  cp "$scratch/room.saved" "$room_file"
  # A prefix moved as a whole still finds its data.
  mv "$prefix" "$scratch/moved"
  sim_dump "$scratch/moved/bin/zarkenly-sim" "$scratch/moved.json"
  cmp -s "$scratch/build.json" "$scratch/moved.json" || fail "the moved installation plays differently"
  ;;
desktop)
  need desktop-file-validate
  desktop-file-validate "$src/packaging/$app_id.desktop" || fail "desktop-file-validate"
  grep -qx 'Exec=zarkenly' "$src/packaging/$app_id.desktop" || fail "the entry does not start zarkenly"
  grep -qx "Icon=$app_id" "$src/packaging/$app_id.desktop" || fail "the entry's icon is not $app_id"
  grep -qx 'Categories=Game;ArcadeGame;' "$src/packaging/$app_id.desktop" || fail "categories"
  ;;
metainfo)
  need appstreamcli python3
  meta=$src/packaging/$app_id.metainfo.xml
  appstreamcli validate --no-net "$meta" || fail "appstreamcli validate --no-net"
  grep -q "<release version=\"$version\"" "$meta" || fail "no release $version (the project's VERSION) in the metainfo"
  # Every screenshot address ends in a file committed under packaging/screenshots
  # at the size the metainfo gives.
  python3 - "$meta" >"$scratch/shots.txt" <<'PY' || fail "cannot read the screenshots"
import sys
import xml.etree.ElementTree as ET
for img in ET.parse(sys.argv[1]).getroot().iter("image"):
    print(img.text.strip().rsplit("/", 1)[-1], img.get("width"), img.get("height"))
PY
  [ -s "$scratch/shots.txt" ] || fail "the metainfo names no screenshot"
  while read -r name w h; do
    f=$src/packaging/screenshots/$name
    [ -f "$f" ] || fail "screenshot $name is not in packaging/screenshots"
    [ "$(png_size "$f")" = "$w $h" ] || fail "$name is $(png_size "$f"), the metainfo says $w $h"
  done <"$scratch/shots.txt"
  ;;
icons)
  [ -x /usr/bin/python3 ] || fail "/usr/bin/python3 is missing"
  for s in "${sizes[@]}"; do
    f=$src/packaging/icons/hicolor/${s}x${s}/apps/$app_id.png
    [ -f "$f" ] || fail "no ${s}x${s} icon"
    [ "$(png_size "$f")" = "$s $s" ] || fail "the ${s}x${s} icon is $(png_size "$f")"
  done
  /usr/bin/python3 "$src/tools/art/icon.py" --check ||
    fail "the icons differ from what tools/art/icon.py draws: run /usr/bin/python3 tools/art/icon.py"
  ;;
deb)
  need "${CPACK_COMMAND:-cpack}" dpkg-deb dpkg-shlibdeps
  "${CPACK_COMMAND:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log" >&2
    fail "cpack -G DEB failed"
  }
  deb=$(find "$scratch/out" -maxdepth 1 -name '*.deb' | sed -n 1p)
  [ -n "$deb" ] || fail "cpack made no .deb"
  [ "$(dpkg-deb -f "$deb" Package)" = zarkenly ] || fail "package name"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  for lib in libc6 libsdl2 libpng16 libstdc++6; do
    grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib"
  done
  dpkg -x "$deb" "$scratch/root"
  check_tree "$scratch/root/usr"
  # nothing outside /usr, and the installed runner plays from the package
  [ "$(ls "$scratch/root")" = usr ] || fail "the package puts files outside /usr: $(ls "$scratch/root")"
  sim_dump "$scratch/root/usr/bin/zarkenly-sim" "$scratch/deb.json"
  sim_dump "$build/zarkenly-sim" "$scratch/build.json"
  cmp -s "$scratch/build.json" "$scratch/deb.json" || fail "the packaged zarkenly-sim plays differently from the build's"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "packaging $case_name: ok"
