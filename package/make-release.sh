#!/usr/bin/env bash
# Builds the three modules and the atlas, and packs two zips, each laid out as it unpacks into
# the simulator's folder.
#   lumora-VERSION.zip: releases 10.20 and later pick their module from the plug-in's folder.
#     Resources/plugins/Lumora/32/win.xpl        i686 Windows
#     Resources/plugins/Lumora/64/win.xpl        x86-64 Windows
#     Resources/plugins/Lumora/64/lin.xpl        x86-64 Linux
#     Resources/plugins/Lumora/PILOTS-GUIDE.md
#     Resources/plugins/Lumora.tga               the atlas, where the plug-in looks for it
#   lumora-VERSION-before-10.20-win32.zip: older 32-bit Windows releases load one module file.
#     Resources/plugins/Lumora.xpl               i686 Windows, the same module as 32/win.xpl
#     Resources/plugins/Lumora-PILOTS-GUIDE.md
#     Resources/plugins/Lumora.tga
# Beside each zip, NAME.contents.sha256 holds the checksum of every file in it, as the build made
# it (sha256sum's format), for check-release.sh and for anyone who unpacks the zip.
# usage: make-release.sh [--check-reproducible] [OUTPUT_DIRECTORY]
# Build trees go under $LUMORA_BUILD_ROOT (default: build/ in the checkout), one per preset; the
# zips under OUTPUT_DIRECTORY (default: out/ in the checkout). Each zip is checked with
# check-release.sh, and the checker itself with check-release-test.sh on faulty copies of them.
# With --check-reproducible it then builds the release again from a copy of the sources in another
# folder and fails, naming the file, unless both builds give the same zips byte for byte.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check_reproducible=0
if [ "${1:-}" = --check-reproducible ]; then
    check_reproducible=1
    shift
