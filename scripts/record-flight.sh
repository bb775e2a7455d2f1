#!/usr/bin/env bash
# Records a real flight for lumora-sim: FlightGear (Debian's, offline, headless under Xvfb) flies
# a flight script of Nasal while our generic protocol (sim/flightgear/Protocol/lumora.xml) writes
# its instruments 20 times a second; the recording then becomes a lumora-sim profile. Stops on
# its own when FlightGear dies, shows a dialog, gives up the flight or overruns the time limit,
# and ends every process it started. Without options it flies the c172p at Keflavik
# (sim/flightgear/fly-bikf-ils-10.nas).
#
#   scripts/record-flight.sh [options]
#
# The flight:
# --script FILE      the flight script to fly (default sim/flightgear/fly-bikf-ils-10.nas)
# --aircraft NAME    FlightGear's aircraft (default c172p; c172p-amphibious has retractable gear)
# --airport ICAO     where the flight starts (default BIKF)
# --runway NAME      on this runway (default 28; not with an in-air start)
# --altitude FEET    start in the air at this altitude, with:
# --speed KNOTS        its airspeed (default 100)
# --heading DEGREES    its heading, true (default 0)
# --offset-distance NM, --offset-azimuth DEGREES
#                    start this far from the airport, in this direction (true)
# --nav1 MHZ         NAV1's frequency (default 109.50)
# --obs DEGREES      NAV1's course at the start (default FlightGear's own)
# --dme MHZ|nav1     the DME's frequency, or nav1 to follow NAV1 (default 108.50)
# --gear N,N,N       FlightGear's gear units for the nose and the left and right mains (default
#                    0,1,2; 19,21,22 for c172p-amphibious, its retractable wheels)
# --fg-option OPTION one more FlightGear option, as fgfs takes it (repeatable)
# What is written:
# --out PROFILE      the profile to write (default sim/flights/bikf-ils-10.csv); the recording
#                    goes beside it (PROFILE without .csv, then .recording.csv.gz) and the
#                    script's marks too (.marks.csv), so the profile can be made again
# --convert PROFILE  only make PROFILE again from the recording and marks beside it, keeping
#                    its comment lines (after a change to the converter)
# The run:
# --time-limit SECONDS  before the whole run gives up (default 1500)
# --keep DIR         work in DIR and keep it: FlightGear's log, the raw recording, the marks
# --fg-home DIR      FlightGear's own folder (default: inside the work folder; keeping one saves
#                    the navigation cache FlightGear builds on its first start, about half a
#                    minute)
#
# A flight script is Nasal, loaded into the namespace "lumora". Its start() begins the flight;
# it sets /lumora/phase as it goes (the recorder prints each), /lumora/mark[i]/time and
# /lumora/mark[i]/caption with /lumora/mark-count for the moments worth a picture,
# /lumora/failed to a reason to give up, and /lumora/done to 1 at the end. Its first paragraph
# of comment describes the flight in the profile. The profile starts ten seconds before the
# first mark (the plug-in's splash covers those) and ends at the last.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

say() { echo "record-flight: $*" >&2; }
usage_error() { say "$* (--help)"; exit 1; }

script=sim/flightgear/fly-bikf-ils-10.nas
aircraft=c172p
airport=BIKF
runway=""
altitude=""
speed=""
heading=""
offset_distance=""
offset_azimuth=""
nav1=109.50
obs=""
dme=108.50
gear=""
fg_options=()
out=sim/flights/bikf-ils-10.csv
convert_only=""
limit=1500
keep=""
fg_home=""

