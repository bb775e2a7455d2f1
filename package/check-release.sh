#!/usr/bin/env bash
# Checks a release zip: exactly the expected entries, no two paths that differ only in case, and
# each module built for its platform.
# usage: check-release.sh RELEASE.zip
set -euo pipefail
zip=$1
fail=0
complain() { echo "check-release: $zip: $*" >&2; fail=1; }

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
kind() { # file, wanted format, objdump to read it with
    local got
    got=$("$3" -f "$unpacked/$1" 2>/dev/null | sed -n 's/.*file format //p')
    [ "$got" = "$2" ] || complain "$1 is '$got', want '$2'"
}
kind Resources/plugins/Lumora/32/win.xpl pei-i386 i686-w64-mingw32-objdump
kind Resources/plugins/Lumora/64/win.xpl pei-x86-64 x86_64-w64-mingw32-objdump
kind Resources/plugins/Lumora/64/lin.xpl elf64-x86-64 objdump
# The shipped modules' surfaces: the five entry points, and on Windows only the allowed imports.
tables=$(dirname "$0")/../windows/check-module-tables.sh
"$tables" i686-w64-mingw32-objdump "$unpacked/Resources/plugins/Lumora/32/win.xpl" XPLM.dll \
    >/dev/null || complain "32/win.xpl has the wrong import or export table"
"$tables" x86_64-w64-mingw32-objdump "$unpacked/Resources/plugins/Lumora/64/win.xpl" \
    XPLM_64.dll >/dev/null || complain "64/win.xpl has the wrong import or export table"
linux_exports=$(nm -D --defined-only "$unpacked/Resources/plugins/Lumora/64/lin.xpl" |
    awk '{print $NF}' | LC_ALL=C sort | tr '\n' ' ')
[ "$linux_exports" = "XPluginDisable XPluginEnable XPluginReceiveMessage XPluginStart XPluginStop " ] ||
    complain "64/lin.xpl exports [$linux_exports]"
# The atlas is a 1024 x 1024 TGA of type 2 or 10 that the plug-in reads.
header=$(od -An -tu1 -N18 "$unpacked/Resources/plugins/Lumora.tga" | tr -s ' \n' ' ')
read -r -a h <<<"$header"
[ "${#h[@]}" -eq 18 ] && [ "${h[2]}" = 2 -o "${h[2]}" = 10 ] &&
    [ $((h[12] + 256 * h[13])) -eq 1024 ] && [ $((h[14] + 256 * h[15])) -eq 1024 ] ||
    complain "Lumora.tga is not a 1024 x 1024 TGA of type 2 or 10 (header: $header)"

[ "$fail" -eq 0 ] && echo "check-release: $zip: $(wc -l <<<"$actual") entries as expected"
exit "$fail"
