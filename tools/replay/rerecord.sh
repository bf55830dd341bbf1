#!/bin/sh
# Rerecords the runs the determinism guard replays (tests/replay/runs/):
#
#     tools/replay/rerecord.sh            # with build/
#     ZK_BUILD=build-rep tools/replay/rerecord.sh
#
# Each run listed in tests/replay/runs/runs.txt is played by zarkenly-sim
# and kept as NAME.zkr, beside NAME.dumps.jsonl: the state at every hashed
# frame (the first whole, each later one as the change from the one before),
# which the guard diffs against when a hash no longer matches. Run it
# after a change that is meant to change play, and commit both files.
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${ZK_BUILD:-build}
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac
SIM="$BUILD/zarkenly-sim"
VALIDATOR="$BUILD/room-validator"
RUNS="$ROOT/tests/replay/runs"
for tool in "$SIM" "$VALIDATOR"; do
    [ -x "$tool" ] || { echo "rerecord: no $tool (build first, or set ZK_BUILD)" >&2; exit 2; }
done
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

json_field() { # FILE FIELD
    python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$1" "$2"
}

grep -v '^[[:space:]]*\(#\|$\)' "$RUNS/runs.txt" | while read -r name floor how frames; do
    # Where the run starts (the frames boot takes) and its first room.
    "$SIM" --quiet --floor "$floor" --frames 120 --record "$TMP/probe.zkr"
    "$SIM" --replay-info "$TMP/probe.zkr" > "$TMP/probe.json"
    start=$(json_field "$TMP/probe.json" start_frame)
    : > "$TMP/input.txt"
    case "$how" in
    route)
        "$SIM" --quiet --floor "$floor" --frames "$((start + 1))" --dump "$start:$TMP/first.json"
        room=$(json_field "$TMP/first.json" room)
        mkdir -p "$TMP/routes"
        if ! "$VALIDATOR" --script-dir "$TMP/routes" "$room" > "$TMP/validator.txt"; then
            echo "rerecord: $name: no route through $room: $(head -n 1 "$TMP/validator.txt")" >&2
            exit 2
        fi
        # The route counts from the room's first frame, the run's first.
        awk -v s="$start" '/^[0-9]/ { $1 = $1 + s } { print }' "$TMP/routes/$room.txt" \
            > "$TMP/input.txt"
        last=$(awk '/^[0-9]/ { f = $1 } END { print f + 0 }' "$TMP/input.txt")
        total=$((last + 90))
        ;;
    idle)
        total=$((start + frames))
        ;;
    *)
        echo "rerecord: $name: unknown way '$how'" >&2
        exit 2
        ;;
    esac
    "$SIM" --quiet --floor "$floor" --input "$TMP/input.txt" --frames "$total" \
        --record "$RUNS/$name.zkr"
    "$SIM" --quiet --replay "$RUNS/$name.zkr" --checkpoint-dumps "$RUNS/$name.dumps.jsonl"
    echo "rerecord: $name ($(json_field "$TMP/probe.json" floor_id), $how): $total frames"
done
