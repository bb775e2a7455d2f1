#!/usr/bin/env bash
# Checks a release zip: exactly the expected entries, no two paths that differ only in case, each
# module built for its platform with the five entry points (and on Windows only the allowed
# imports), and the atlas a TGA the plug-in reads.
# usage: check-release.sh fat|single RELEASE.zip
#   fat     the zip for releases 10.20 and later: Lumora/32/win.xpl, 64/win.xpl and 64/lin.xpl
#   single  the zip for older 32-bit Windows releases: Lumora.xpl in the plug-ins folder
set -euo pipefail
layout=$1 zip=$2
fail=0
complain() { echo "check-release: $zip: $*" >&2; fail=1; }

# Each module: path in the zip, file format, objdump to read it with, SDK library it imports.
case $layout in
fat)
    expected='Resources/
Resources/plugins/
Resources/plugins/Lumora.tga
Resources/plugins/Lumora/
Resources/plugins/Lumora/32/
Resources/plugins/Lumora/32/win.xpl
Resources/plugins/Lumora/64/
Resources/plugins/Lumora/64/lin.xpl
Resources/plugins/Lumora/64/win.xpl
Resources/plugins/Lumora/PILOTS-GUIDE.md'
    modules='Resources/plugins/Lumora/32/win.xpl pei-i386 i686-w64-mingw32-objdump XPLM.dll
Resources/plugins/Lumora/64/win.xpl pei-x86-64 x86_64-w64-mingw32-objdump XPLM_64.dll
Resources/plugins/Lumora/64/lin.xpl elf64-x86-64 objdump -'
    ;;
single)
    expected='Resources/
Resources/plugins/
Resources/plugins/Lumora-PILOTS-GUIDE.md
Resources/plugins/Lumora.tga
Resources/plugins/Lumora.xpl'
    modules='Resources/plugins/Lumora.xpl pei-i386 i686-w64-mingw32-objdump XPLM.dll'
    ;;
*)
    echo "check-release: unknown layout '$layout'; usage: check-release.sh fat|single RELEASE.zip" >&2
    exit 2
    ;;
esac

actual=$(unzip -Z1 "$zip" | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
    complain "entries differ from the expected list:"
    diff <(echo "$expected") <(echo "$actual") >&2 || true
fi
# A case-insensitive file system would merge these.
clashes=$(tr '[:upper:]' '[:lower:]' <<<"$actual" | sort | uniq -d)
[ -z "$clashes" ] || complain "paths that differ only in case: $clashes"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked"
tables=$(dirname "$0")/../windows/check-module-tables.sh
while read -r path format objdump sdk; do
    file=$unpacked/$path
    [ -f "$file" ] || continue # missing: the entry list says so
    got=$("$objdump" -f "$file" 2>/dev/null | sed -n 's/.*file format //p') || true
    [ "$got" = "$format" ] || complain "$path is '${got:-unreadable by $objdump}', want '$format'"
    if [ "$sdk" != - ]; then
        "$tables" "$objdump" "$file" "$sdk" >/dev/null ||
            complain "$path has the wrong import or export table"
    else
        exports=$(nm -D --defined-only "$file" | awk '{print $NF}' | LC_ALL=C sort | tr '\n' ' ') ||
            true
        [ "$exports" = "XPluginDisable XPluginEnable XPluginReceiveMessage XPluginStart XPluginStop " ] ||
            complain "$path exports [$exports]"
    fi
done <<<"$modules"
# The atlas is a 1024 x 1024 TGA of type 2 or 10 that the plug-in reads.
header=$(od -An -tu1 -N18 "$unpacked/Resources/plugins/Lumora.tga" | tr -s ' \n' ' ') || true
read -r -a h <<<"$header"
[ "${#h[@]}" -eq 18 ] && [ "${h[2]}" = 2 -o "${h[2]}" = 10 ] &&
    [ $((h[12] + 256 * h[13])) -eq 1024 ] && [ $((h[14] + 256 * h[15])) -eq 1024 ] ||
    complain "Lumora.tga is not a 1024 x 1024 TGA of type 2 or 10 (header: $header)"

[ "$fail" -eq 0 ] && echo "check-release: $zip: $(wc -l <<<"$actual") entries as expected"
exit "$fail"
