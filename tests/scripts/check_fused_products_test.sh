#!/usr/bin/env bash
# The fused-product check passes object code that keeps products and sums
# apart, and object code fused where its source asks for it; it fails, naming
# source and function, on a fused product the source does not ask for.
set -euo pipefail
check="$1"
compiler="$2"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/baseband/dsp" "$tree/build/baseband/CMakeFiles/zd_dsp.dir/dsp"
objects="$tree/build/baseband/CMakeFiles/zd_dsp.dir/dsp"

printf 'double axpy(double a, double x, double y) { return a * x + y; }\n' > "$tree/src/baseband/dsp/axpy_avx2.cpp"
"$compiler" -c -O2 -mfma -ffp-contract=off -o "$objects/axpy_avx2.cpp.o" "$tree/src/baseband/dsp/axpy_avx2.cpp"
"$check" "$tree/src" "$tree/build" > "$tree/out" || { cat "$tree/out"; echo "FAIL: products kept apart were refused"; exit 1; }

"$compiler" -c -O2 -mfma -ffp-contract=fast -o "$objects/axpy_avx2.cpp.o" "$tree/src/baseband/dsp/axpy_avx2.cpp"
if "$check" "$tree/src" "$tree/build" > "$tree/out"; then echo "FAIL: a fused product passed"; exit 1; fi
grep -q '^baseband/dsp/axpy_avx2.cpp: axpy(double, double, double): 1 fused products' "$tree/out" \
    || { cat "$tree/out"; echo "FAIL: the fused product was not named"; exit 1; }

printf '#include <immintrin.h>\n__m128d axpy(__m128d a, __m128d x, __m128d y) { return _mm_fmadd_pd(a, x, y); }\n' \
    > "$tree/src/baseband/dsp/axpy_avx2.cpp"
"$compiler" -c -O2 -mfma -ffp-contract=off -o "$objects/axpy_avx2.cpp.o" "$tree/src/baseband/dsp/axpy_avx2.cpp"
"$check" "$tree/src" "$tree/build" > "$tree/out" || { cat "$tree/out"; echo "FAIL: a fusion the source asks for was refused"; exit 1; }
echo "fused-product check: all cases behave"