fi
build_root=${LUMORA_BUILD_ROOT:-$root/build}
version=$(sed -n 's/^project(Lumora VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
out=${1:-$root/out}
mkdir -p "$out"
out=$(cd "$out" && pwd)
zips=("lumora-$version.zip" "lumora-$version-before-10.20-win32.zip")

# A fixed date for everything that would write the time of the build: the compiler's date
# macros, the PE time stamp strip writes, and the zip entries.
export SOURCE_DATE_EPOCH=946684800
fixed_date='2000-01-01 00:00:00 UTC'

build() { # preset, targets...
    local preset=$1
    shift
    cmake --preset "$preset" -S "$root" -B "$build_root/$preset" \
        -DLUMORA_WERROR="${LUMORA_WERROR:-OFF}" >/dev/null
    cmake --build "$build_root/$preset" --target "$@"
}
build default Lumora lumora_atlas
build win32 Lumora
build win64 Lumora

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
module=xplane/Resources/Plugins/Lumora.xpl
atlas=$build_root/default/xplane/Resources/Plugins/Lumora.tga
guide=$root/package/PILOTS-GUIDE.md

# The shipped modules without their debug information; the build trees keep it.
strip_module() { # strip program, built module, shipped path
    mkdir -p "$(dirname "$3")"
    "$1" --strip-debug -o "$3" "$2"
}

# Lowercase "plugins", as the simulator spells its folder: the only folder of that name in a zip.
fat=$stage/fat/Resources/plugins
strip_module i686-w64-mingw32-strip "$build_root/win32/$module" "$fat/Lumora/32/win.xpl"
strip_module x86_64-w64-mingw32-strip "$build_root/win64/$module" "$fat/Lumora/64/win.xpl"
strip_module strip "$build_root/default/$module" "$fat/Lumora/64/lin.xpl"
cp "$guide" "$fat/Lumora/PILOTS-GUIDE.md"
cp "$atlas" "$fat/Lumora.tga"

single=$stage/single/Resources/plugins
mkdir -p "$single"
cp "$fat/Lumora/32/win.xpl" "$single/Lumora.xpl"
cp "$guide" "$single/Lumora-PILOTS-GUIDE.md"
cp "$atlas" "$single/Lumora.tga"

# The same inputs give the same zip: fixed modes, times and order, no extra attributes. The
# checksums of what went in are written beside it.
source "$root/package/pack-release.sh"
pack "$stage/fat" "$out/${zips[0]}"
pack "$stage/single" "$out/${zips[1]}"
"$root/package/check-release.sh" fat "$out/${zips[0]}"
"$root/package/check-release.sh" single "$out/${zips[1]}"
# The checker refuses each fault it is there to find (skipped in the second build below, which
# checks the same scripts).
if [ "${LUMORA_RELEASE_CHECKER_TESTED:-}" != 1 ]; then
    bash "$root/package/check-release-test.sh" "$out" "$build_root"
fi

# Names each zip of the second build that differs from the first, and each entry in it that does.
compare_release() { # first zip, second zip
    local first=$1 second=$2 entry
    cmp -s "$first" "$second" && return 0
    echo "make-release: not reproducible: $(basename "$first") differs between the two builds" >&2
    mkdir -p "$stage/compare/1" "$stage/compare/2"
    rm -rf "$stage/compare/1/"* "$stage/compare/2/"*
    unzip -q "$first" -d "$stage/compare/1"
    unzip -q "$second" -d "$stage/compare/2"
    if ! diff <(unzip -Z1 "$first") <(unzip -Z1 "$second") >/dev/null; then
        echo "  the entries differ:" >&2
        diff <(unzip -Z1 "$first") <(unzip -Z1 "$second") >&2 || true
    fi
    local named=0
    while read -r entry; do
        if [ -f "$stage/compare/1/$entry" ] && [ -f "$stage/compare/2/$entry" ] &&
            ! cmp -s "$stage/compare/1/$entry" "$stage/compare/2/$entry"; then
            echo "  $entry differs ($(cmp "$stage/compare/1/$entry" "$stage/compare/2/$entry" |
                sed 's/.*: //'))" >&2
            named=1
        fi
    done < <(unzip -Z1 "$first")
    [ "$named" -eq 1 ] || echo "  every file is equal; the zip's own records (times, modes, order) differ" >&2
    return 1
}

if [ "$check_reproducible" -eq 1 ]; then
    # The second build: the same sources at another path, with its own build trees.
    copy=$stage/another-checkout/lumora
    mkdir -p "$copy"
    if git -C "$root" rev-parse --show-toplevel >/dev/null 2>&1; then
        (cd "$root" && git ls-files -z --cached --others --exclude-standard |
            tar -c --no-recursion --ignore-failed-read --null --files-from=-) | tar -x -C "$copy"
    else
        (cd "$root" && tar -c --exclude=./build --exclude=./out .) | tar -x -C "$copy"
    fi
    echo "make-release: building again in $copy to compare"
    if ! env -u LUMORA_BUILD_ROOT LUMORA_RELEASE_CHECKER_TESTED=1 \
        bash "$copy/package/make-release.sh" "$stage/second" \
        >"$stage/second.log" 2>&1; then
        tail -n 40 "$stage/second.log" >&2
        echo "make-release: the second build failed" >&2
        exit 1
    fi
    reproducible=1
    for zip in "${zips[@]}"; do
        compare_release "$out/$zip" "$stage/second/$zip" || reproducible=0
        sums=${zip%.zip}.contents.sha256
        cmp -s "$out/$sums" "$stage/second/$sums" || {
            echo "make-release: not reproducible: $sums differs between the two builds" >&2
            reproducible=0
        }
    done
    [ "$reproducible" -eq 1 ] || exit 1
    echo "make-release: a second build in another folder gave the same zips byte for byte"
fi
for zip in "${zips[@]}"; do
    echo "make-release: $out/$zip (checksums: ${zip%.zip}.contents.sha256)"
done
