#!/usr/bin/env bash
# Installs the Debian packages a job needs. Run as root (apt-get); groups: core tools windows
# flightgear (the last only for recording flights with scripts/record-flight.sh; CI skips it).
#   core        the default preset's build and tests, and lumora-sim: what scripts/demo.sh needs
#   tools       the format check, the fuzz preset (clang, libFuzzer, llvm-symbolizer for its
#               reports), the benchmarks, the window tests (X), fuzz/make_seeds.py (python3)
#   windows     the win32 and win64 presets, Wine for the proof, zip and unzip for the release
# Nothing else is assumed but what debootstrap's minbase of Debian 12 holds, which
# scripts/check-fresh-root.sh proves.
set -euo pipefail

core=(cmake ninja-build g++ pkg-config git libgtest-dev libgmock-dev libgl-dev libegl-dev
      libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libpng-dev libcairo2-dev libfontconfig-dev
      fonts-dejavu-core libglfw3-dev libx11-dev libxrandr-dev imagemagick binutils zlib1g-dev)
tools=(clang clang-format libclang-rt-14-dev llvm libbenchmark-dev libstb-dev xvfb xauth xdotool
       python3)
flightgear=(flightgear xvfb xauth xdotool)
windows=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64 zip unzip wine wine64 wine32:i386)

if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: run as root (apt-get installs packages)" >&2
    exit 1
fi

packages=()
need_i386=0
for group in "${@:-core}"; do
    case "$group" in
    core) packages+=("${core[@]}") ;;
    tools) packages+=("${tools[@]}") ;;
    windows) packages+=("${windows[@]}"); need_i386=1 ;;
    flightgear) packages+=("${flightgear[@]}") ;;
    *) echo "install-deps: unknown group '$group' (core, tools, windows, flightgear)" >&2; exit 1 ;;
    esac
done

if [ "$need_i386" -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${packages[@]}"
