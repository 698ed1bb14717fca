#!/usr/bin/env bash
# Soak test: the real application under Xvfb, openbox and a private session bus for
# SOAK_SECONDS (default 600) against a catalog of SOAK_ITEMS (default 10,000) items of real
# photographs (the wallpaper packages scripts/install-deps.sh installs). It switches tabs, toggles
# the ruler and grid, sends suite commands, types into the studio and imports files from another
# process, all the while measuring the GUI thread with the app's event-loop watchdog. At the end:
#   - the longest GUI-thread stall (fails above SOAK_MAX_STALL_MS, default 200);
#   - the CPU used over 10 s of idle afterwards (fails above 2%);
#   - resident memory after the library is in and at the end;
#   - the catalog holding exactly what was imported;
#   - the time from SIGTERM to exit (fails above 2 s).
# Usage: tests/soak/soak.sh [BUILD_DIR]   (label "soak": not part of the README's test command)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
seconds=${SOAK_SECONDS:-600}
items=${SOAK_ITEMS:-10000}
max_stall=${SOAK_MAX_STALL_MS:-200}
for tool in dbus-run-session Xvfb openbox xdotool vipsthumbnail python3; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
[ "${SOAK_INNER:-}" = 1 ] || exec dbus-run-session -- env SOAK_INNER=1 "$0" "$build"

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
export XDG_CACHE_HOME=$work/home/.cache
data=$XDG_DATA_HOME/Corvane/ZorvDesign
mkdir -p "$data" "$work/photos" "$work/library" "$work/incoming"
cli=$build/bin/zorvdesign-cli

echo "== preparing $items items of real photographs"
n=0
for f in $(find /usr/share/backgrounds /usr/share/wallpapers -type f \( -name '*.jpg' -o -name '*.png' \) 2>/dev/null | sort | head -60); do
    vipsthumbnail "$f" --size 1200 -o "$work/photos/p$n.jpg[Q=88]" 2>/dev/null && n=$((n + 1))
done
[ "$n" -ge 20 ] || { echo "SKIPPED: too few wallpapers installed"; exit 77; }
"$cli" assets import "$work"/photos/p*.jpg --dir "$data" >/dev/null
# The rest are hard links of those photos under their own names, so the catalog is as large as a
# real one without the disk: each gets the print and palette of its photo.
python3 - "$data/asset-library.json" "$work/library" "$items" <<'PY'
import json, os, sys, uuid
catalog, folder, total = sys.argv[1], sys.argv[2], int(sys.argv[3])
seeds = json.load(open(catalog))
out = []
for i in range(total):
    seed = dict(seeds[i % len(seeds)])
    path = os.path.join(folder, "asset-%05d.jpg" % i)
    os.link(seed["filePath"], path)
    seed.update(id=str(uuid.uuid4()).upper(), filePath=path, name="asset-%05d" % i)
    out.append(seed)
json.dump(out, open(catalog, "w"), indent=4, sort_keys=True)
PY
for i in $(seq 0 39); do cp "$work/photos/p$((i % n)).jpg" "$work/incoming/new-$i.jpg"; done

echo "== starting the application"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
sleep 1
unset WAYLAND_DISPLAY
export DISPLAY=$display XDG_SESSION_TYPE=x11
openbox >/dev/null 2>&1 &
sleep 0.5
export ZORV_EVENT_LOOP_WATCHDOG=$work/watchdog.txt ZORV_EVENT_LOOP_WATCHDOG_MS=$max_stall
"$build/bin/zorvdesign" >"$work/app.log" 2>&1 &
app=$!
sleep 8
"$cli" open zorvdesign://assets
sleep 10
rss_kb() { awk '/VmRSS/ { print $2 }' "/proc/$app/status"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
rss_start=$(rss_kb)

echo "== driving it for $seconds s"
imported=0
end=$((SECONDS + seconds))
step=0
while [ $SECONDS -lt $end ]; do
    case $((step % 12)) in
        0) "$cli" open zorvdesign://assets ;;
        1) xdotool type --delay 40 "asset-0" ; xdotool key ctrl+a BackSpace ;;
        2) "$cli" open zorvdesign://ruler/toggle ;;
        3) "$cli" open zorvdesign://ruler/toggle ;;
        4) "$cli" open zorvdesign://guides/toggle ;;
        5) "$cli" suite send designToggleRuler --to ZorvDesign --from ZorvClip >/dev/null 2>&1 || true ;;
        6) "$cli" open zorvdesign://fonts ;;
        7) "$cli" open zorvdesign://mockups ;;
        8) if [ $imported -lt 40 ]; then
               "$cli" assets import "$work/incoming/new-$imported.jpg" --dir "$data" >/dev/null && imported=$((imported + 1))
           fi ;;
        9) "$cli" open zorvdesign://studio ;;
        10) xdotool key Tab Tab Tab ;;
        11) "$cli" open zorvdesign://assets ;;
    esac
    step=$((step + 1))
    sleep 1
done

echo "== idle"
sleep 5
ticks_before=$(cpu_ticks)
sleep 10
ticks_after=$(cpu_ticks)
hz=$(getconf CLK_TCK)
idle_cpu=$(python3 -c "print(round(100.0 * ($ticks_after - $ticks_before) / $hz / 10, 2))")
rss_end=$(rss_kb)

start=$(date +%s%N)
kill -TERM "$app"
wait "$app" || true
quit_ms=$(( ($(date +%s%N) - start) / 1000000 ))

count=$("$cli" assets list --dir "$data" --json | python3 -c "import json,sys; print(len(json.load(sys.stdin)))")
longest=$(awk '/^longest/ { print $2 }' "$work/watchdog.txt")
stalls=$(grep -c '^stall' "$work/watchdog.txt" || true)
echo "longest GUI stall: ${longest:-?} ms ($stalls over ${max_stall} ms)"
echo "idle CPU afterwards: $idle_cpu %"
echo "RSS: $((rss_start / 1024)) MB with the library in, $((rss_end / 1024)) MB at the end"
echo "catalog: $count items ($items + $imported imported)"
echo "quit after SIGTERM: $quit_ms ms"

status=0
[ -n "$longest" ] && [ "$longest" -le "$max_stall" ] || { echo "FAIL: the GUI thread stalled"; status=1; }
python3 -c "import sys; sys.exit(0 if $idle_cpu <= 2 else 1)" || { echo "FAIL: busy while idle"; status=1; }
[ "$count" -eq $((items + imported)) ] || { echo "FAIL: the catalog does not hold what was done"; status=1; }
[ "$quit_ms" -le 2000 ] || { echo "FAIL: slow to quit"; status=1; }
exit $status
