#!/usr/bin/env bash
# The layer check passes a tree whose includes point down or sideways and fails,
# naming file and line, on one include that points up or to an unknown folder.
set -euo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/baseband/dsp" "$tree/baseband/tx/fields" "$tree/baseband/engine"

printf '#include "baseband/numeric/coder_array.h"\n#include "baseband/dsp/fft.h"\n' > "$tree/baseband/dsp/fft.cpp"
printf '#include "baseband/engine/zuvevuriru_zedudored.h"\n#include <vector>\n' > "$tree/baseband/tx/fields/l_stf.cpp"
"$check" "$tree" > "$tree/out" || { cat "$tree/out"; echo "FAIL: a clean tree was refused"; exit 1; }

printf '// nothing\n  #include "baseband/engine/zuvevuriru_zedudored.h"\n' > "$tree/baseband/dsp/random_numbers.cpp"
if "$check" "$tree" > "$tree/out"; then echo "FAIL: an upward include passed"; exit 1; fi
grep -qx 'baseband/dsp/random_numbers.cpp:2: dsp includes from engine, which lies above it' "$tree/out" \
    || { cat "$tree/out"; echo "FAIL: the upward include was not named"; exit 1; }
rm "$tree/baseband/dsp/random_numbers.cpp"

printf '#include "baseband/gui/window.h"\n' > "$tree/baseband/engine/window.h"
if "$check" "$tree" > "$tree/out"; then echo "FAIL: an unknown folder passed"; exit 1; fi
grep -q 'includes from unknown folder baseband/gui' "$tree/out" || { cat "$tree/out"; exit 1; }
echo "layer check: all cases behave"
