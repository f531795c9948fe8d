#!/bin/bash
# Installs what is missing, builds, and runs every test: the Windows tests under
# Wine on a private headless display, the portable logic under the sanitizers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh"

status=0
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build/native" --output-on-failure -j "$(nproc)" || status=1

. "$root/tools/winenv.sh"
run=$(mktemp -d /tmp/glide2x-test.XXXXXX)
winenv_start "$run" "$root/build/wine-template" "$root/build/win32/bin/desktop_keeper.exe"
ctest --test-dir "$root/build/win32" --output-on-failure -j 1 || status=1
winenv_stop
rm -rf "$run"
exit $status
