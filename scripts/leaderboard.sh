#!/usr/bin/env bash
# The Challenge leaderboard service on SQLite, with one command: installs
# what is missing, builds, and serves on http://127.0.0.1:${ZK_LEADERBOARD_PORT:-8088}/
# with the scores in ${ZK_LEADERBOARD_DATA:-$HOME/.local/share/zarkenly-leaderboard}.
# ZK_LEADERBOARD_DATABASE="host=... dbname=... user=..." uses PostgreSQL instead.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
data=${ZK_LEADERBOARD_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/zarkenly-leaderboard}
exec "$here/build/zarkenly-leaderboard" --port "${ZK_LEADERBOARD_PORT:-8088}" --data "$data" "$@"
