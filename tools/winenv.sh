# Sourced by the run scripts: a private headless display and Wine prefix for one
# run, kept warm while it lasts, and everything it started stopped at the end.
# Two runs on one machine each get their own display number and prefix.

winenv_template() {
    # A ready prefix is copied for every run (2 s) instead of booting one (10 s).
    local tpl="$1"
    [ -f "$tpl/.ready" ] && return 0
    rm -rf "$tpl"
    mkdir -p "$tpl"
    (
        export WINEPREFIX="$tpl" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
        unset DISPLAY
        wineboot -i >/dev/null 2>&1
        # A virtual desktop offers every Glide mode and keeps exit codes.
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1920x1440 /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
        wineserver -w
    )
    [ -f "$tpl/system.reg" ] || { echo "winenv: could not make a Wine prefix" >&2; return 1; }
    touch "$tpl/.ready"
}

winenv_start() {
    # $1: folder of the run; $2: template prefix; $3: the keeper program.
    # A machine under heavy load can be slow to bring a desktop up: one more
    # try on a fresh display and prefix before giving up.
    local attempt
    for attempt in 1 2; do
        winenv_start_once "$@" && return 0
        echo "winenv: start $attempt failed" >&2
        winenv_stop
    done
    return 1
}

winenv_start_once() {
    WINENV_DIR="$1"
    WINENV_DISPLAY=""
    mkdir -p "$WINENV_DIR"
    winenv_template "$2"
    rm -rf "$WINENV_DIR/prefix"
    cp -a "$2" "$WINENV_DIR/prefix"
    mkdir -p "$WINENV_DIR/edrive"
    rm -f "$WINENV_DIR/prefix/dosdevices/e:"
    ln -s "$WINENV_DIR/edrive" "$WINENV_DIR/prefix/dosdevices/e:"

    # Xvfb picks a free display number itself and reports it: two runs that
    # chose a number on their own could both take the same one.
    rm -f "$WINENV_DIR/display"
    Xvfb -displayfd 3 -screen 0 1920x1440x24 -nolisten tcp \
        3>"$WINENV_DIR/display" >"$WINENV_DIR/xvfb.log" 2>&1 &
    WINENV_XVFB_PID=$!
    local tries=0 number=""
    while [ $tries -lt 100 ] && kill -0 "$WINENV_XVFB_PID" 2>/dev/null; do
        number=$(head -n 1 "$WINENV_DIR/display" 2>/dev/null || true)
        [ -n "$number" ] && xdpyinfo -display ":$number" >/dev/null 2>&1 && break
        number=""
        sleep 0.1; tries=$((tries + 1))
    done
    [ -n "$number" ] && WINENV_DISPLAY=":$number"
    [ -n "${WINENV_DISPLAY:-}" ] || { echo "winenv: no free X display" >&2; return 1; }

    export DISPLAY="$WINENV_DISPLAY" WINEPREFIX="$WINENV_DIR/prefix" WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export GLIDE_E_DRIVE="$WINENV_DIR/edrive"
    wineserver -p
    # A hidden window keeps the virtual desktop up between test processes.
    wine "$3" >/dev/null 2>&1 &
    WINENV_KEEPER_PID=$!
    trap winenv_stop EXIT
    # Wait until the keeper's window is up: a process that started the desktop
    # itself would hand it its output pipe, and ctest would wait on that pipe.
    local tries=0
    until xwininfo -root -tree 2>/dev/null | grep -q '"glide2x desktop keeper"'; do
        tries=$((tries + 1))
        [ $tries -lt 600 ] || { echo "winenv: the Wine desktop did not come up" >&2; return 1; }
        sleep 0.1
    done
}

winenv_stop() {
    if [ -n "${WINEPREFIX:-}" ]; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
    [ -n "${WINENV_KEEPER_PID:-}" ] && { kill "$WINENV_KEEPER_PID" 2>/dev/null || true; wait "$WINENV_KEEPER_PID" 2>/dev/null || true; }
    if [ -n "${WINENV_XVFB_PID:-}" ]; then
        kill "$WINENV_XVFB_PID" 2>/dev/null || true
        wait "$WINENV_XVFB_PID" 2>/dev/null || true
    fi
    [ -n "${WINENV_DIR:-}" ] && rm -rf "$WINENV_DIR/prefix"
    WINENV_KEEPER_PID="" WINENV_XVFB_PID=""
}
