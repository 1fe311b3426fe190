#!/usr/bin/env bash
# The fused-product check passes object code that keeps products and sums
# apart, and object code fused where its source asks for it; it fails, naming
# source and function, on a fused product the source does not ask for. The
# objects are the compiler's own target's (x86-64 or aarch64), read with the
# objdump the sample build's CMake cache names, as in a real build tree.
set -euo pipefail
check="$1"
compiler="$2"
objdump="${3:-objdump}"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/baseband/dsp" "$tree/build/baseband/CMakeFiles/zd_dsp.dir/dsp"
echo "CMAKE_OBJDUMP:FILEPATH=$objdump" > "$tree/build/CMakeCache.txt"
objects="$tree/build/baseband/CMakeFiles/zd_dsp.dir/dsp"
case "$("$compiler" -dumpmachine)" in
  x86_64-*)
    flags=(-mfma)
    asked='#include <immintrin.h>\n__m128d axpy(__m128d a, __m128d x, __m128d y) { return _mm_fmadd_pd(a, x, y); }\n' ;;
  aarch64-*)
    flags=()
    asked='#include <arm_neon.h>\nfloat64x2_t axpy(float64x2_t a, float64x2_t x, float64x2_t y) { return vfmaq_f64(y, a, x); }\n' ;;
  *) echo "fused-product check: no sample for $("$compiler" -dumpmachine)"; exit 1 ;;
esac

printf 'double axpy(double a, double x, double y) { return a * x + y; }\n' > "$tree/src/baseband/dsp/axpy_avx2.cpp"
"$compiler" -c -O2 "${flags[@]}" -ffp-contract=off -o "$objects/axpy_avx2.cpp.o" "$tree/src/baseband/dsp/axpy_avx2.cpp"
"$check" "$tree/src" "$tree/build" > "$tree/out" || { cat "$tree/out"; echo "FAIL: products kept apart were refused"; exit 1; }

# A scalar and a vector fusion: the loop is vectorised at -O3.
printf 'double axpy(double a, double x, double y) { return a * x + y; }\nvoid axpys(float* y, const float* x, float a) { for (int i = 0; i < 64; ++i) y[i] = a * x[i] + y[i]; }\n' \
    > "$tree/src/baseband/dsp/axpy_avx2.cpp"
"$compiler" -c -O3 "${flags[@]}" -ffp-contract=fast -o "$objects/axpy_avx2.cpp.o" "$tree/src/baseband/dsp/axpy_avx2.cpp"
if "$check" "$tree/src" "$tree/build" > "$tree/out"; then echo "FAIL: a fused product passed"; exit 1; fi
grep -q '^baseband/dsp/axpy_avx2.cpp: axpy(double, double, double): 1 fused products' "$tree/out" \
    || { cat "$tree/out"; echo "FAIL: the scalar fused product was not named"; exit 1; }
grep -q '^baseband/dsp/axpy_avx2.cpp: axpys(float\*, float const\*, float): [0-9]* fused products' "$tree/out" \
    || { cat "$tree/out"; echo "FAIL: the vector fused products were not named"; exit 1; }

printf "$asked" > "$tree/src/baseband/dsp/axpy_avx2.cpp"
"$compiler" -c -O2 "${flags[@]}" -ffp-contract=off -o "$objects/axpy_avx2.cpp.o" "$tree/src/baseband/dsp/axpy_avx2.cpp"
"$check" "$tree/src" "$tree/build" > "$tree/out" || { cat "$tree/out"; echo "FAIL: a fusion the source asks for was refused"; exit 1; }
echo "fused-product check: all cases behave"
