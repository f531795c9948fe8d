#!/bin/bash
# Installs what is missing, builds, and runs every test: the portable logic
# under the sanitizers and a fuzzer, and the Windows tests under Wine, split over a few
# shards that each have their own headless display and private Wine prefix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh"

status=0
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build/native" --output-on-failure -j "$(nproc)" || status=1

# A bounded, seeded fuzzing pass over the portable logic.
for fuzzer in "$root"/build/fuzz/bin/*_fuzz; do
    # A kept corpus is read, never written: new inputs go to a scratch folder.
    corpus="$root/tests/fuzz/corpus/$(basename "${fuzzer%_fuzz}")"
    dirs=(); [ -d "$corpus" ] && dirs=("$(mktemp -d)" "$corpus")
    if "$fuzzer" -runs="${GLIDE_FUZZ_RUNS:-200000}" -seed=1 -max_len=1024 "${dirs[@]}" >"$fuzzer.log" 2>&1; then
        echo "fuzz: $(basename "$fuzzer") passed"
    else
        echo "fuzz: $(basename "$fuzzer") FAILED"; tail -30 "$fuzzer.log"; status=1
    fi
done

shards=${GLIDE_TEST_SHARDS:-$(( $(nproc) / 3 ))}
[ "$shards" -ge 1 ] || shards=1
[ "$shards" -le 4 ] || shards=4
. "$root/tools/winenv.sh"
winenv_template "$root/build/wine-template"
logs=$(mktemp -d /tmp/glide2x-test-logs.XXXXXX)
pids=()
for i in $(seq 1 "$shards"); do
    bash -c '
        set -eu
        . "$1/tools/winenv.sh"
        run=$(mktemp -d /tmp/glide2x-test.XXXXXX)
        winenv_start "$run" "$1/build/wine-template" "$1/build/win32/bin/desktop_keeper.exe"
        rc=0
        ctest --test-dir "$1/build/win32" --output-on-failure -j 1 -I "$2,,$3" || rc=1
        winenv_stop
        rm -rf "$run"
        exit $rc
    ' shard "$root" "$i" "$shards" >"$logs/shard$i.log" 2>&1 &
    pids+=($!)
done
ran=0
for i in $(seq 1 "$shards"); do
    wait "${pids[$((i - 1))]}" || status=1
    echo "=== Windows tests, shard $i of $shards"
    cat "$logs/shard$i.log"
    count=$(grep -Eo 'tests failed out of [0-9]+' "$logs/shard$i.log" | grep -Eo '[0-9]+$' || echo 0)
    ran=$((ran + count))
done
rm -rf "$logs"
# Every test belongs to exactly one shard: a shard that lost some would
# otherwise still look green.
expected=$(ctest --test-dir "$root/build/win32" -N | grep -Eo 'Total Tests: [0-9]+' | grep -Eo '[0-9]+')
if [ "$ran" -ne "$expected" ]; then
    echo "Windows tests: the shards ran $ran of $expected tests"
    status=1
fi
exit $status
