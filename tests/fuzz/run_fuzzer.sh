#!/usr/bin/env bash
# Fuzzes one target for a bounded time. A crash, leak, timeout or running out
# of memory fails the run; libFuzzer then leaves the input in the target's
# regressions folder, where the replay test picks it up from then on.
# usage: run_fuzzer.sh <fuzzer> <seconds> <seed corpus> <regressions> <work corpus> [dictionary]
set -euo pipefail
fuzzer=$1 seconds=$2 seeds=$3 regressions=$4 work=$5 dictionary=${6:-}
mkdir -p "$work" "$regressions"
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536
         -print_final_stats=1 -artifact_prefix="$regressions/")
[ -n "$dictionary" ] && options+=(-dict="$dictionary")
exec "$fuzzer" "${options[@]}" "$work" "$seeds"
