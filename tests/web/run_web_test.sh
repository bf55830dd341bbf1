#!/usr/bin/env bash
# CTest's browser test: the page that scripts/web.sh built, played in headless
# Chromium against zarkenly-sim (tests/web/web_test.mjs).
#   run_web_test.sh SOURCE_DIR BINARY_DIR
set -euo pipefail
src=$1
bin=$2
web="$src/build-web"
if [ ! -f "$web/zarkenly.wasm" ]; then
  echo "run_web_test: $web has no build; scripts/test.sh makes one (scripts/web.sh --build-only)" >&2
  exit 1
fi
for tool in node npm /usr/bin/chromium; do
  command -v "$tool" >/dev/null || { echo "run_web_test: $tool is missing (scripts/packages/web/web.txt)" >&2; exit 1; }
done
cd "$src/tests/web"
if [ ! -d node_modules/playwright-core ] || [ ! -d node_modules/pngjs ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
exec node web_test.mjs "$web" "$bin/zarkenly-sim" "$bin/Testing/web"
