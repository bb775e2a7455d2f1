#!/usr/bin/env bash
# Records a real flight for lumora-sim: FlightGear (Debian's, the c172p, offline, headless under
# Xvfb) flies sim/flightgear/fly-bikf-ils-10.nas at Keflavik while our generic protocol
# (sim/flightgear/Protocol/lumora.xml) writes its instruments 20 times a second; the recording
# then becomes a lumora-sim profile. Stops on its own when FlightGear dies, shows a dialog, gives
# up the flight or overruns the time limit, and ends every process it started.
#
#   scripts/record-flight.sh [--out PROFILE] [--rate N] [--time-limit SECONDS] [--keep DIR]
#                            [--fg-home DIR]
#
# --out       the profile to write (default sim/flights/bikf-ils-10.csv)
# --rate      rows a second of the profile's continuous values (default 4)
# --time-limit  seconds before the whole run gives up (default 1500)
# --keep DIR  work in DIR and keep it: FlightGear's log, the raw recording, the marks
# --fg-home   FlightGear's own folder (default: inside the work folder; keeping one saves the
#             navigation cache FlightGear builds on its first start, about half a minute)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

out=sim/flights/bikf-ils-10.csv
rate=4
limit=1500
keep=""
fg_home=""
while [ "$#" -gt 0 ]; do
    case "$1" in
    --out) out=$2; shift 2 ;;
    --rate) rate=$2; shift 2 ;;
    --time-limit) limit=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    --fg-home) fg_home=$2; shift 2 ;;
    -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    *) echo "record-flight: unknown argument '$1' (--help)" >&2; exit 1 ;;
    esac
done

say() { echo "record-flight: $*" >&2; }

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null ||
    ! [ -x /usr/games/fgfs ] || ! command -v cmake >/dev/null; then
    if [ "$(id -u)" -ne 0 ]; then
        say "FlightGear, Xvfb, xdotool and the build's packages are needed:"
        say "run scripts/install-deps.sh core flightgear as root"
        exit 2
    fi
    say "installing the build's packages and FlightGear (about 1.8 GB to download)"
    bash scripts/install-deps.sh core flightgear
fi

cmake --preset default >/dev/null
cmake --build build/default --target lumora-flightgear-profile lumora-sim >/dev/null

if [ -n "$keep" ]; then
    mkdir -p "$keep"
    work=$(cd "$keep" && pwd)
else
    work=$(mktemp -d /tmp/lumora-record-flight.XXXXXX)
fi
[ -n "$fg_home" ] || fg_home=$work/fg-home
mkdir -p "$fg_home"
fg_home=$(cd "$fg_home" && pwd)

