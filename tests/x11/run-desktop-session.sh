#!/bin/sh
# Runs a test program in a small desktop session: a private session bus, Xvfb with xcompmgr
# (run-with-xvfb.sh), openbox as the window manager and trayer as the tray host. Exit status 77
# (skipped) names the first missing tool.
for tool in dbus-run-session Xvfb openbox trayer xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
here=$(dirname "$0")
exec dbus-run-session -- "$here/run-with-xvfb.sh" sh -c '
    openbox >/dev/null 2>&1 &
    trayer --edge bottom --align right --widthtype pixel --width 120 --height 28 >/dev/null 2>&1 &
    sleep 1
    "$@"
    status=$?
    kill %1 %2 2>/dev/null
    exit $status' desktop-session "$@"
