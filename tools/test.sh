#!/bin/bash
# Installs what is missing, builds, and runs every test: the portable logic
# under the sanitizers and a fuzzer, and the Windows tests under Wine, split over a few
# shards that each have their own headless display and private Wine prefix.
# Ends with one line over all of them, every ctest test and every fuzzer run:
# "N passed, N failed, N skipped" (the skipped ones named above it). The exit
# status is non-zero when anything failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh"

status=0
logs=$(mktemp -d /tmp/glide2x-test-logs.XXXXXX)
passed=0 failed=0 skipped=0 skipped_names=()

# Adds one ctest run's results, from its JUnit file, to the tallies. A test
# that did not run counts as skipped only when it skipped itself (the skip
# pattern or a skip exit code) or is disabled; one whose program was missing
# counts as failed.
tally() {
    local file=$1 name status message
    [ -f "$file" ] || return 0
    while IFS=$'\t' read -r name status message; do
        case "$status" in
            run) passed=$((passed + 1)) ;;
            disabled) skipped=$((skipped + 1)); skipped_names+=("$name") ;;
            notrun)
                if [[ "$message" == SKIP_* ]]; then
                    skipped=$((skipped + 1)); skipped_names+=("$name")
                else
                    failed=$((failed + 1))
                fi ;;
            *) failed=$((failed + 1)) ;;
        esac
    done < <(awk '
        /^\t<testcase / { name = $0; sub(/^[^"]*"/, "", name); sub(/".*/, "", name)
                           st = $0; sub(/.* status="/, "", st); sub(/".*/, "", st); message = "" }
        /^\t\t<skipped message="/ { message = $0; sub(/^[^"]*"/, "", message); sub(/".*/, "", message) }
        /^\t<\/testcase>/ { print name "\t" st "\t" message }' "$file")
}

ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build/native" --output-on-failure -j "$(nproc)" \
          --output-junit "$logs/native.xml" || status=1
tally "$logs/native.xml"

# A bounded, seeded fuzzing pass over the portable logic.
for fuzzer in "$root"/build/fuzz/bin/*_fuzz; do
    # A kept corpus is read, never written: new inputs go to a scratch folder.
    corpus="$root/tests/fuzz/corpus/$(basename "${fuzzer%_fuzz}")"
    dirs=(); [ -d "$corpus" ] && dirs=("$(mktemp -d)" "$corpus")
    if "$fuzzer" -runs="${GLIDE_FUZZ_RUNS:-200000}" -seed=1 -max_len=1024 "${dirs[@]}" >"$fuzzer.log" 2>&1; then
        echo "fuzz: $(basename "$fuzzer") passed"; passed=$((passed + 1))
    else
        echo "fuzz: $(basename "$fuzzer") FAILED"; tail -30 "$fuzzer.log"; status=1; failed=$((failed + 1))
    fi
done

shards=${GLIDE_TEST_SHARDS:-$(( $(nproc) / 3 ))}
[ "$shards" -ge 1 ] || shards=1
[ "$shards" -le 4 ] || shards=4
. "$root/tools/winenv.sh"
winenv_template "$root/build/wine-template"
pids=()
for i in $(seq 1 "$shards"); do
    bash -c '
        set -eu
        . "$1/tools/winenv.sh"
        run=$(mktemp -d /tmp/glide2x-test.XXXXXX)
        winenv_start "$run" "$1/build/wine-template" "$1/build/win32/bin/desktop_keeper.exe"
        rc=0
        ctest --test-dir "$1/build/win32" --output-on-failure -j 1 -I "$2,,$3" --output-junit "$4" || rc=1
        winenv_stop
        rm -rf "$run"
        exit $rc
    ' shard "$root" "$i" "$shards" "$logs/shard$i.xml" >"$logs/shard$i.log" 2>&1 &
    pids+=($!)
done
windows_before=$((passed + failed + skipped))
for i in $(seq 1 "$shards"); do
    wait "${pids[$((i - 1))]}" || status=1
    echo "=== Windows tests, shard $i of $shards"
    cat "$logs/shard$i.log"
    tally "$logs/shard$i.xml"
done
rm -rf "$logs"
# Every test belongs to exactly one shard: a shard that lost some would
# otherwise still look green. The lost ones count as failed.
ran=$((passed + failed + skipped - windows_before))
expected=$(ctest --test-dir "$root/build/win32" -N | grep -Eo 'Total Tests: [0-9]+' | grep -Eo '[0-9]+')
if [ "$ran" -ne "$expected" ]; then
    echo "Windows tests: the shards ran $ran of $expected tests"
    status=1
    [ "$ran" -lt "$expected" ] && failed=$((failed + expected - ran))
fi
[ "$failed" -eq 0 ] || status=1
for name in "${skipped_names[@]}"; do echo "skipped: $name"; done
echo "$passed passed, $failed failed, $skipped skipped"
exit $status
