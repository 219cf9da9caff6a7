#!/bin/sh
# Boot to first frame, headless: the floor program, the shell on an empty
# scene and the shell on the demo. Usage: run_boot.sh [BUILD_DIR [TESSARO]] [RUNS]
# Measure on idle cores: taskset -c 0-3 with LP_NUM_THREADS=4.
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
tessaro=${2:-$build/tessaro}
runs=${3:-10}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The empty game is main.js alone: the start-up scripts are the engine's.
mkdir -p "$scratch/empty"
cp "$here/boot-empty/main.js" "$scratch/empty/"
"$build/benchmarks/bench_boot" --runs "$runs" "$build/benchmarks/bench_boot_floor"
"$build/benchmarks/bench_boot" --runs "$runs" "$tessaro" --headless --size 800x600 --frames 1 \
  --resources "$scratch/empty" --writable "$scratch/w-empty"
"$build/benchmarks/bench_boot" --runs "$runs" "$tessaro" --headless --size 800x600 --frames 1 \
  --resources "$here/../../samples/demo" --writable "$scratch/w-demo"
