#!/usr/bin/env bash
# Proves the Windows modules under Wine: builds the Linux module and the i686 and x86-64 Windows
# modules with their test hosts, checks the Windows modules' import and export tables, runs the
# fixed scenarios against all three, and fails unless each Windows trace equals the Linux trace
# of the same scenario line for line.
# usage: prove-under-wine.sh
# Build trees go under $LUMORA_BUILD_ROOT (default: build/ in the checkout), one per preset; the
# traces under $LUMORA_BUILD_ROOT/wine-traces/. Needs mingw-w64, wine (with wine32) and, for the
# pass with real message boxes, xvfb-run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_root=${LUMORA_BUILD_ROOT:-$root/build}
traces=$build_root/wine-traces
module=xplane/Resources/Plugins/Lumora.xpl

cmake --preset default -S "$root" -B "$build_root/default" -DLUMORA_WERROR="${LUMORA_WERROR:-OFF}" \
    >/dev/null
cmake --build "$build_root/default" --target Lumora lumora-scenarios lumora_atlas
atlas=$build_root/default/xplane/Resources/Plugins/Lumora.tga
for preset in win32 win64; do
    cmake --preset "$preset" -S "$root" -B "$build_root/$preset" \
        -DLUMORA_WERROR="${LUMORA_WERROR:-OFF}" >/dev/null
    cmake --build "$build_root/$preset"
    ctest --test-dir "$build_root/$preset" --output-on-failure
done

rm -rf "$traces"
mkdir -p "$traces"
work=$(mktemp -d)
trap 'WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

"$build_root/default/windows/lumora-scenarios" "$build_root/default/$module" "$work/linux" \
    "$traces/linux" "$atlas"

# A fresh Wine prefix, no display (the test host answers the module's message boxes itself),
# and the recording opengl32.dll beside the test host loaded instead of Wine's own.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="opengl32=n;mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wineboot -i >/dev/null 2>&1
wineserver -w
for preset in win32 win64; do
    host=$build_root/$preset/windows/host
    mkdir -p "$work/$preset" "$traces/$preset"
    wine "$host/lumora-scenarios.exe" "$(winepath -w "$build_root/$preset/$module")" \
        "$(winepath -w "$work/$preset")" "$(winepath -w "$traces/$preset")" \
        "$(winepath -w "$atlas")"
done

# Once more under a virtual display, with the system's real message box shown for each alert
# and dismissed by the test host's watcher: the boxes appear, answer OK, and the run goes on.
passes="win32 win64"
if command -v xvfb-run >/dev/null; then
    for preset in win32 win64; do
        host=$build_root/$preset/windows/host
        mkdir -p "$work/$preset-display" "$traces/$preset-display"
        arguments=("$(winepath -w "$build_root/$preset/$module")"
                   "$(winepath -w "$work/$preset-display")" "$(winepath -w "$traces/$preset-display")"
                   "$(winepath -w "$atlas")")
        # Wine takes the display its server starts with: start a new server under the display.
        wineserver -k 2>/dev/null || true
        wineserver -w
        LUMORA_SHOW_ALERTS=1 xvfb-run -a sh -c 'wine "$@"; status=$?; wineserver -w; exit $status' \
            sh "$host/lumora-scenarios.exe" "${arguments[@]}" 2>"$work/$preset-display.log"
        shown=$(grep -c 'shown with MessageBoxA' "$work/$preset-display.log" || true)
        answered=$(grep -c 'shown with MessageBoxA, answered 1:' "$work/$preset-display.log" || true)
        if [ "$shown" -eq 0 ] || [ "$shown" -ne "$answered" ]; then
            echo "prove-under-wine: $preset under a display: $answered of $shown boxes answered OK" >&2
            cat "$work/$preset-display.log" >&2
            exit 1
        fi
        echo "prove-under-wine: $preset under a display: $shown message boxes shown and answered OK"
        passes="$passes $preset-display"
    done
elif [ "${CI:-}" = true ]; then
    echo "prove-under-wine: no xvfb-run, though CI installs it (xvfb): a broken install" >&2
    exit 1
else
    echo "prove-under-wine: no xvfb-run; the real message boxes are not shown" >&2
fi

fail=0
count=0
for reference in "$traces"/linux/*.trace; do
    name=$(basename "$reference")
    count=$((count + 1))
    for preset in $passes; do
        if [ ! -f "$traces/$preset/$name" ]; then
            echo "prove-under-wine: $preset wrote no $name" >&2
            fail=1
        elif ! cmp -s "$reference" "$traces/$preset/$name"; then
            echo "prove-under-wine: $preset $name differs from Linux:" >&2
            diff "$reference" "$traces/$preset/$name" | head -20 >&2 || true
            fail=1
        fi
    done
done
[ "$count" -gt 0 ] || { echo "prove-under-wine: no Linux traces" >&2; exit 1; }
[ "$fail" -eq 0 ] && echo "prove-under-wine: $count scenarios; the traces of $passes equal" \
    "Linux's line for line ($(cat "$traces"/linux/*.trace | wc -l) lines each)"
exit "$fail"
