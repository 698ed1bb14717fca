#!/bin/sh
# Runs a test program on a private D-Bus session bus; 77 (skipped) when dbus-run-session is missing.
if ! command -v dbus-run-session >/dev/null 2>&1; then
    echo "SKIPPED: dbus-run-session is not installed (scripts/install-deps.sh installs it)"
    exit 77
fi
exec dbus-run-session -- "$@"
