#!/bin/bash
# Runs every test binary of a build whole and under shuffle seeds (every
# case must pass whatever ran before it in its process), JOBS binaries at a
# time; a binary's runs go one after another, since they share its scratch
# folder. Without SEEDS: every seed of tools/test-order-seeds.txt (the first
# three and each that once found an order fault), which every run repeats,
# and RANDOM_SEEDS (default 4) drawn anew and printed, so that the tree keeps
# trying orders it has not seen (a failing run names its seed: add it to the
# list with the fault it found). Logs in BUILD/test-order/; fails when any
# run did.
#   tools/run-test-order.sh BUILD [JOBS] [SEEDS...]
set -u
build=${1:?usage: run-test-order.sh BUILD [JOBS] [SEEDS...]}
jobs=${2:-$(nproc)}
shift $(($# < 2 ? $# : 2))
list="$(dirname "$0")/test-order-seeds.txt"
kept=$(grep -v '^#' "$list" | awk 'NF { print $1 }' | sort -un | tr '\n' ' ')
[ -n "$kept" ] || { echo "no seeds in $list" >&2; exit 1; }
drawn=""
for _ in $(seq "${RANDOM_SEEDS:-4}"); do
    # GoogleTest takes seeds from 1 to 99999.
    drawn="$drawn $(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))"
done
if [ $# -gt 0 ]; then
    seeds=$*
else
    seeds="$kept${drawn# }"
    echo "Shuffle seeds: $kept(kept in $list) and${drawn:- none} (drawn for this run)."
fi
logs="$build/test-order"
rm -rf "$logs" && mkdir -p "$logs"
export logs seeds

run_binary() {
    local binary=$1 name status=0
    name=$(basename "$binary")
    for mode in whole $seeds; do
        local log="$logs/$name.$mode.log" args=(--gtest_color=no)
        [ "$mode" = whole ] || args+=(--gtest_shuffle "--gtest_random_seed=$mode")
        # Run from the tests' folder, as CTest does.
        if (cd "$(dirname "$binary")" && "./$name" "${args[@]}") >"$log" 2>&1; then
            echo "passed $name ($mode)"
        else
            echo "FAILED $name ($mode): $log"
            grep -E '^\[  FAILED  \]' "$log" | sort -u | head -20
            tail -n 5 "$log"
            status=1
        fi
    done
    return $status
}
export -f run_binary

binaries=$(find "$build/tests" -maxdepth 1 -name 'test_*' -type f -perm -u+x | sort)
[ -n "$binaries" ] || { echo "no test binaries in $build/tests" >&2; exit 1; }
# Each binary's runs go to xargs as one job; its status 123 means one failed.
if echo "$binaries" | xargs -P "$jobs" -I{} bash -c 'run_binary "$1"' _ {}; then
    echo "Every test binary passed whole and under shuffle seeds $seeds."
else
    echo "Some runs failed; their logs are in $logs/." >&2
    exit 1
fi
