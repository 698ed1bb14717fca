#!/usr/bin/env bash
# Installs every Debian package ZorvDesign needs to build, run and test. Safe to run again:
# packages already present are skipped and the package lists are refreshed at most once.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev lld
  # Qt 6
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev qt6-image-formats-plugins libgl-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # fonts and text (the font packages also feed the font-catalog test fixture)
  # the asset catalog parser
  libsimdjson-dev
  libfontconfig-dev libfreetype-dev fontconfig fonts-urw-base35 fonts-liberation2 fonts-dejavu-core fonts-noto-mono
  fonts-firacode fonts-jetbrains-mono fonts-inter-variable
  # the scripts of the interface languages beyond Latin, Greek and Cyrillic: Arabic, Hebrew, Thai and
  # Devanagari (fonts-noto-core), Chinese, Japanese and Korean (fonts-noto-cjk)
  fonts-noto-core fonts-noto-cjk
  # the icon font the views draw their symbols from (compiled into the binary)
  fonts-materialdesignicons-webfont
  # image decoding for the asset library (HEIC, PDF, SVG, scaled WebP), heif-enc for test fixtures
  libheif-dev libheif-examples libpoppler-qt6-dev libpoppler-cpp-dev librsvg2-dev libwebp-dev
  # PNG encoding, and ImageMagick as the mockup benchmark's point of comparison
  libspng-dev libdeflate-dev libpng-dev zlib1g-dev imagemagick
  # real photos and wallpapers, and vipsthumbnail, for the asset-library benchmarks
  gnome-backgrounds mate-backgrounds ukui-wallpapers lomiri-wallpapers libvips-tools
  # X11 global hotkeys; KDE's shortcut service, and GNOME's keybinding schema, for the Wayland routes
  libxcb1-dev libxcb-keysyms1-dev libkf5globalaccel-bin gnome-settings-daemon-common libglib2.0-dev
  # the Wayland platform plugin a Wayland session may pick; the overlays' own layer-shell connection
  qt6-wayland libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev
  # headless Wayland compositors for the wayland tests: sway with its screenshot tool, and KWin
  # with the fake-input protocol the tests drive it through
  sway grim wtype xwayland kwin-wayland plasma-wayland-protocols
  # headless X, key presses and a private session bus for the desktop-integration tests
  xvfb xauth xdotool x11-utils xcompmgr dbus-daemon dbus-bin
  # a window manager and a tray host for the whole-application desktop test
  openbox trayer
  # a headless GNOME Shell for the whole application on GNOME, and xclip to read its clipboard
  gnome-shell xclip
  # install rules, manual pages and the Debian package with its checks
  help2man librsvg2-bin desktop-file-utils appstream dpkg-dev lintian
)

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
