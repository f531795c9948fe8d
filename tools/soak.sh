#!/bin/bash
# The long soak: ten million hostile calls over every export (half of them
# with platform calls failing at random), the fault sweep, 1,000 open/close
# cycles and 100,000 frames on Wine's real device, and the native fuzzers for
# longer than the test command gives them. Prints the figures at the end; it
# passes when crashes, hangs, fence faults and leaks are all 0. Before them,
# each failed program is named with its log; a failed hostile-call process
# also with its seed and the line that replays it.
#   GLIDE_SOAK_CALLS (10000000), GLIDE_SOAK_SHARDS (half the cores, 2 to
#   10), GLIDE_SOAK_CHUNK (calls per process, 10000), GLIDE_SOAK_CYCLES
#   (1000), GLIDE_SOAK_FRAMES (100000), GLIDE_SOAK_FUZZ_SECONDS (120 per
#   native fuzzer), GLIDE_SOAK_SEED (first seed, 1000), GLIDE_SOAK_HANG_MS
#   (120000).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/build.sh" >/dev/null || exit 1
calls=${GLIDE_SOAK_CALLS:-10000000}
# One shard for every two cores, from 2 to 10: each runs Wine, its worker
# thread and Mesa's.
cores=$(nproc); auto=$((cores / 2)); [ "$auto" -lt 2 ] && auto=2; [ "$auto" -gt 10 ] && auto=10
shards=${GLIDE_SOAK_SHARDS:-$auto}
# Mesa's rasterizer otherwise starts a thread for every core in every
# process, 150 of them with ten shards on fifteen cores; so loaded, two
# read-backs (GetRenderTargetData) of 880 processes did not return within
# the 20 s hang watchdog, where the same seeds replay in a second.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
# Long processes of random calls die now and then outside the library, at
# the first draws of a new device: Mesa's "Unable to allocate section
# memory", or a write to address 0 in ucrtbase.dll under wined3d's
# DrawPrimitiveUP. Both came only after 20,000 calls or more and a dozen
# devices in one process, and the same seeds replayed in a fresh process run
# clean: the fault lies in what the process has gathered, not in the calls.
# Processes of 10,000 calls stay clear of it.
chunk=${GLIDE_SOAK_CHUNK:-10000}
# A call is slow after 20 s and hung after this. Under a loaded soak a
# frame-buffer read lock now and then waited more than 20 s in
# GetRenderTargetData for Wine's worker thread, where the same seed replays
# in a few seconds: such calls are counted as slow, and only one that never
# returns within the limit is a hang.
hang_ms=${GLIDE_SOAK_HANG_MS:-120000}
first=${GLIDE_SOAK_SEED:-1000}
logs=$(mktemp -d /tmp/glide2x-soak.XXXXXX)
echo "soak: logs in $logs"
. "$root/tools/winenv.sh"
winenv_template "$root/build/wine-template"

# One program under its own display and prefix; its output goes to $2.
run_windows() {
    local log=$1 limit=$2; shift 2
    bash -c '
        . "$1/tools/winenv.sh"
        run=$(mktemp -d /tmp/glide2x-soak-run.XXXXXX)
        winenv_start "$run" "$1/build/wine-template" "$1/build/win32/bin/desktop_keeper.exe" >/dev/null
        cd "$1/build/win32/bin"
        GLIDE_TEST_TIMEOUT=$2 "$1/tools/wine-run.sh" "${@:3}"
        rc=$?
        cd /; winenv_stop; rm -rf "$run"
        exit $rc
    ' run "$root" "$limit" "$@" >"$log" 2>&1
}

fuzz_shard() {
    local shard=$1 done=0 n=0 seed inject
    local share=$(( (calls + shards - 1) / shards ))
    while [ "$done" -lt "$share" ]; do
        seed=$((first + n * shards + shard))
        inject=0; [ $((seed % 2)) -eq 1 ] && inject=300
        local this=$chunk; [ $((share - done)) -lt "$this" ] && this=$((share - done))
        GLIDE_HOSTILE_SEED=$seed GLIDE_HOSTILE_CALLS=$this GLIDE_HOSTILE_INJECT=$inject GLIDE_HOSTILE_HANG_MS=$hang_ms \
            run_windows "$logs/fuzz-$seed.log" 3000 ./call_fuzz_test.exe --gtest_filter=HostileCalls.Replay
        local rc=$?
        # The whole run, for a failure that printed no replay line of its own.
        echo "soak run: GLIDE_HOSTILE_SEED=$seed GLIDE_HOSTILE_CALLS=$this GLIDE_HOSTILE_INJECT=$inject" \
            "call_fuzz_test.exe --gtest_filter=HostileCalls.Replay" >>"$logs/fuzz-$seed.log"
        echo "exit $rc" >>"$logs/fuzz-$seed.log"
        done=$((done + this)); n=$((n + 1))
    done
}

