#!/usr/bin/env bash
# Kills a saving writer with SIGKILL at a random moment, N times over, and
# checks after each kill that the save folder still holds a whole profile.
#   tools/reliability/kill_during_save.sh [N] [BUILD]      (N: 1000)
set -uo pipefail
n=${1:-1000}
build=${2:-$(cd "$(dirname "$0")/../.." && pwd)/build}
bin=$build/reliability
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
good=0 none=0 damaged=0
for ((i = 0; i < n; i++)); do
    "$bin" save "$dir" > /dev/null &
    pid=$!
    sleep "0.0$((RANDOM % 8))$((RANDOM % 10))"
    kill -9 "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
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
        *) damaged=$((damaged + 1)); echo "kill $i: $out" ;;
    esac
done
echo "kill -9 during saving: $n kills, $good whole, $none before the first save, $damaged damaged"
[ "$damaged" = 0 ]
