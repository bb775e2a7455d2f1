#!/usr/bin/env bash
# The plug-in's folders under plugin/ are layers that only point down: shell -> panel -> render
# and atlas -> base and the host's declarations in xplm. A file may include its own folder and
# lower ones, each by its path from the repository's root ("plugin/render/primitives.h").
# Above that, only the process-wide records the host's data and the panel own (FlightData,
# PanelState) and the alert the atlas reader reports through are read from every layer.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

declare -A rank=([shell]=3 [panel]=2 [render]=1 [atlas]=1 [base]=0 [xplm]=0)
shared_records=("plugin/shell/flight_data.h" "plugin/panel/panel_state.h" "plugin/shell/alert.h")

[ -d plugin ] || { echo "layering: the folder plugin/ is missing" >&2; exit 1; }
faults=0
# Every folder of the plug-in is built into the module, so each must be a layer the check knows.
for folder in plugin/*/; do
    layer=$(basename "$folder")
    if [ -z "${rank[$layer]+set}" ]; then
        echo "layering: plugin/$layer/ is no layer this check knows" >&2
        faults=$((faults + 1))
    fi
done

files=0
for layer in "${!rank[@]}"; do
    [ -d "plugin/$layer" ] || { echo "layering: the folder plugin/$layer/ is missing" >&2; exit 1; }
    while IFS= read -r file; do
        files=$((files + 1))
        while IFS= read -r included; do
            inside=${included#plugin/}
            target=${inside%%/*}
            if [ "${included%%/*}" = "$included" ]; then
                echo "$file: includes \"$included\", which names no folder" >&2
                faults=$((faults + 1))
            elif [ "$inside" = "$included" ] || [ -z "${rank[$target]+set}" ]; then
                echo "$file: includes \"$included\" from outside the plug-in" >&2
                faults=$((faults + 1))
            elif [ "${rank[$target]}" -gt "${rank[$layer]}" ]; then
                shared=0
                for record in "${shared_records[@]}"; do
                    [ "$included" = "$record" ] && shared=1
                done
                if [ "$shared" -eq 0 ]; then
                    echo "$file: plugin/$layer/ includes \"$included\" from the higher layer plugin/$target/" >&2
                    faults=$((faults + 1))
                fi
            fi
        done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
    done < <(find "plugin/$layer" -name '*.h' -o -name '*.cpp' | sort)
done

if [ "$files" -eq 0 ]; then
    echo "layering: no plug-in source found under $root/plugin" >&2
    exit 1
fi
if [ "$faults" -ne 0 ]; then
    echo "layering: $faults include(s) or folder(s) out of place" >&2
    exit 1
fi
echo "layering: $files files, every include points down"
