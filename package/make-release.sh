#!/usr/bin/env bash
# Builds the three modules and the atlas, and packs them as a zip laid out as it unpacks into
# the simulator's folder:
#   Resources/plugins/Lumora/32/win.xpl   i686 Windows
#   Resources/plugins/Lumora/64/win.xpl   x86-64 Windows
#   Resources/plugins/Lumora/64/lin.xpl   x86-64 Linux
#   Resources/plugins/Lumora/PILOTS-GUIDE.md
#   Resources/plugins/Lumora.tga          the atlas, where the plug-in looks for it
# usage: make-release.sh [OUTPUT.zip]
# Build trees go under $LUMORA_BUILD_ROOT (default: build/ in the checkout), one per preset.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_root=${LUMORA_BUILD_ROOT:-$root/build}
version=$(sed -n 's/^project(Lumora VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
output=${1:-$root/out/lumora-$version.zip}

build() { # preset, targets...
    local preset=$1
    shift
    cmake --preset "$preset" -S "$root" -B "$build_root/$preset" >/dev/null
    cmake --build "$build_root/$preset" --target "$@"
}
build default Lumora lumora_atlas
build win32 Lumora
build win64 Lumora

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# Lowercase "plugins", as the simulator spells its folder: the only folder of that name in the zip.
plugins=$stage/Resources/plugins
mkdir -p "$plugins/Lumora/32" "$plugins/Lumora/64"
module=xplane/Resources/Plugins/Lumora.xpl
cp "$build_root/win32/$module" "$plugins/Lumora/32/win.xpl"
cp "$build_root/win64/$module" "$plugins/Lumora/64/win.xpl"
cp "$build_root/default/$module" "$plugins/Lumora/64/lin.xpl"
cp "$build_root/default/xplane/Resources/Plugins/Lumora.tga" "$plugins/Lumora.tga"
cp "$root/package/PILOTS-GUIDE.md" "$plugins/Lumora/PILOTS-GUIDE.md"
# The shipped modules without their debug information; the build trees keep it. A fixed PE
# time stamp, so that the same sources give the same zip.
export SOURCE_DATE_EPOCH=946684800
i686-w64-mingw32-strip --strip-debug "$plugins/Lumora/32/win.xpl"
x86_64-w64-mingw32-strip --strip-debug "$plugins/Lumora/64/win.xpl"
strip --strip-debug "$plugins/Lumora/64/lin.xpl"

# The same inputs give the same zip: fixed times, fixed order, no extra attributes.
find "$stage" -exec touch -h -d '2000-01-01 00:00:00 UTC' {} +
mkdir -p "$(dirname "$output")"
output=$(cd "$(dirname "$output")" && pwd)/$(basename "$output")
rm -f "$output"
(cd "$stage" && find Resources | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$output")
"$root/package/check-release.sh" "$output"
echo "make-release: $output"
