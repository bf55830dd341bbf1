#!/usr/bin/env bash
# The AppStream screenshots: a few rooms as the headless runner draws them,
# enlarged twice with nearest-neighbour scaling so the pixels stay square.
#   packaging/make_screenshots.sh [BUILD_DIR] [OUT_DIR]
# BUILD_DIR holds zarkenly-sim (default build/), OUT_DIR gets the PNGs
# (default packaging/screenshots/). The runs are deterministic, so the same
# game makes the same pictures; commit them when the rooms change.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=${2:-$here/packaging/screenshots}
sim=$build/zarkenly-sim
python=/usr/bin/python3
if [ ! -x "$sim" ]; then
  echo "make_screenshots: no $sim (build it first: cmake --build $build --target zarkenly-sim)" >&2
  exit 1
fi
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# name, then the runner's arguments up to the frame shown
shots=(
  "floor-1|--floor 101|120"
  "castle-entrance|--room rm1FStage09|150"
  "bullets|--room rmTutorial03|70"
  "boss|--room rm2FBoss|200"
)
for s in "${shots[@]}"; do
  IFS='|' read -r name args frame <<<"$s"
  # shellcheck disable=SC2086  # the runner's arguments are meant to split
  "$sim" $args --frames "$((frame + 1))" --shot "$frame:$tmp/$name.png" --quiet
  "$python" - "$tmp/$name.png" "$out/$name.png" <<'PY'
import sys
from PIL import Image
src, dst = sys.argv[1], sys.argv[2]
im = Image.open(src).convert("RGB")
im.resize((im.width * 2, im.height * 2), Image.NEAREST).save(dst, optimize=True)
PY
  echo "make_screenshots: wrote $out/$name.png"
done
