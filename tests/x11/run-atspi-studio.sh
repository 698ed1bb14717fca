#!/bin/sh
# Reads the running studio's tree over AT-SPI, as a screen reader would: a private session bus,
# Xvfb, the accessibility bus, the application with Qt's AT-SPI bridge always on, and a pyatspi
# client (studio-atspi.py). Exit status 77 (skipped) names what is missing.
# Usage: run-atspi-studio.sh APP
app=$1
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher
if ! "$python" -c 'import pyatspi' >/dev/null 2>&1; then
    echo "SKIPPED: python3-pyatspi is not installed (scripts/install-deps.sh installs it)"
    exit 77
fi
for tool in dbus-run-session Xvfb "$launcher"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
here=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT INT TERM
# Three small images for the asset grid, handed to the running studio by the client.
mkdir -p "$home/images"
"$python" - "$home/images" <<'PY'
import struct, sys, zlib
def png(path, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + bytes(rgb) * 24 for _ in range(16))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 24, 16, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
for i, rgb in enumerate([(200, 40, 40), (40, 200, 40), (40, 40, 200)]):
    png("%s/swatch-%d.png" % (sys.argv[1], i), rgb)
PY
# The application's files and settings in a private home.
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
dbus-run-session -- "$here/run-with-xvfb.sh" sh -c '
    "$3" --launch-immediately >/dev/null 2>&1 &
    bus=$!
    sleep 1
    "$1" >/dev/null 2>&1 &
    studio=$!
    timeout 90 "$4" "$2" "$1" "$5"/images/*.png 2>&1
    status=$?
    kill $studio $bus 2>/dev/null
    wait 2>/dev/null
    exit $status' atspi-session "$app" "$here/studio-atspi.py" "$launcher" "$python" "$home"
