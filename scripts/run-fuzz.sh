#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a set time, a few at once, each from its seed
# corpus, and prints the executions per target: run-fuzz.sh BUILD SECONDS PARALLEL [TARGET...].
# Findings land in BUILD/fuzz-findings/<target>/; the exit code is 1 when there are any.
set -euo pipefail
build=$1 seconds=$2 parallel=$3
shift 3
targets=(template scene data curve recipe wav controller clip skeleton settings)
[ $# -gt 0 ] && targets=("$@")
work=$build/fuzz-work
findings=$build/fuzz-findings
mkdir -p "$work" "$findings"

run_one() {
    local t=$1 build=$2 seconds=$3 work=$4 findings=$5
    mkdir -p "$work/$t" "$findings/$t"
    # The growing corpus starts from the seeds; the seeds themselves stay as they are.
    "$build/fuzz/fuzz_$t" "$work/$t" "$build/fuzz/corpus/$t" \
        -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -max_len=262144 \
        -print_final_stats=1 -artifact_prefix="$findings/$t/" \
        >"$work/$t.log" 2>&1 || true
}
export -f run_one
printf '%s\n' "${targets[@]}" |
    xargs -P "$parallel" -I{} bash -c 'run_one "$@"' _ {} "$build" "$seconds" "$work" "$findings"

status=0
printf '%-11s %14s %10s %s\n' target executions exec/s findings
for t in "${targets[@]}"; do
    runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$work/$t.log" | grep -Eo '[0-9]+$' || true)
    rate=$(grep -Eo 'stat::average_exec_per_sec: *[0-9]+' "$work/$t.log" | grep -Eo '[0-9]+$' || true)
    found=$(find "$findings/$t" -type f | wc -l)
    [ "$found" -gt 0 ] && status=1
    printf '%-11s %14s %10s %s\n' "$t" "${runs:-?}" "${rate:-?}" "$found"
done
[ $status -eq 0 ] || echo "fuzz: findings in $findings (logs in $work)" >&2
exit $status
