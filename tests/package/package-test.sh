#!/bin/sh
# Installs the build into a temporary DESTDIR and checks what a user would get: the layout, the
# desktop file and AppStream metadata, and the installed programs running on their own; then
# builds the Debian package and has lintian look at it. Usage: package-test.sh BUILD_DIR
set -eu
build=$1
for tool in desktop-file-validate appstreamcli lintian cpack; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
dest=$(mktemp -d)
home=$(mktemp -d)
trap 'rm -rf "$dest" "$home"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
for file in bin/zorvdesign bin/zorvdesign-cli \
            share/applications/com.corvane.zorvdesign.desktop \
            share/metainfo/com.corvane.zorvdesign.metainfo.xml \
            share/icons/hicolor/scalable/apps/com.corvane.zorvdesign.svg \
            share/icons/hicolor/16x16/apps/com.corvane.zorvdesign.png \
            share/icons/hicolor/512x512/apps/com.corvane.zorvdesign.png \
            share/man/man1/zorvdesign.1.gz share/man/man1/zorvdesign-cli.1.gz \
            share/bash-completion/completions/zorvdesign-cli \
            share/zorvdesign/release-log.jsonl share/doc/zorvdesign/copyright \
            lib/zorvdesign/modules/libzorvimagecodecs.so lib/zorvdesign/modules/libzorvdesigncli.so \
            lib/zorvdesign/zorvdesign-decoder; do
    [ -e "$dest/usr/$file" ] || fail "missing /usr/$file"
done
grep -q '^MimeType=x-scheme-handler/zorvdesign;.*image/png;.*image/svg+xml;application/pdf;$' \
    "$dest/usr/share/applications/com.corvane.zorvdesign.desktop" \
    || fail "the desktop file does not declare the zorvdesign URL scheme and the files it adds to the library"
grep -q '^Actions=add-to-library;$' "$dest/usr/share/applications/com.corvane.zorvdesign.desktop" \
    || fail "the desktop file has no \"Add to ZorvDesign Library\" action"
[ -x "$dest/usr/share/kio/servicemenus/zorvdesign-add-to-library.desktop" ] \
    || fail "Dolphin's service menu is missing or not executable"
# The grid's GNOME Shell extension in both forms, each in the folder its metadata names.
for form in "zorvdesign-grid-gnome43@corvane.com:\"43\", \"44\"" "zorvdesign-grid@corvane.com:\"45\", "; do
    uuid=${form%%:*}
    extension="$dest/usr/share/gnome-shell/extensions/$uuid"
    for file in metadata.json extension.js screenGrid.js; do
        [ -f "$extension/$file" ] || fail "missing the extension's $uuid/$file"
    done
    grep -q "\"uuid\": \"$uuid\"" "$extension/metadata.json" || fail "$uuid/metadata.json names another UUID"
    grep -q "\"shell-version\": \[${form#*:}" "$extension/metadata.json" || fail "$uuid/metadata.json: other shell versions"
done
grep -q '^export {ScreenGridOverlay};$' "$dest/usr/share/gnome-shell/extensions/zorvdesign-grid@corvane.com/screenGrid.js" \
    || fail "the ES module form does not export its painter"
grep -q '^export' "$dest/usr/share/gnome-shell/extensions/zorvdesign-grid-gnome43@corvane.com/screenGrid.js" \
    && fail "the imports form holds an export, which GNOME 43 cannot load"
desktop-file-validate "$dest/usr/share/applications/com.corvane.zorvdesign.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$dest/usr/share/metainfo/com.corvane.zorvdesign.metainfo.xml" || fail "appstreamcli"
grep -q '<release version="1.0.0" date="2026-11-22">' "$dest/usr/share/metainfo/com.corvane.zorvdesign.metainfo.xml" \
    || fail "the metainfo lacks the release of the release log"

# The installed programs use nothing of the build folder.
for program in zorvdesign zorvdesign-cli; do
    if readelf -d "$dest/usr/bin/$program" | grep -E 'RPATH|RUNPATH' | grep -q "$build"; then
        fail "$program looks for libraries in the build folder"
    fi
done
run() { (cd / && env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen "$@"); }
run "$dest/usr/bin/zorvdesign-cli" version | grep -q '^ZorvDesign v' || fail "installed zorvdesign-cli version"
run "$dest/usr/bin/zorvdesign-cli" color inspect '#FF6B9D' | grep -q '#FF6B9D' || fail "installed color inspect"
# The commands module and the decoder module are found from the installed program: an SVG gets
# its size.
printf '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"/>' > "$home/probe.svg"
run "$dest/usr/bin/zorvdesign-cli" assets import "$home/probe.svg" --dir "$home/library" --json | grep -q '"pixelWidth": 40' \
    || fail "the installed zorvdesign-cli does not find its decoder module"
# PDF pages decode in the installed helper program: a page gets its size.
printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] >> endobj\ntrailer << /Root 1 0 R >>\n%%%%EOF\n' > "$home/probe.pdf"
run "$dest/usr/bin/zorvdesign-cli" assets import "$home/probe.pdf" --dir "$home/library" --json | grep -q '"pixelWidth": 300' \
    || fail "the installed zorvdesign-cli does not find its decoding helper"
run "$dest/usr/bin/zorvdesign" --version | grep -q '^zorvdesign ' || fail "installed zorvdesign --version"
env -u DISPLAY -u WAYLAND_DISPLAY "$dest/usr/bin/zorvdesign" --help | grep -q 'Usage: zorvdesign' || fail "zorvdesign --help without a display"

# The Debian package, and lintian's view of it: errors fail, warnings are reported.
(cd "$build" && rm -f zorvdesign_*.deb && cpack -G DEB >/dev/null) || fail "cpack"
deb=$(ls "$build"/zorvdesign_*.deb)
report=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)
[ -n "$report" ] && echo "$report"
echo "$report" | grep -q '^E:' && fail "lintian reports errors"
echo "package: layout, metadata, installed programs and lintian all pass"
