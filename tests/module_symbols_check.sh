#!/usr/bin/env bash
# The module's whole surface is its five entry points, and every host and OpenGL function it
# calls is one the test host provides: otherwise a test would reach the real driver.
set -euo pipefail
module=$1
host=$2
recorder=$3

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
echo "module symbols: five entry points; $(printf '%s\n' "$needed" | wc -l) calls all provided"
