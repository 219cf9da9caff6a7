#!/usr/bin/env bash
# Runs every fuzz harness of a MOSAIC_FUZZ build for a bounded time, each
# seeded from its fixture folder, and fails when any of them finds a crash,
# a sanitizer report, a hang or a runaway allocation.
#
#   tools/run-fuzz.sh BUILD_DIR SECONDS [JOBS] [HARNESS...]
#
# JOBS harnesses run at once (default 1: the machine is shared with builds).
# Naming harnesses runs only those. New inputs go to
# BUILD_DIR/fuzz/corpus/<harness>/ (the fixtures stay as they are); findings
# to BUILD_DIR/fuzz/findings/, logs to BUILD_DIR/fuzz/logs/.
set -uo pipefail
build=${1:?build folder}
seconds=${2:-60}
jobs=${3:-1}
shift $(($# < 3 ? $# : 3))
only=("$@")
list="$build/fuzz-harnesses.txt"
[[ -f "$list" ]] || { echo "fuzz: no $list (configure with -DMOSAIC_FUZZ=ON)" >&2; exit 1; }
if [[ ! "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "fuzz: JOBS must be a positive count, not '$jobs'" >&2
    exit 1
fi
work="$build/fuzz"
# The process-long caches of the system libraries (fontconfig behind the
# system-font text, Mesa) are not leaks of the harness: the same rules as the
# sanitizer test run.
tools_dir=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="suppressions=$tools_dir/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
mkdir -p "$work/corpus" "$work/findings" "$work/logs"

# One harness: its log, and its exit status in <log>.status for the summary.
# The harness's own options (its dictionary, its limits) follow the common
# ones, and libFuzzer keeps the last of a flag given twice.
run_harness() {
    local harness=$1 seeds=$2 options=$3
    local corpus="$work/corpus/$harness" log="$work/logs/$harness.log"
    mkdir -p "$corpus"
    local own=()
    read -r -a own <<<"$options"
    # The first folder receives new inputs; the seed folder is only read.
    "$build/tests/fuzz/$harness" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
        -malloc_limit_mb=1536 -print_final_stats=1 -artifact_prefix="$work/findings/$harness-" \
        ${own[@]+"${own[@]}"} "$corpus" "$seeds" </dev/null >"$log" 2>&1
    echo $? >"$log.status"
}

harnesses=()
while read -r harness seeds options; do
    [[ -n "$harness" ]] || continue
    if [[ ${#only[@]} -ne 0 ]] && ! printf '%s\n' "${only[@]}" | grep -qx "$harness"; then
        continue
    fi
    harnesses+=("$harness")
    while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do wait -n; done
    echo "fuzz: $harness for ${seconds}s, seeded from $seeds"
    rm -f "$work/logs/$harness.log.status"
    run_harness "$harness" "$seeds" "$options" &
done <"$list"
wait
if [[ ${#only[@]} -ne 0 && ${#harnesses[@]} -ne ${#only[@]} ]]; then
    echo "fuzz: not every harness named is in $list: ${only[*]}" >&2
    exit 1
fi

failed=()
summary=()
for harness in "${harnesses[@]}"; do
    log="$work/logs/$harness.log"
    status=$(cat "$log.status" 2>/dev/null || echo "?")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    if [[ "$status" != 0 ]]; then
        failed+=("$harness")
        summary+=("$harness: FINDING after ${runs:-?} executions (exit $status, see $log)")
        grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$log" | head -5
    else
        summary+=("$harness: ${runs:-?} executions, no finding")
    fi
done

printf '%s\n' "${summary[@]}"
if [[ ${#failed[@]} -ne 0 ]]; then
    echo "fuzz: findings in ${failed[*]};" \
         "reproduce with $build/tests/fuzz/<harness> <file from $work/findings/>" >&2
    exit 1
fi
echo "fuzz: every harness ran ${seconds}s without a finding"
