#!/bin/sh
# The bunnymark table: 32 px and 4 px sprites, N = 1k, 10k, 50k; both bare
# GLES2 loops (finishing each frame, pipelined), the engine headless with
# plain sprites and with batch nodes, and in a window (needs $DISPLAY, e.g.
# under Xvfb), one run each. Usage: run_table.sh [path/to/bench_bunnymark]
# Measure on idle cores: taskset -c 0-3 with LP_NUM_THREADS=4.
bench=${1:-$(dirname "$0")/../../build/benchmarks/bench_bunnymark}
for size in 32 4; do
  for count in 1000 10000 50000; do
    "$bench" --size "$size" --count "$count" | sed "s/^/[$size px $count] /"
    "$bench" --size "$size" --count "$count" --batch --engine-only | sed "s/^/[$size px $count batch] /"
    if [ -n "$DISPLAY" ]; then
      "$bench" --size "$size" --count "$count" --window --engine-only | sed "s/^/[$size px $count] /"
    fi
  done
done
