#!/usr/bin/env bash
# The game in a browser: installs Debian's emscripten if missing, builds the
# page into build-web/ (the game compiled to WebAssembly, the assets packed
# beside it) and serves it on http://localhost:${ZK_WEB_PORT:-8000}/ for trying.
#   scripts/web.sh               build and serve
#   scripts/web.sh --build-only  build only (the browser test does this)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

install_missing() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "web: installing ${missing[*]}"
    local sudo_cmd=""
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo_cmd apt-get update -qq
    $sudo_cmd apt-get install -y -qq "${missing[@]}"
  fi
}
mapfile -t wanted < <(sed 's/#.*//' scripts/packages/web/web.txt | tr -s ' \t' '\n' | sed '/^$/d')
install_missing "${wanted[@]}"

# Debian's emscripten runs its JavaScript tools with whatever node is first
# on the path; they need Debian's own modules (acorn and friends).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EM_CACHE=${EM_CACHE:-$here/build-web/em-cache}
mkdir -p "$EM_CACHE"
# A first run copies the system libraries into the cache: keep that quiet.
if [ ! -d "$EM_CACHE/sysroot" ] && [ -d /usr/share/emscripten/cache/sysroot ]; then
  cp -r /usr/share/emscripten/cache/. "$EM_CACHE/"
fi

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web -j"$(nproc)"
cp platform/web/index.html build-web/index.html
echo "web: build-web/index.html, build-web/zarkenly.js, zarkenly.wasm, zarkenly.data"

if [ "${1:-}" = "--build-only" ]; then exit 0; fi
port=${ZK_WEB_PORT:-8000}
echo "web: serving on http://localhost:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
