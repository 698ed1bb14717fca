#!/usr/bin/env bash
# Installs the Debian packages ZorvDesign needs. Safe to run again: packages already present are
# skipped and the package lists are refreshed at most once.
#
#   install-deps.sh run         what building and running the app, the CLI and its modules need
#   install-deps.sh [test]      that and everything the tests and benchmarks need
#   install-deps.sh --list LIST prints a list's packages, one a line, and installs nothing
set -euo pipefail

run_packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config lld
  # Qt 6 (qt6-svg-dev by name: dpkg never lists libqt6svg6-dev, which it only provides, as
  # installed, so every run refreshed the package lists)
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins libgl-dev
  # the asset catalog parser, and OpenSSL's SHA-256 (content hashes, the catalog's identity)
  libsimdjson-dev libssl-dev
  # fonts and text, and a font for the interface; HarfBuzz shapes specimens at set axes and features
  libfontconfig-dev libfreetype-dev libharfbuzz-dev fontconfig fonts-dejavu-core
  # the scripts of the interface languages beyond Latin, Greek and Cyrillic: Arabic, Hebrew, Thai and
  # Devanagari (fonts-noto-core), Chinese, Japanese and Korean (fonts-noto-cjk)
  fonts-noto-core fonts-noto-cjk
  # the icon font the views draw their symbols from (compiled into the binary)
  fonts-materialdesignicons-webfont
  # image decoding for the asset library (HEIC, PDF, SVG, scaled WebP)
  libheif-dev libpoppler-qt6-dev libpoppler-cpp-dev librsvg2-dev libwebp-dev
  # PNG encoding
  libspng-dev zlib1g-dev
  # X11 global hotkeys; GLib for GNOME's keyboard shortcuts and the thumbnail cache's file URIs
  libxcb1-dev libxcb-keysyms1-dev libglib2.0-dev
  # the overlays' own Xwayland connection where the compositor has no layer shell (GNOME)
  libxcb-randr0-dev libxcb-shape0-dev libxcb-xkb-dev libxkbcommon-x11-dev
  # the Wayland platform plugin a Wayland session may pick; the overlays' own layer-shell connection
  qt6-wayland libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev
)

test_packages=(
  # the fuzz targets' compiler and its runtime; the formatter CI checks the sources with
  clang libclang-rt-14-dev clang-format
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # the font-catalog test fixture
  fonts-urw-base35 fonts-liberation2 fonts-noto-mono fonts-firacode fonts-jetbrains-mono fonts-inter-variable
  # heif-enc for test fixtures
  libheif-examples
  # other PNG encoders, and ImageMagick, as the mockup benchmark's points of comparison
  libdeflate-dev libpng-dev imagemagick
  # real photos and wallpapers, and vipsthumbnail, for the asset-library benchmarks
  gnome-backgrounds mate-backgrounds ukui-wallpapers lomiri-wallpapers libvips-tools
  # KDE's shortcut service, and GNOME's keybinding schema, for the Wayland routes
  libkf5globalaccel-bin gnome-settings-daemon-common
  # headless Wayland compositors for the wayland tests: sway with its screenshot tool, and KWin
  # with the fake-input protocol the tests drive it through
  sway grim wtype xwayland kwin-wayland plasma-wayland-protocols
  # headless X, key presses and a private session bus for the desktop-integration tests
  xvfb xauth xdotool x11-utils x11-xserver-utils xcompmgr dbus-daemon dbus-bin
  # the asset library's copy tests copy it as users do
  rsync
  # a window manager and a tray host for the whole-application desktop test
  openbox trayer
  # the accessibility bus and a Python client, for reading the studio as a screen reader does
  at-spi2-core python3-pyatspi
  # a headless GNOME Shell for the whole application on GNOME, and xclip to read its clipboard
  gnome-shell xclip
  # GNOME's own thumbnail code (GnomeDesktop through python3-gi) and gio, to check the thumbnails we share
  python3-gi gir1.2-gnomedesktop-3.0 gir1.2-gdkpixbuf-2.0 libglib2.0-bin
  # the palettes Debian's GIMP and Inkscape ship, read by the palette import test
  gimp-data inkscape
  # the desktop portal with GNOME's back end, whose Screenshot the GNOME eyedropper freezes
  xdg-desktop-portal xdg-desktop-portal-gnome
  # install rules, manual pages and the Debian package with its checks
  help2man librsvg2-bin desktop-file-utils appstream dpkg-dev lintian
)

list_only=false
if [ "${1:-}" = "--list" ]; then
  list_only=true
  shift
fi
case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [--list] [run|test]" >&2
    exit 2
    ;;
esac
if $list_only; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
