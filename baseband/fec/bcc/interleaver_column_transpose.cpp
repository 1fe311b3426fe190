/*
 * Recognises source lists that amount to a transposition with rotated groups, and carries them out
 * without the list. A caller first builds the description from a list, must see it marked usable,
 * and then hands it to a kernel from the registry.
 */
#include "baseband/fec/bcc/interleaver_column_transpose.h"

namespace ZD::wlan::internal::interleave {

namespace {

// The received position of encoder position columns a + c.
int sourceOf(const ColumnTranspose& t, int a, int c)
{
    // The second addition of s keeps the remainder from going negative: with rows = 4, s = 2, a =
    // 0 and c = 1 the source is 4 + 0 + 1 = 5.
    return t.rows * c + t.s * (a / t.s) + ((a - c) % t.s + t.s) % t.s;
}

}  // namespace

ColumnTranspose columnTransposeOf(int n, int columns, int s, const int* sources)
{
    ColumnTranspose t;
    if (columns < 1 || s < 1 || s > 16 || n < 1 || n % columns != 0) return t;
    t.columns = columns;
    t.rows = n / columns;
    t.s = s;
    if (t.rows % s != 0) return t;
    for (int a = 0; a < t.rows; ++a) {
        for (int c = 0; c < columns; ++c) {
            // One differing entry leaves the result unusable, as usable is set only after the full
            // comparison.
            if (sources[columns * a + c] != sourceOf(t, a, c)) return t;
        }
    }
    t.usable = true;
    return t;
}

namespace {

// Without scaling the factors are never read, so they may be null.
template <bool Scaled>
void transposeBlocks(const ColumnTranspose& t, const float* in, const float* factors, float* out, int blocks)
{
    const long long n = static_cast<long long>(t.columns) * t.rows;
    for (int b = 0; b < blocks; ++b) {
        const float* block = in + b * n;
        float* dst = out + b * n;
        for (int c = 0; c < t.columns; ++c) {
            const long long first = static_cast<long long>(t.rows) * c;
            const int turn = c % t.s;
            for (int group = 0; group < t.rows; group += t.s) {
                for (int l = 0; l < t.s; ++l) {
                    // The turn is below s, so adding s once is enough. For s = 3 and turn 1,
                    // places 0, 1, 2 take values 2, 0, 1.
                    const long long r = first + group + (l - turn + t.s) % t.s;
                    dst[static_cast<long long>(t.columns) * (group + l) + c] =
                        Scaled ? block[r] * factors[r] : block[r];
                }
            }
        }
    }
}

}  // namespace

void columnTransposeGeneric(const ColumnTranspose& t, const float* in, const float* factors, float* out, int blocks)
{
    if (factors != nullptr) {
        transposeBlocks<true>(t, in, factors, out, blocks);
    } else {
        transposeBlocks<false>(t, in, factors, out, blocks);
    }
}

const numeric::KernelRegistry<ColumnTransposeKernel, 3>& columnTransposeKernels()
{
    static const auto registry = numeric::makeKernelRegistry<ColumnTransposeKernel>({
        {"generic", numeric::InstructionSet::generic, &columnTransposeGeneric},
        {"avx2", numeric::InstructionSet::avx2, &columnTransposeAvx2},
        {"avx512", numeric::InstructionSet::avx512, &columnTransposeAvx512},
    });
    return registry;
}

ColumnTransposeKernel* bestColumnTranspose()
{
    // Chosen on the first call and kept for the life of the program.
    static ColumnTransposeKernel* const best = columnTransposeKernels().best().function;
    return best;
}

}  // namespace ZD::wlan::internal::interleave
