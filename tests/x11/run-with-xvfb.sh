#!/bin/sh
# Runs a test program against a private Xvfb display (with a compositing manager when one is
# installed). Exit status 77 tells CTest the test was skipped because Xvfb is not installed.
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIPPED: Xvfb is not installed (scripts/install-deps.sh installs it)"
    exit 77
fi
numberfile=$(mktemp)
# Xvfb picks a free display itself and writes its number to file descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 &
xvfb=$!
compositor=""
cleanup() {
    [ -n "$compositor" ] && kill "$compositor" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -f "$numberfile"
}
trap cleanup EXIT INT TERM
for _ in $(seq 200); do
    [ -s "$numberfile" ] && break
    sleep 0.05
done
display=$(head -n 1 "$numberfile")
[ -n "$display" ] || { echo "Xvfb did not start"; exit 1; }
# An X11 session whatever the session running the tests is.
unset WAYLAND_DISPLAY
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_SESSION_TYPE=x11
# Translucent overlays need a compositing manager.
if command -v xcompmgr >/dev/null 2>&1; then
    xcompmgr >/dev/null 2>&1 &
    compositor=$!
    sleep 0.3
fi
"$@"
