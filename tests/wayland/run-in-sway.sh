#!/bin/sh
# Runs a test program inside a headless sway session as a native Wayland client. sway refuses to
# run as root, so as root both run as the unprivileged user nobody, in a runtime folder of theirs.
# The output is 800 x 600 logical pixels at the scale ZORV_SWAY_SCALE gives. WAYLAND_DISPLAY is
# an absolute path, as the tests move XDG_RUNTIME_DIR. Exit status 77 (skipped) when sway is not
# installed or nobody cannot reach the program.
if ! command -v sway >/dev/null 2>&1; then
    echo "SKIPPED: sway is not installed (scripts/install-deps.sh installs it)"
    exit 77
fi
scale=${ZORV_SWAY_SCALE:-1}
as=""
if [ "$(id -u)" = 0 ]; then
    as="runuser -u nobody --"
    if ! $as test -x "$1"; then
        echo "SKIPPED: the user nobody cannot run $1 (a folder on its path is private)"
        exit 77
    fi
fi
runtime=$(mktemp -d)
printf 'output HEADLESS-1 resolution %dx%d scale %s\n' $((800 * scale)) $((600 * scale)) "$scale" >"$runtime/sway.conf"
[ -n "$as" ] && chown -R nobody "$runtime"
chmod 700 "$runtime"
# One session bus for sway's children and the test (the application is single-instance on it).
bus=""
buspid=""
if command -v dbus-daemon >/dev/null 2>&1; then
    started=$($as dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null)
    bus=$(echo "$started" | sed -n 1p)
    buspid=$(echo "$started" | sed -n 2p)
fi
$as env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
    ${bus:+DBUS_SESSION_BUS_ADDRESS=$bus} WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$runtime/sway.conf" >"$runtime/sway.log" 2>&1 &
sway=$!
cleanup() {
    kill "$sway" 2>/dev/null
    [ -n "$buspid" ] && kill "$buspid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT INT TERM
socket=""
for _ in $(seq 200); do
    socket=$(ls "$runtime" 2>/dev/null | grep -E '^wayland-[0-9]+$' | head -n 1)
    [ -n "$socket" ] && break
    sleep 0.05
done
if [ -z "$socket" ]; then
    echo "sway did not start:"
    cat "$runtime/sway.log"
    exit 1
fi
swaysock=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n 1)
$as env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$runtime/$socket" \
    SWAYSOCK="$swaysock" ${bus:+DBUS_SESSION_BUS_ADDRESS=$bus} QT_QPA_PLATFORM=offscreen ZORV_SWAY_SCALE="$scale" ${ZORV_VIEW_SNAPSHOTS:+ZORV_VIEW_SNAPSHOTS=$ZORV_VIEW_SNAPSHOTS} \
    ${WAYLAND_DEBUG:+WAYLAND_DEBUG=$WAYLAND_DEBUG} "$@"
status=$?
if [ "$status" != 0 ] && [ "$status" != 77 ]; then
    echo "--- sway's log ---"
    tail -n 30 "$runtime/sway.log"
fi
exit "$status"
