#include "baseband/rx/demod/evm_references.h"

#include <cmath>

#include "baseband/rx/demod/rx_demod_state.h"

namespace {

int gray(int v) { return v ^ (v >> 1); }

// The square constellation of 2^bits points in label order at unit power:
// label k puts the point whose in-phase level has the Gray code of the upper
// half of k and whose quadrature level (counted from the most negative) has
// that of the lower half.
void squareReference(int bits, ZD::coder::array<creal_T, 1>& out)
{
    const int m = 1 << bits, side = 1 << (bits / 2);
    const double norm = 1.0 / std::sqrt(2.0 * (m - 1) / 3.0);
    out.set_size(m);
    for (int p = 0; p < m; ++p) {
        const int i = p / side, q = side - 1 - p % side;  // natural point p: column i, row from the top
        const int label = gray(i) * side + gray(q);
        out[label] = {(-(side - 1) + 2.0 * i) * norm, (-(side - 1) + 2.0 * q) * norm};
    }
}

}  // namespace

void buildEvmReferences(EvmReferences& r)
{
    if (r.built) return;
    r.bpskPoints[0] = {-1.0, 0.0};
    r.bpskPoints[1] = {1.0, 0.0};
    r.edgeOffset[0] = 1.0F;
    r.levelStep[0] = 2.0F;
    for (int o = 0; o < 6; ++o) {
        ZD::coder::array<creal_T, 1>& points = r.qamPoints[static_cast<std::size_t>(o)];
        squareReference(2 * (o + 1), points);
        r.edgeOffset[static_cast<std::size_t>(o) + 1] = static_cast<float>(std::abs(points[0].re));
        r.levelStep[static_cast<std::size_t>(o) + 1] =
            static_cast<float>(std::hypot(points[1].re - points[0].re, points[1].im - points[0].im));
    }
    r.built = true;
}

void calculateEVM_emx_init(ZuvevuriruZedudored* instance)
{
    EvmReferences& r = rxDemodState(instance).evm;
    for (int o = 0; o < 6; ++o) r.qamPoints[static_cast<std::size_t>(o)].set_size(1 << (2 * (o + 1)));
}

void calculateEVM_init(ZuvevuriruZedudored* instance) { rxDemodState(instance).evm.built = false; }

namespace ZD {

void wlanReferenceSymbols(coder::array<creal_T, 1>& out) { squareReference(6, out); }
void b_wlanReferenceSymbols(coder::array<creal_T, 1>& out) { squareReference(8, out); }
void c_wlanReferenceSymbols(coder::array<creal_T, 1>& out) { squareReference(10, out); }
void d_wlanReferenceSymbols(coder::array<creal_T, 1>& out) { squareReference(12, out); }

}  // namespace ZD
