#!/usr/bin/env bash
# Runs every benchmark against the build in build/ and prints one table: each
# figure beside its baseline and their ratio. Build first (scripts/run.sh or
# scripts/test.sh). Takes a few minutes: the setup is timed over two real runs.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$top/build}

benchmarks=(
    "$build/bench/composer/composer_bench"
    "$build/bench/startup/startup_bench"
    "/usr/bin/python3 $top/bench/speech/speech_bench.py $build"
    "$build/bench/copier/copier_bench"
    "$build/bench/setup/setup_bench"
    "$build/bench/uninstall/removal_bench"
)

rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
for benchmark in "${benchmarks[@]}"; do
    echo "running ${benchmark##*/}" >&2
    $benchmark >>"$rows"
done

echo "Benchmarks of $(date -u +%Y-%m-%d), $(nproc) cores"
echo
echo "| figure | value | unit | baseline | ratio |"
echo "|---|---|---|---|---|"
awk -F'\t' 'NF == 5 { printf "| %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $5 }' "$rows"