pids=()
for s in $(seq 0 $((shards - 1))); do fuzz_shard "$s" & pids+=($!); done
( GLIDE_LONG_CYCLES=${GLIDE_SOAK_CYCLES:-1000} GLIDE_LONG_FRAMES=${GLIDE_SOAK_FRAMES:-100000} \
    run_windows "$logs/long.log" 20000 ./long_run_test.exe; echo "exit $?" >>"$logs/long.log"
  run_windows "$logs/sweep.log" 1200 ./fault_injection_test.exe; echo "exit $?" >>"$logs/sweep.log" ) &
pids+=($!)

fuzz_failed=0
for fuzzer in "$root"/build/fuzz/bin/*_fuzz; do
    name=$(basename "$fuzzer")
    corpus="$root/tests/fuzz/corpus/${name%_fuzz}"
    args=(); [ -d "$corpus" ] && args=("$(mktemp -d)" "$corpus")
    if ! "$fuzzer" -max_total_time="${GLIDE_SOAK_FUZZ_SECONDS:-120}" -seed=7 -max_len=4096 "${args[@]}" \
        >"$logs/$name.log" 2>&1; then
        fuzz_failed=$((fuzz_failed + 1)); echo "soak: $name FAILED"; tail -20 "$logs/$name.log"
    fi
done
for p in "${pids[@]}"; do wait "$p"; done

# Each failed program: what failed, its log, and for the hostile caller the
# seed and the line that replays it (the caller's own, which stops at the
# failing call, or else the whole run's).
report_failure() {
    local log=$1 what=$2
    echo "soak: FAILED $what ($(grep -E '^exit [0-9]+' "$log" | tail -1)), log $log"
    tr -d '\r' <"$log" | grep -E "^hostile calls: |^\[  FAILED  \] .* \([0-9]+ ms\)$" | sed 's/^/  /'
    tr -d '\r' <"$log" | grep -E -A4 ": Failure$" | grep -v '^--$' | head -15 | sed 's/^/  /'
}
for log in $(grep -L "^exit 0" "$logs"/fuzz-*.log 2>/dev/null); do
    seed=${log##*/fuzz-}; seed=${seed%.log}
    report_failure "$log" "hostile calls of seed $seed"
    replay=$(tr -d '\r' <"$log" | grep -E "^replay: " | tail -1)
    [ -n "$replay" ] || replay="replay: $(grep -E '^soak run: ' "$log" | tail -1 | sed 's/^soak run: //')"
    echo "  $replay"
done
for log in "$logs/long.log" "$logs/sweep.log"; do
    grep -q "^exit 0" "$log" 2>/dev/null || report_failure "$log" "$(basename "$log" .log)"
done

sum() { cat "$logs"/fuzz-*.log | grep -Eo "$1 [0-9]+" | awk '{s += $NF} END {print s + 0}'; }
count() { cat "$logs"/fuzz-*.log "$logs/long.log" "$logs/sweep.log" | grep -c "hostile calls: $1" ; }
crashes=$(count CRASH); hangs=$(count HANG); fences=$(count "FENCE FAULT")
imbalances=$(count "STACK IMBALANCE")
timeouts=$(grep -l "^exit 124" "$logs"/*.log 2>/dev/null | wc -l)
failed=$(grep -L "^exit 0" "$logs"/fuzz-*.log "$logs/long.log" "$logs/sweep.log" | wc -l)
leaks=$(sum "leaks")
leaked_runs=$(grep -l "alive after the close\|kernel handles\|committed private bytes\|not in a record" \
    "$logs"/long.log "$logs"/sweep.log "$logs"/fuzz-*.log 2>/dev/null | wc -l)
echo "soak figures:"
echo "  calls made        $(sum '^calls')"
echo "  faults injected   $(( $(sum 'faults injected') + $(grep -Eo '^[0-9]+ checked calls' "$logs/sweep.log" | awk '{s += $1} END {print s + 0}') ))"
echo "  opens             $(sum 'opens')"
echo "  cycles            $(grep -Eo '^cycles [0-9]+' "$logs/long.log" | awk '{print $2}')"
echo "  frames            $(( $(sum 'frames') + $(grep -Eo '^frames [0-9]+' "$logs/long.log" | awk '{s += $2} END {print s + 0}') ))"
echo "  downloads         $(sum 'downloads')"
echo "  message boxes     $(sum 'message boxes')"
echo "  slow calls        $(sum 'slow calls')"
echo "  crashes           $crashes"
echo "  hangs             $((hangs + timeouts))"
echo "  fence faults      $fences"
echo "  stack imbalances  $imbalances"
echo "  leaks             $((leaks + leaked_runs))"
echo "  failed programs   $failed"
echo "  failed fuzzers    $fuzz_failed"
[ $((crashes + hangs + timeouts + fences + imbalances + leaks + leaked_runs + failed + fuzz_failed)) -eq 0 ]