number() { [[ $2 =~ ^-?[0-9]+(\.[0-9]+)?$ ]] || usage_error "$1 takes a number, not '$2'"; }
while [ "$#" -gt 0 ]; do
    case "$1" in
    -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    --*) [ "$#" -ge 2 ] && [ -n "$2" ] || usage_error "$1 needs a value" ;;
    *) usage_error "unknown argument '$1'" ;;
    esac
    case "$1" in
    --script) script=$2 ;;
    --aircraft) aircraft=$2 ;;
    --airport) airport=$2 ;;
    --runway) runway=$2 ;;
    --altitude) number "$1" "$2"; altitude=$2 ;;
    --speed) number "$1" "$2"; speed=$2 ;;
    --heading) number "$1" "$2"; heading=$2 ;;
    --offset-distance) number "$1" "$2"; offset_distance=$2 ;;
    --offset-azimuth) number "$1" "$2"; offset_azimuth=$2 ;;
    --nav1) number "$1" "$2"; nav1=$2 ;;
    --obs) number "$1" "$2"; obs=$2 ;;
    --dme) [ "$2" = nav1 ] || number "$1" "$2"; dme=$2 ;;
    --gear) [[ $2 =~ ^[0-9]+,[0-9]+,[0-9]+$ ]] || usage_error "--gear takes three units, N,N,N"
            gear=$2 ;;
    --fg-option) fg_options+=("$2") ;;
    --out) out=$2 ;;
    --convert) convert_only=$2 ;;
    --time-limit) number "$1" "$2"; limit=${2%.*} ;;
    --keep) keep=$2 ;;
    --fg-home) fg_home=$2 ;;
    *) usage_error "unknown option '$1'" ;;
    esac
    shift 2
done
if [ -n "$altitude" ] && [ -n "$runway" ]; then
    usage_error "--runway and --altitude contradict: a flight starts on a runway or in the air"
fi
if [ -z "$altitude" ] && [ -n "$speed$heading" ]; then
    usage_error "--speed and --heading are for an in-air start: give its --altitude too"
fi
[ -n "$altitude" ] || [ -n "$runway" ] || runway=28
if [ -z "$gear" ]; then
    case "$aircraft" in
    c172p-amphibious) gear=19,21,22 ;;
    *) gear=0,1,2 ;;
    esac
fi
[ -f "$script" ] || usage_error "no flight script $script"
script=$(cd "$(dirname "$script")" && pwd)/$(basename "$script")

# The files beside a profile: FlightGear's recording and the script's marks, in its time.
recording_of() { printf '%s.recording.csv.gz' "${1%.csv}"; }
marks_of() { printf '%s.marks.csv' "${1%.csv}"; }

# Makes the profile from a recording and its marks; its comment lines are the rest of the
# arguments. The profile begins ten seconds before the first mark (the plug-in's splash) and
# ends at the last, where the script stopped flying.
convert_flight() {
    local profile=$1 recording=$2 marks=$3
    shift 3
    local headers=() line from to
    for line in "$@"; do headers+=(--header "$line"); done
    from=$(awk -F, 'NR == 1 { s = $1 - 10; printf "%.3f", (s < 0 ? 0 : s) }' "$marks")
    to=$(awk -F, 'END { print $1 }' "$marks")
    [ -n "$from" ] || { say "no marks in $marks"; exit 1; }
    build/default/sim/lumora-flightgear-profile --from "$from" --to "$to" --marks "$marks" \
        "${headers[@]}" "$recording" "$profile"
    build/default/sim/lumora-sim --check --profile "$profile"
}

build_tools() {
    cmake --preset default >/dev/null
    cmake --build build/default --target lumora-flightgear-profile lumora-sim >/dev/null
}

if [ -n "$convert_only" ]; then
    for file in "$convert_only" "$(recording_of "$convert_only")" "$(marks_of "$convert_only")"; do
        [ -f "$file" ] || { say "no $file to convert from"; exit 2; }
    done
    build_tools
    # The profile's comment lines before its first statement stay as they are.
    mapfile -t header < <(awk '/^# / { sub(/^# /, ""); print; next } { exit }' "$convert_only")
    converted=$(mktemp)
    trap 'rm -f "$converted"' EXIT
    convert_flight "$converted" "$(recording_of "$convert_only")" "$(marks_of "$convert_only")" \
        "${header[@]}"
    cp "$converted" "$convert_only"
    say "wrote $convert_only ($(wc -c <"$convert_only") bytes)"
    exit 0
