#!/usr/bin/env bash
# Builds every fuzz target with clang, seeds the corpora from the assets and
# runs all targets side by side for a bounded time.
#
#   tools/fuzz/run_all.sh [SECONDS] [JOBS]     (defaults: 60 s each, 6 at once)
#
# Environment: ZK_FUZZ_BUILD (build folder, default build-fuzz),
# ZK_FUZZ_TARGETS (space-separated names to run instead of all of fuzz/*.cpp).
# Each run logs to BUILD/runs/NAME/log.txt and leaves any crash-, slow-unit-,
# timeout- or oom- input beside it. Exits non-zero when any target failed.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
jobs=${2:-6}
build=${ZK_FUZZ_BUILD:-$repo/build-fuzz}

targets=${ZK_FUZZ_TARGETS:-}
if [[ -z $targets ]]; then
    for f in "$repo"/fuzz/*.cpp; do targets+=" $(basename "${f%.cpp}")"; done
fi

mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -DZK_FUZZ=ON -DZK_DESKTOP=OFF -DZK_TESTS=OFF \
    -DZK_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build/configure.log"
# shellcheck disable=SC2086
cmake --build "$build" -j"$jobs" --target $(printf 'fuzz_%s ' $targets)
"$repo/tools/fuzz/seed_corpora.sh" "$build/corpus"

# Undefined behaviour stops the run like a crash instead of scrolling past.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
run_one() {
    local t=$1 dir=$build/runs/$1
    mkdir -p "$dir" "$build/corpus/$t"
    (cd "$dir" && "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -dict="$repo/tools/fuzz/dict/numbers.dict" "$build/corpus/$t" > log.txt 2>&1)
}
declare -A pid_of
failed=()
running=0
for t in $targets; do
    while ((running >= jobs)); do
        wait -n || true
        running=$(jobs -rp | wc -l)
    done
    run_one "$t" &
    pid_of[$t]=$!
    running=$((running + 1))
done
for t in $targets; do
    if wait "${pid_of[$t]}"; then
        echo "fuzz_$t: $(grep -E '^Done [0-9]+ runs' "$build/runs/$t/log.txt" || echo 'no summary')"
    else
        echo "fuzz_$t: FAILED, see $build/runs/$t/log.txt"
        failed+=("$t")
    fi
done
((${#failed[@]} == 0))
