#!/bin/bash
# Installs what is missing, builds the DLL and the example, runs the example
# under Wine on a headless display and saves its frame as build/example.png.
# Fails when no picture was saved.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh" --dll-only

. "$root/tools/winenv.sh"
run=$(mktemp -d /tmp/glide2x-example.XXXXXX)
winenv_start "$run" "$root/build/wine-template" "$root/build/win32/bin/desktop_keeper.exe"
shot="$root/build/example.png"
rm -f "$shot"
# The example holds its last frame until the screenshot is taken.
timeout -k 5 60 wine "$root/build/win32/bin/glide_example.exe" "E:\\frame-ready" &
example=$!
for _ in $(seq 1 300); do
    [ -e "$run/edrive/frame-ready" ] && break
    kill -0 $example 2>/dev/null || break
    sleep 0.1
done
ready=0
if [ -e "$run/edrive/frame-ready" ]; then
    ready=1
    # A 640x480 mode sits at the top left of the desktop.
    import -display "$DISPLAY" -window root -crop 640x480+0+0 +repage "$shot" || true
    touch "$run/edrive/screenshot-taken"
fi
status=0
wait $example || status=$?
winenv_stop
rm -rf "$run"
# A run that wrote no picture has shown nothing, whatever the example's exit.
if [ ! -s "$shot" ]; then
    if [ "$ready" -eq 1 ]; then
        echo "run-example: FAILED: the screenshot of the example's frame could not be taken" >&2
    else
        echo "run-example: FAILED: the example ended or timed out before its frame was ready" \
             "(exit status $status); no picture was saved" >&2
    fi
    exit 1
fi
echo "example frame: $shot"
exit $status