xvfb_pid=""
fg_pid=""
telnet_open=0
cleanup() {
    local status=$?
    [ "$telnet_open" -eq 1 ] && exec 3>&- 3<&-
    for pid in $fg_pid $xvfb_pid; do
        if kill -0 "$pid" 2>/dev/null; then
            kill -TERM "$pid" 2>/dev/null || true
            for _ in $(seq 50); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.2
            done
            kill -KILL "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    [ -n "$keep" ] || rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

deadline=$((SECONDS + limit))
check_time() {
    if [ "$SECONDS" -ge "$deadline" ]; then
        say "stopped: over the time limit of $limit s"
        exit 3
    fi
}

# A display of our own: Xvfb picks a free number and writes it to fd 4.
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { say "Xvfb did not start (see $work/xvfb.log)"; exit 2; }
export DISPLAY=":$(head -n1 "$work/display")"

port=""
for _ in $(seq 20); do
    candidate=$((20000 + RANDOM % 40000))
    if ! (exec 5<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
        port=$candidate
        break
    fi
done
[ -n "$port" ] || { say "no free port for FlightGear's property interface"; exit 2; }

# Offline: no scenery download, no weather fetch, no traffic; Mesa keeps up with the rendering
# of sim/flightgear/headless.xml. The DME is held on 108.50 (the ILS DME of runway 29 beside the
# far end of runway 10): the localiser 109.50 has none.
say "starting FlightGear (display $DISPLAY, property interface on port $port)"
FG_HOME=$fg_home DBUS_FATAL_WARNINGS=0 /usr/games/fgfs \
    --aircraft=c172p --airport=BIKF --runway=28 --timeofday=noon --wind=0@0 \
    --disable-terrasync --disable-real-weather-fetch --disable-sound --disable-ai-traffic \
    --disable-random-objects --disable-random-vegetation --disable-random-buildings \
    --disable-clouds3d --fog-fastest --disable-save-on-exit --geometry=640x480 \
    --config="$root/sim/flightgear/headless.xml" --data="$root/sim/flightgear" \
    --telnet="socket,bi,30,127.0.0.1,$port,tcp" --allow-nasal-from-sockets \
    --allow-nasal-read="$root/sim/flightgear" \
    --generic="file,out,20,$work/recording.csv,lumora" \
    --nav1=109.50 --dme=108.50 >"$work/flightgear.log" 2>&1 &
fg_pid=$!

# The titles of the visible windows that have one, one a line.
window_titles() {
    local id
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null || true); do
        xdotool getwindowname "$id" 2>/dev/null || true
    done | grep -v '^$' || true
}

# Stops when FlightGear has died or opened a second window (its start-up errors open modal
# dialogs that wait for a click for ever).
watch_flightgear() {
    if ! kill -0 "$fg_pid" 2>/dev/null; then
        say "FlightGear stopped; the end of its log ($work/flightgear.log):"
        tail -n 15 "$work/flightgear.log" >&2
        exit 2
    fi
    local titles
    titles=$(window_titles)
    if [ "$(printf '%s' "$titles" | grep -c '')" -gt 1 ]; then
        say "FlightGear opened a dialog; its windows:"
        printf '%s\n' "$titles" | sed 's/^/    /' >&2
        exit 2
    fi
    check_time
}

until (exec 5<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
    watch_flightgear
    sleep 1
done
exec 3<>"/dev/tcp/127.0.0.1/$port"
telnet_open=1
printf 'data\r\n' >&3

# The value of a property, or nothing after 10 s.
get() {
    local line=""
    printf 'get %s\r\n' "$1" >&3
    IFS= read -r -t 10 line <&3 || true
    printf '%s' "${line%$'\r'}"
}

say "waiting for the flight model"
until [ "$(get /sim/signals/fdm-initialized)" = "true" ]; do
    watch_flightgear
    sleep 1
done
say "FlightGear's window: $(window_titles)"
sleep 5
# Runs Nasal inside FlightGear. The command answers in its own way, so a token set last and read
# back brings the answers in step again; false if the code never got as far as the token.
nasal() {
    local token="sync-$RANDOM$RANDOM" line
    printf 'nasal\r\n%s\r\nsetprop("/lumora/sync", "%s");\r\n##EOF##\r\n' "$1" "$token" >&3
    for _ in $(seq 20); do
        printf 'get /lumora/sync\r\n' >&3
        while IFS= read -r -t 1 line <&3; do
            if [ "${line%$'\r'}" = "$token" ]; then
                # Drain the answers to the gets sent before this one arrived.
                while IFS= read -r -t 0.5 line <&3; do :; done
                return 0
            fi
        done
        watch_flightgear
    done
    return 1
}

nasal "io.load_nasal(\"$root/sim/flightgear/fly-bikf-ils-10.nas\", \"lumora\");" &&
    [ "$(get /lumora/loaded)" = "yes" ] ||
    { say "the flight's Nasal did not load (see $work/flightgear.log)"; exit 2; }
nasal "lumora.start();" || { say "the flight did not start (see $work/flightgear.log)"; exit 2; }
until [ "$(get /lumora/phase)" = "parked" ]; do
    watch_flightgear
    sleep 1
done

shown=""
while true; do
    watch_flightgear
    failed=$(get /lumora/failed)
    if [ -n "$failed" ]; then
        say "the flight was given up: $failed"
        exit 4
    fi
    phase=$(get /lumora/phase)
    if [ "$phase" != "$shown" ]; then
        say "$(get /sim/time/elapsed-sec | cut -d. -f1) s: $phase"
        shown=$phase
    fi
    [ "$(get /lumora/done)" = "1" ] && break
    sleep 1
done

: >"$work/marks.csv"
count=$(get /lumora/mark-count)
for i in $(seq 0 $((count - 1))); do
    printf '%s,%s\n' "$(get "/lumora/mark[$i]/time")" "$(get "/lumora/mark[$i]/caption")" \
        >>"$work/marks.csv"
done
parked=$(head -n1 "$work/marks.csv" | cut -d, -f1)
# The plug-in's splash covers the first ten seconds: they begin ten seconds before the parked
# aircraft's first moment.
from=$(awk -v t="$parked" 'BEGIN { s = t - 10; print (s < 0 ? 0 : s) }')

kill -TERM "$fg_pid" 2>/dev/null || true
wait "$fg_pid" 2>/dev/null || true
fg_pid=""
sync

mkdir -p "$(dirname "$out")"
build/default/sim/lumora-flightgear-profile --rate "$rate" --from "$from" \
    --marks "$work/marks.csv" \
    --header "A c172p flown by FlightGear $(dpkg-query -W -f='${Version}' flightgear | sed 's/^[0-9]*://; s/+.*//') at Keflavik (BIKF): take-off from runway 28, turns both ways," \
    --header "a slip, and the ILS of runway 10 over its three markers. Recorded offline with" \
    --header "scripts/record-flight.sh (sim/flightgear/fly-bikf-ils-10.nas) on $(date -u +%Y-%m-%d)." \
    "$work/recording.csv" "$out"
build/default/sim/lumora-sim --check --profile "$out"
say "wrote $out ($(wc -c <"$out") bytes)"
