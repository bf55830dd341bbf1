#!/usr/bin/env bash
# Two writers save into the same folder at once and are both killed with
# SIGKILL at random moments, N times over; after each round the folder must
# still hold a whole profile.
#   tools/reliability/double_writer_kill.sh [N] [BUILD] [MODE]
# MODE "save" (the default) runs two game instances: the lock keeps the
# second from saving. MODE "save-unlocked" takes the lock away, so both run
# the whole save protocol over the same files at once.
set -uo pipefail
n=${1:-300}
build=${2:-$(cd "$(dirname "$0")/../.." && pwd)/build}
mode=${3:-save}
bin=$build/reliability
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
good=0 none=0 damaged=0
for ((i = 0; i < n; i++)); do
    "$bin" "$mode" "$dir" > /dev/null &
    a=$!
    "$bin" "$mode" "$dir" > /dev/null &
    b=$!
    sleep "0.0$((RANDOM % 8))$((RANDOM % 10))"
    kill -9 "$a" 2> /dev/null
    sleep "0.00$((RANDOM % 5))"
    kill -9 "$b" 2> /dev/null
    wait "$a" "$b" 2> /dev/null
    out=$("$bin" check "$dir")
    case $out in
        good*) good=$((good + 1)) ;;
        none)
            # Nothing to load once a save was made is a lost profile.
            if [ "$good" -gt 0 ]; then
                damaged=$((damaged + 1)); echo "round $i: the profile is gone"
            else
                none=$((none + 1))
            fi ;;
        *) damaged=$((damaged + 1)); echo "round $i: $out" ;;
    esac
done
echo "two writers killed ($mode): $n rounds, $good whole, $none before the first save, $damaged damaged"
[ "$damaged" = 0 ]
