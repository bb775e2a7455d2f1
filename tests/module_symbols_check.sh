#!/usr/bin/env bash
# The module's whole surface is its five entry points, and every host and OpenGL function it
# calls is one the test host provides, through the recorder and through every other OpenGL
# stand-in given (the benchmarks' sink): otherwise a test or a benchmark would reach the driver.
# usage: module_symbols_check.sh MODULE HOST RECORDER [OTHER_GL_STAND_IN...]
set -euo pipefail
module=$1
host=$2
recorder=$3
shift 3

defined=$(nm -D --defined-only "$module" | awk '{print $3}' | sort)
expected=$(printf '%s\n' XPluginDisable XPluginEnable XPluginReceiveMessage XPluginStart \
    XPluginStop | sort)
if [ "$defined" != "$expected" ]; then
    printf 'the module exports:\n%s\nexpected exactly:\n%s\n' "$defined" "$expected"
    exit 1
fi

provided=$(nm -D --defined-only "$host" "$recorder" | awk 'NF == 3 {print $3}' | sort -u)
needed=$(nm -D --undefined-only "$module" | awk '{print $2}' | grep -E '^(gl|XPLM)' | sort -u)
missing=$(comm -23 <(printf '%s\n' "$needed") <(printf '%s\n' "$provided"))
if [ -n "$missing" ]; then
    printf 'the module calls functions the test host lacks:\n%s\n' "$missing"
    exit 1
fi
for stand_in in "$@"; do
    gl_provided=$(nm -D --defined-only "$stand_in" | awk 'NF == 3 {print $3}' | sort -u)
    gl_missing=$(comm -23 <(printf '%s\n' "$needed" | grep '^gl') <(printf '%s\n' "$gl_provided"))
    if [ -n "$gl_missing" ]; then
        printf '%s lacks OpenGL functions the module calls:\n%s\n' "$stand_in" "$gl_missing"
        exit 1
    fi
done
echo "module symbols: five entry points; $(printf '%s\n' "$needed" | wc -l) calls all provided"
