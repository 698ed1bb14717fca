#!/bin/sh
# Runs a test program inside a headless KWin (kwin_wayland --virtual) as a native Wayland client,
# on a session bus of its own (KWin's screenshot service answers there). The output is 800 x 600
# logical pixels at the scale ZORV_SWAY_SCALE gives (ZORV_KWIN_MODE=WIDTHxHEIGHT for another size);
# ZORV_KWIN_OUTPUTS=N makes N such outputs side by side. ZORV_TEST_COMPOSITOR=kwin tells the test
# helpers to use KWin's screenshot service and fake input instead of grim, wtype and wlroots'
# virtual pointer. With ZORV_KWIN_XWAYLAND=1 KWin also runs Xwayland (DISPLAY is passed on) and its
# global shortcut service, as a Plasma session has them; ZORV_KWIN_SHORTCUTS=1 gives the shortcut
# service alone. With ZORV_KWIN_SCREENSHOTS=refused its
# screenshot service checks its callers, as a real session does (and refuses the tests'). Exit status 77 (skipped) when KWin is not
# installed or cannot start here.
if ! command -v kwin_wayland >/dev/null 2>&1; then
    echo "SKIPPED: kwin_wayland is not installed (scripts/install-deps.sh installs it)"
    exit 77
fi
if ! command -v dbus-daemon >/dev/null 2>&1; then
    echo "SKIPPED: dbus-daemon is not installed"
    exit 77
fi
scale=${ZORV_SWAY_SCALE:-1}
width=800
height=600
if [ -n "$ZORV_KWIN_MODE" ]; then
    width=${ZORV_KWIN_MODE%x*}
    height=${ZORV_KWIN_MODE#*x}
fi
runtime=$(mktemp -d)
chmod 700 "$runtime"
# The packaged binary carries a file capability (CAP_SYS_RESOURCE, for its realtime thread); a
# container that may not grant it refuses to exec it. A plain copy runs without it.
kwin=$(command -v kwin_wayland)
cp "$kwin" "$runtime/kwin_wayland"
started=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null)
bus=$(echo "$started" | sed -n 1p)
buspid=$(echo "$started" | sed -n 2p)
# The tests' own restricted protocols (fake input) and the screenshot service need no consent.
env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" DBUS_SESSION_BUS_ADDRESS="$bus" \
    KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 QT_QPA_PLATFORM=offscreen \
    $([ "$ZORV_KWIN_SCREENSHOTS" = refused ] || echo KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1) \
    "$runtime/kwin_wayland" --virtual --no-lockscreen --socket wayland-zorv --width "$width" --height "$height" --scale "$scale" \
    $([ -n "$ZORV_KWIN_OUTPUTS" ] && echo --output-count "$ZORV_KWIN_OUTPUTS") \
    $([ -n "$ZORV_KWIN_XWAYLAND" ] && echo --xwayland) \
    $([ -z "$ZORV_KWIN_XWAYLAND$ZORV_KWIN_SHORTCUTS" ] && echo --no-global-shortcuts) >"$runtime/kwin.log" 2>&1 &
kwinpid=$!
cleanup() {
    kill "$kwinpid" 2>/dev/null
    [ -n "$buspid" ] && kill "$buspid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT INT TERM
ready=""
for _ in $(seq 300); do
    if [ -S "$runtime/wayland-zorv" ] &&
        DBUS_SESSION_BUS_ADDRESS="$bus" dbus-send --session --print-reply --dest=org.kde.KWin \
            /org/kde/KWin/ScreenShot2 org.freedesktop.DBus.Properties.Get \
            string:org.kde.KWin.ScreenShot2 string:Version >/dev/null 2>&1; then
        ready=1
        break
    fi
    if ! kill -0 "$kwinpid" 2>/dev/null; then
        break
    fi
    sleep 0.05
done
if [ -z "$ready" ]; then
    echo "SKIPPED: kwin_wayland --virtual did not start here:"
    tail -n 20 "$runtime/kwin.log"
    exit 77
fi
# KWin takes the X display's lock itself, with its own pid in it.
display=""
if [ -n "$ZORV_KWIN_XWAYLAND" ]; then
    for _ in $(seq 200); do
        for lock in /tmp/.X*-lock; do
            if [ -f "$lock" ] && [ "$(tr -d ' \n' <"$lock")" = "$kwinpid" ]; then
                display=:$(basename "$lock" | sed 's/^\.X\([0-9]*\)-lock$/\1/')
            fi
        done
        [ -n "$display" ] && break
        sleep 0.05
    done
    if [ -z "$display" ]; then
        echo "SKIPPED: KWin started no Xwayland here:"
        tail -n 20 "$runtime/kwin.log"
        exit 77
    fi
fi
env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
    WAYLAND_DISPLAY="$runtime/wayland-zorv" DBUS_SESSION_BUS_ADDRESS="$bus" QT_QPA_PLATFORM=offscreen \
    ${display:+DISPLAY=$display} ZORV_SWAY_SCALE="$scale" ZORV_TEST_COMPOSITOR=kwin ZORV_KWIN_LOG="$runtime/kwin.log" \
    ${ZORV_KWIN_SCREENSHOTS:+ZORV_KWIN_SCREENSHOTS=$ZORV_KWIN_SCREENSHOTS} ${ZORV_KWIN_OUTPUTS:+ZORV_KWIN_OUTPUTS=$ZORV_KWIN_OUTPUTS} ${ZORV_VIEW_SNAPSHOTS:+ZORV_VIEW_SNAPSHOTS=$ZORV_VIEW_SNAPSHOTS} \
    ${WAYLAND_DEBUG:+WAYLAND_DEBUG=$WAYLAND_DEBUG} "$@"
status=$?
if [ "$status" != 0 ] && [ "$status" != 77 ]; then
    echo "--- KWin's log ---"
    tail -n 30 "$runtime/kwin.log"
fi
exit "$status"
