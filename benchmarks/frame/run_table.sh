#!/bin/sh
# The bunnymark table: 32 px and 4 px sprites, N = 1k, 10k, 50k; the engine in
# a window (needs $DISPLAY, e.g. under Xvfb), headless with glFinish, and the
# bare GLES2 loop, one run each. Usage: run_table.sh [path/to/bench_bunnymark]
# Measure on idle cores: taskset -c 0-3 with LP_NUM_THREADS=4.
bench=${1:-$(dirname "$0")/../../build/benchmarks/bench_bunnymark}
for size in 32 4; do
  for count in 1000 10000 50000; do
    headless=$("$bench" --size "$size" --count "$count")
    echo "$headless" | sed "s/^/[$size px $count] /"
    if [ -n "$DISPLAY" ]; then
      "$bench" --size "$size" --count "$count" --window --engine-only | sed "s/^/[$size px $count] /"
    fi
  done
done
