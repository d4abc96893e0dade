#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang and libFuzzer in build-fuzz/ and runs each one for
# a bounded time (default 60 seconds each). Inputs worth keeping stay in build-fuzz/corpus/<target>;
# a crash is written to build-fuzz/crashes/<target>/ and ends the script with an error.
#   scripts/fuzz.sh [seconds] [target...]
set -euo pipefail

cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${JOBS:-2}

if [[ ! -f $build/build.ninja ]]; then
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVELLORA_FUZZ=ON -DVELLORA_BENCH=OFF
fi
cmake --build "$build" -j "$jobs" --target fuzz_targets

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    mapfile -t targets < "$build/fuzz/targets.txt"
fi

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    crashes=$build/crashes/$target
    mkdir -p "$corpus" "$crashes"
    seeds=()
    if [[ -z $(ls -A "$corpus") ]]; then
        seeds=(env VELLORA_FUZZ_SEEDS="$corpus")
    fi
    echo "== $target for ${seconds}s (log: $build/logs/$target.log)"
    mkdir -p "$build/logs"
    status=0
    "${seeds[@]}" "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$crashes/" -print_final_stats=1 "$corpus" >"$build/logs/$target.log" 2>&1 ||
        status=$?
    grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb|SUMMARY)' \
        "$build/logs/$target.log" || true
    if [[ $status -ne 0 || -n $(ls -A "$crashes") ]]; then
        echo "$target failed (exit $status): see $build/logs/$target.log and $crashes" >&2
        exit 1
    fi
done
