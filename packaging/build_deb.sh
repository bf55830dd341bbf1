#!/usr/bin/env bash
# Builds the Debian package from a fresh Release build:
#   packaging/build_deb.sh [OUT_DIR]
# configures and builds in build-deb/ (removed first, so nothing of an older
# configuration leaks in), then CPack's DEB generator installs the build to
# /usr in a staging folder and packs it: package zarkenly, the version of
# CMakeLists.txt's project(), dependencies found by dpkg-shlibdeps. The .deb
# lands in OUT_DIR (default build-deb/). Install it with
#   sudo apt install ./build-deb/zarkenly_*.deb
# The game saves in the player's XDG data folder, never under /usr.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${ZK_DEB_BUILD_DIR:-$here/build-deb}
out=${1:-$build}
for tool in cmake cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || {
    echo "build_deb: $tool is missing (scripts/setup.sh installs the build packages)" >&2
    exit 1
  }
done
rm -rf "$build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZK_TESTS=OFF -DZK_BENCH=OFF -DZK_DESKTOP=ON
cmake --build "$build" -j"$(nproc)"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out")
deb=$(find "$out" -maxdepth 1 -name 'zarkenly_*.deb' -newer "$build/CMakeCache.txt" | sed -n 1p)
[ -n "$deb" ] || {
  echo "build_deb: cpack made no package" >&2
  exit 1
}
rm -rf "$out/_CPack_Packages"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
echo "build_deb: $deb"
