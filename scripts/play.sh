#!/usr/bin/env bash
# Set up, build, and start the game.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
exec "$here/build/zarkenly"
