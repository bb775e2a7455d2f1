#!/usr/bin/env bash
# Checks a Windows Lumora.xpl's export and import tables:
#   exports: exactly the five plug-in entry points;
#   imports: only KERNEL32.dll and msvcrt.dll, opengl32.dll, MessageBoxA from USER32.dll, and
#            the simulator's SDK library (its functions only).
# usage: check-module-tables.sh OBJDUMP MODULE SDK_DLL_NAME
set -euo pipefail
objdump=$1 module=$2 sdk=$3
here=$(cd "$(dirname "$0")" && pwd)

table=$("$objdump" -p "$module")
fail=0
complain() { echo "check-module-tables: $module: $*" >&2; fail=1; }

# "[Ordinal/Name Pointer] Table" is followed by one "[ n] name" line per exported name.
exports=$(awk '/\[Ordinal\/Name Pointer\] Table/ {on = 1; next}
               on && /^[[:space:]]*\[/ {print $NF; next}
               on {on = 0}' <<<"$table" | sort)
expected=$(printf '%s\n' XPluginDisable XPluginEnable XPluginReceiveMessage XPluginStart \
           XPluginStop | sort)
[ "$exports" = "$expected" ] || complain "exports are [$(echo $exports)], want [$(echo $expected)]"

# Each "DLL Name: X" is followed by its imported names, one per line with hint and name.
imports=$(awk '/DLL Name:/ {dll = toupper($3); next}
               /^[[:space:]]*$/ {dll = ""; next}
               dll != "" && $1 ~ /^[0-9a-f]+$/ && NF >= 3 {print dll, $3}' <<<"$table")
[ -n "$imports" ] || complain "no imports found"
sdk_upper=$(tr '[:lower:]' '[:upper:]' <<<"$sdk")
sdk_functions=$(grep '^XPLM' "$here/xplm.def")
while read -r dll name; do
    case "$dll" in
    KERNEL32.DLL | MSVCRT.DLL | OPENGL32.DLL) ;;
    USER32.DLL) [ "$name" = MessageBoxA ] || complain "imports $name from $dll" ;;
    "$sdk_upper") grep -qx "$name" <<<"$sdk_functions" || complain "imports $name from $dll" ;;
    *) complain "imports $name from $dll" ;;
    esac
done <<<"$imports"
grep -q "^$sdk_upper " <<<"$imports" || complain "imports nothing from $sdk"

[ "$fail" -eq 0 ] && echo "check-module-tables: $module: five exports; imports from" \
    "$(awk '{print $1}' <<<"$imports" | sort -u | tr '\n' ' ')"
exit "$fail"
