#!/bin/sh
# Runs a test program beside a headless GNOME Shell (gnome-shell --headless --wayland, one
# 800 x 600 virtual monitor) on a session bus of its own; mutter's Xwayland display is passed on
# as DISPLAY, with its cookie. GNOME Shell takes systemd's login manager when /run/systemd/seats exists and ends
# when it cannot reach it, as in a container: the shell then runs in a mount namespace with
# /run/systemd hidden, where it uses its stand-in login manager (this needs root). Exit status 77
# (skipped) when GNOME Shell is not installed or cannot start here.
# ZORV_GNOME_SCALE sets the monitor's scale (GNOME's scaling factor; the monitor grows with it, so
# it stays 800 x 600 logical pixels). ZORV_GNOME_EXTENSION, a built extension's folder, is
# installed for the user and enabled through gsettings before the shell starts. The caller's
# LANGUAGE is passed on, for snapshots in another interface language.
if ! command -v gnome-shell >/dev/null 2>&1; then
    echo "SKIPPED: gnome-shell is not installed (scripts/install-deps.sh installs it)"
    exit 77
fi
if ! command -v dbus-daemon >/dev/null 2>&1; then
    echo "SKIPPED: dbus-daemon is not installed"
    exit 77
fi
hide=""
if [ -d /run/systemd/seats ] && ! busctl --system status org.freedesktop.login1 >/dev/null 2>&1; then
    if [ "$(id -u)" != 0 ] || ! command -v unshare >/dev/null 2>&1; then
        echo "SKIPPED: systemd's login manager is not running and /run/systemd cannot be hidden without root"
        exit 77
    fi
    hide=1
fi
runtime=$(mktemp -d)
chmod 700 "$runtime"
# Services the bus starts (dconf's among them) inherit its environment: the private home, not ours.
started=$(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
    dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null)
bus=$(echo "$started" | sed -n 1p)
buspid=$(echo "$started" | sed -n 2p)
# The shell's status menus need a system bus to connect to, if only to find no services on it.
system=""
systempid=""
if ! busctl --system status >/dev/null 2>&1; then
    started=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null)
    system=$(echo "$started" | sed -n 1p)
    systempid=$(echo "$started" | sed -n 2p)
fi
scale=${ZORV_GNOME_SCALE:-1}
shell="gnome-shell --headless --wayland --virtual-monitor $((800 * scale))x$((600 * scale)) --wayland-display wayland-zorv"
settings() {
    env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" DBUS_SESSION_BUS_ADDRESS="$bus" \
        gsettings set "$@"
}
# The shell tells once, in a banner over the top of the screen, that it has no screen lock here.
mkdir -p "$runtime/.local/share/gnome-shell"
touch "$runtime/.local/share/gnome-shell/lock-warning-shown"
if [ "$scale" != 1 ]; then
    settings org.gnome.desktop.interface scaling-factor "$scale"
fi
if [ -n "$ZORV_GNOME_EXTENSION" ]; then
    uuid=$(basename "$ZORV_GNOME_EXTENSION")
    mkdir -p "$runtime/.local/share/gnome-shell/extensions"
    cp -r "$ZORV_GNOME_EXTENSION" "$runtime/.local/share/gnome-shell/extensions/$uuid"
    settings org.gnome.shell enabled-extensions "['$uuid']"
fi
# mutter's Xwayland refuses a /tmp/.X11-unix of another owner (left by a compositor run as nobody):
# as root, the namespace gets a fresh one. Clients still reach the display by its abstract socket.
private_x11=""
if [ "$(id -u)" = 0 ] && command -v unshare >/dev/null 2>&1 && [ -d /tmp/.X11-unix ] && [ "$(stat -c %u /tmp/.X11-unix)" != 0 ]; then
    private_x11="mount -t tmpfs -o mode=1777 none /tmp/.X11-unix && "
fi
if [ -n "$hide" ] || [ -n "$private_x11" ]; then
    shell="unshare -m sh -c '${hide:+mount -t tmpfs none /run/systemd && }${private_x11}exec $shell'"
fi
env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" DBUS_SESSION_BUS_ADDRESS="$bus" \
    ${system:+DBUS_SYSTEM_BUS_ADDRESS=$system} XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland sh -c "exec $shell" >"$runtime/shell.log" 2>&1 &
shellpid=$!
cleanup() {
    kill "$shellpid" 2>/dev/null
    [ -n "$buspid" ] && kill "$buspid" 2>/dev/null
    [ -n "$systempid" ] && kill "$systempid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT INT TERM
display=""
for _ in $(seq 400); do
    display=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$runtime/shell.log" | head -n 1)
    if [ -n "$display" ] && [ -S "$runtime/wayland-zorv" ] &&
        DBUS_SESSION_BUS_ADDRESS="$bus" dbus-send --session --print-reply --dest=org.gnome.Shell /org/gnome/Shell \
            org.freedesktop.DBus.Properties.Get string:org.gnome.Shell string:ShellVersion >/dev/null 2>&1; then
        break
    fi
    display=""
    if ! kill -0 "$shellpid" 2>/dev/null; then
        break
    fi
    sleep 0.05
done
if [ -z "$display" ]; then
    echo "SKIPPED: gnome-shell --headless did not start here:"
    grep -vE "Gjs-CRITICAL|^ *$|^==|offending" "$runtime/shell.log" | tail -n 20
    exit 77
fi
# mutter's Xwayland takes only clients that bring its cookie.
xauthority=$(ls "$runtime"/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1)
# Services the bus starts from now on (the desktop portal and GNOME's back end for it) find the
# desktop and its displays.
env -i PATH=/usr/local/bin:/usr/bin:/bin DBUS_SESSION_BUS_ADDRESS="$bus" dbus-update-activation-environment \
    XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$runtime/wayland-zorv" DISPLAY="$display" \
    XAUTHORITY="$xauthority" 2>/dev/null
env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
    WAYLAND_DISPLAY="$runtime/wayland-zorv" DISPLAY="$display" XAUTHORITY="$xauthority" DBUS_SESSION_BUS_ADDRESS="$bus" \
    QT_QPA_PLATFORM=offscreen \
    XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland ZORV_TEST_COMPOSITOR=gnome ZORV_GNOME_SCALE="$scale" \
    ${ZORV_GNOME_EXTENSION:+ZORV_GNOME_EXTENSION=$ZORV_GNOME_EXTENSION} \
    ${ZORV_VIEW_SNAPSHOTS:+ZORV_VIEW_SNAPSHOTS=$ZORV_VIEW_SNAPSHOTS} ${LANGUAGE:+LANGUAGE=$LANGUAGE} "$@"
status=$?
if [ "$status" != 0 ] && [ "$status" != 77 ]; then
    echo "--- GNOME Shell's log ---"
    tail -n 30 "$runtime/shell.log"
fi
exit "$status"
