#!/bin/bash
# Installs what is missing, builds, and runs the benchmark: the portable
# conversion natively, and the library beside raw Direct3D 9 under Wine on a
# headless display of its own with a private prefix. Prints the table and
# writes build/bench/results.json. It reports; it never fails a test run.
# GLIDE_BENCH_DLL=<path of another glide2x.dll> measures that build instead
# (for a comparison before and after a change); BENCH_ONLY and BENCH_ROUNDS
# are passed to both programs, BENCH_SERIES_ROUNDS and BENCH_DRAW_ROUNDS to
# the one under Wine, BENCH_TEXEL_PATH to the native one.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/bench"
mkdir -p "$out"
"$root/tools/setup.sh" || { echo "bench: setup failed"; exit 0; }
"$root/tools/build.sh" --dll-only >/dev/null || { echo "bench: build failed"; exit 0; }
cmake -S "$root" -B "$root/build/bench-native" -DCMAKE_BUILD_TYPE=Release -DGLIDE_BENCH=ON >/dev/null &&
    cmake --build "$root/build/bench-native" -j 8 >/dev/null || { echo "bench: native build failed"; exit 0; }

# Mesa's rasterizer threads fixed, so runs compare.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
rm -f "$out/native.json" "$out/wine.json"
"$root/build/bench-native/bin/convert_bench" "$out/native.json" | tee "$out/native.txt"

. "$root/tools/winenv.sh"
winenv_template "$root/build/wine-template"
run=$(mktemp -d /tmp/glide2x-bench.XXXXXX)
if winenv_start "$run" "$root/build/wine-template" "$root/build/win32/bin/desktop_keeper.exe"; then
    bin="$root/build/win32/bin"
    if [ -n "${GLIDE_BENCH_DLL:-}" ]; then
        bin="$run/bin"
        mkdir -p "$bin"
        cp "$root/build/win32/bin/glide_bench.exe" "$bin/"
        cp "$GLIDE_BENCH_DLL" "$bin/glide2x.dll"
    fi
    (cd "$bin" && wine glide_bench.exe "Z:${out//\//\\}\\wine.json" 2>/dev/null) |
        tr -d '\r' | tee "$out/wine.txt"
else
    echo "bench: no headless Wine display"
fi
winenv_stop
rm -rf "$run"

{
    echo "{\"lp_num_threads\": $LP_NUM_THREADS,"
    echo "\"native\": $(cat "$out/native.json" 2>/dev/null || echo null),"
    echo "\"wine\": $(cat "$out/wine.json" 2>/dev/null || echo null)}"
} >"$out/results.json"
echo
echo "=== table"
grep -h '^bench ' "$out/native.txt" "$out/wine.txt" 2>/dev/null
grep -h '^series ' "$out/wine.txt" 2>/dev/null
echo "results: $out/results.json"
exit 0
