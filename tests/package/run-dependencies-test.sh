#!/bin/sh
# The run command on a fresh Debian: the packages `install-deps.sh run` pulls in (its list and
# what that depends on, resolved by apt as on an empty system) hold none of the test lab, and the
# build the run command configures needs neither the test libraries nor the packaging tools.
set -eu
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*"; exit 1; }

run_list=$("$source_dir/scripts/install-deps.sh" --list run) || fail "install-deps.sh has no run list"
[ -n "$run_list" ] || fail "install-deps.sh --list run lists nothing"
empty=$(mktemp)
build=$(mktemp -d)
trap 'rm -rf "$empty" "$build"' EXIT
if ! apt-cache show qt6-base-dev >/dev/null 2>&1; then
    echo "SKIPPED: apt has no package lists here (run apt-get update)"
    exit 77
fi
# shellcheck disable=SC2086 # one package a word
resolved=$(apt-get -s -o Dir::State::status="$empty" install --no-install-recommends $run_list 2>&1) ||
    fail "apt cannot resolve the run list: $resolved"
installed=$(echo "$resolved" | awk '/^Inst / { sub(/:.*/, "", $2); print $2 }')
for lab in gnome-shell kwin-wayland sway xwayland xvfb openbox trayer clang googletest libgtest-dev \
           libbenchmark-dev lintian imagemagick gnome-backgrounds mate-backgrounds ukui-wallpapers \
           lomiri-wallpapers libvips-tools inkscape gimp-data python3-gi help2man fonts-inter-variable; do
    if echo "$installed" | grep -qx "$lab"; then
        fail "the run command would install $lab"
    fi
done
echo "$installed" | grep -qx qt6-base-dev || fail "the run list resolves without Qt: $installed"

# The options the run command builds with, on a configuration that cannot find the test libraries.
options=$(sed -n 's|^\./scripts/build\.sh ||p' "$source_dir/scripts/run.sh")
# shellcheck disable=SC2086
cmake -S "$source_dir" -B "$build" -G Ninja $options -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_PlasmaWaylandProtocols=ON \
    >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; fail "the run command's build needs the test libraries"; }
for absent in help2man rsvg-convert gtest bench_; do
    if grep -q -- "$absent" "$build/build.ninja"; then
        fail "the run command's build runs or builds $absent"
    fi
done
for wanted in bin/zorvdesign bin/zorvdesign-cli libzorvdesigncli.so libzorvimagecodecs.so zorvdesign-decoder; do
    grep -q -- "$wanted" "$build/build.ninja" || fail "the run command's build leaves out $wanted"
done
echo "PASS"