fi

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
build_tools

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

# Our protocol, its gear nodes on the aircraft's gear units.
IFS=, read -r nose left right <<<"$gear"
mkdir -p "$work/data/Protocol"
sed -e "s|/gear/gear\[0\]/|/gear/gear[$nose]/|" -e "s|/gear/gear\[1\]/|/gear/gear[$left]/|" \
    -e "s|/gear/gear\[2\]/|/gear/gear[$right]/|" sim/flightgear/Protocol/lumora.xml \
    >"$work/data/Protocol/lumora.xml"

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

start=(--airport="$airport")
if [ -n "$altitude" ]; then
    start+=(--in-air --altitude="$altitude" --vc="${speed:-100}" --heading="${heading:-0}")
else
    start+=(--runway="$runway")
fi
[ -z "$offset_distance" ] || start+=(--offset-distance="$offset_distance")
[ -z "$offset_azimuth" ] || start+=(--offset-azimuth="$offset_azimuth")
radios=(--nav1="${obs:+$obs:}$nav1" --dme="$dme")

# Offline: no scenery download, no weather fetch, no traffic; Mesa keeps up with the rendering
# of sim/flightgear/headless.xml.
say "starting FlightGear (display $DISPLAY, property interface on port $port)"
FG_HOME=$fg_home DBUS_FATAL_WARNINGS=0 /usr/games/fgfs \
    --aircraft="$aircraft" "${start[@]}" --timeofday=noon --wind=0@0 \
    --disable-terrasync --disable-real-weather-fetch --disable-sound --disable-ai-traffic \
    --disable-random-objects --disable-random-vegetation --disable-random-buildings \
    --disable-clouds3d --fog-fastest --disable-save-on-exit --geometry=640x480 \
    --config="$root/sim/flightgear/headless.xml" --data="$work/data" \
    --telnet="socket,bi,30,127.0.0.1,$port,tcp" --allow-nasal-from-sockets \
    --allow-nasal-read="$(dirname "$script")" \
    --generic="file,out,20,$work/recording.csv,lumora" \
    "${radios[@]}" "${fg_options[@]}" >"$work/flightgear.log" 2>&1 &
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

nasal "io.load_nasal(\"$script\", \"lumora\");" &&
    [ "$(get /lumora/loaded)" = "yes" ] ||
    { say "the flight's Nasal did not load (see $work/flightgear.log)"; exit 2; }
nasal "lumora.start();" || { say "the flight did not start (see $work/flightgear.log)"; exit 2; }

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

kill -TERM "$fg_pid" 2>/dev/null || true
wait "$fg_pid" 2>/dev/null || true
fg_pid=""
sync

mkdir -p "$(dirname "$out")"
gzip -9 -n -c "$work/recording.csv" >"$(recording_of "$out")"
cp "$work/marks.csv" "$(marks_of "$out")"
version=$(dpkg-query -W -f='${Version}' flightgear | sed 's/^[0-9]*://; s/+.*//')
# The script's first paragraph of comment says what the flight is.
mapfile -t description < <(awk '/^#$/ || !/^# / { exit } { sub(/^# /, ""); print }' "$script")
if [ -n "$altitude" ]; then
    where="In the air at $altitude ft, ${speed:-100} kt, heading ${heading:-0} true,"
else
    where="On runway $runway,"
fi
[ -z "$offset_distance" ] || where="$where $offset_distance nm at ${offset_azimuth:-0} true from"
where="$where $airport; NAV1 $nav1${obs:+ (OBS $obs)}, DME $dme."
convert_flight "$out" "$(recording_of "$out")" "$(marks_of "$out")" "${description[@]}" \
    "Recorded offline from FlightGear $version's $aircraft with scripts/record-flight.sh" \
    "($(basename "$script")) on $(date -u +%Y-%m-%d). $where"
say "wrote $out ($(wc -c <"$out") bytes), its recording and its marks beside it"
