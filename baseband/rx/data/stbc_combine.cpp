#include "baseband/rx/data/stbc_combine.h"

#include <stdexcept>
#include <string>

#include "baseband/rx/equalise/equalize_front_ends.h"

namespace ZD::wlan::internal {

namespace {

creal32_T conjugate(creal32_T z) { return {z.re, -z.im}; }
creal32_T negate(creal32_T z) { return {-z.re, -z.im}; }

}  // namespace

void stbcCombine(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, int nss,
                 const coder::array<char, 2>& method, float noiseVar, coder::array<creal32_T, 3>& eqSym,
                 coder::array<float, 2>& csi)
{
    const int nsc = rx.size(0);
    const int nsym = rx.size(1);
    const int nr = rx.size(2);
    const int nsts = chanEst.size(1);
    if (nsym % 2 != 0) throw std::invalid_argument("STBC combining needs symbol pairs, not " + std::to_string(nsym));
    if (nss < 1 || nsts <= nss || nsts > 2 * nss) {
        throw std::invalid_argument("STBC combining of " + std::to_string(nss) + " spatial streams from " +
                                    std::to_string(nsts) + " space-time streams");
    }
    if (chanEst.size(0) != nsc || chanEst.size(2) != nr) {
        throw std::invalid_argument("STBC combining: channel estimate of " + std::to_string(chanEst.size(0)) + " x " +
                                    std::to_string(chanEst.size(2)) + " for symbols of " + std::to_string(nsc) +
                                    " x " + std::to_string(nr));
    }
    const int pairs = nsym / 2;
    const int coded = nsts - nss;
    // Observations per pair: y(2m) on branches 0 .. Nr-1, conj y(2m+1) on
    // Nr .. 2Nr-1; unknowns: x_i(2m) as 2i, conj x_i(2m+1) as 2i + 1.
    coder::array<creal32_T, 3> pairedRx;
    pairedRx.set_size(nsc, pairs, 2 * nr);
    for (int r = 0; r < nr; ++r) {
        for (int m = 0; m < pairs; ++m) {
            for (int k = 0; k < nsc; ++k) {
                pairedRx.at(k, m, r) = rx.at(k, 2 * m, r);
                pairedRx.at(k, m, nr + r) = conjugate(rx.at(k, 2 * m + 1, r));
            }
        }
    }
    coder::array<creal32_T, 3> pairedH;
    pairedH.set_size(nsc, 2 * nss, 2 * nr);  // zero-filled
    for (int r = 0; r < nr; ++r) {
        for (int k = 0; k < nsc; ++k) {
            for (int i = 0; i < nss; ++i) {
                if (i < coded) {
                    const creal32_T hp = chanEst.at(k, 2 * i, r);
                    const creal32_T hq = chanEst.at(k, 2 * i + 1, r);
                    pairedH.at(k, 2 * i, r) = hp;
                    pairedH.at(k, 2 * i + 1, r) = negate(hq);
                    pairedH.at(k, 2 * i, nr + r) = conjugate(hq);
                    pairedH.at(k, 2 * i + 1, nr + r) = conjugate(hp);
                } else {
                    const creal32_T h = chanEst.at(k, coded + i, r);
                    pairedH.at(k, 2 * i, r) = h;
                    pairedH.at(k, 2 * i + 1, nr + r) = conjugate(h);
                }
            }
        }
    }
    coder::array<creal32_T, 3> pairedEq;
    coder::array<float, 2> pairedCsi;
    wlanEqualize(pairedRx, pairedH, method, noiseVar, pairedEq, pairedCsi);
    eqSym.set_size(nsc, nsym, nss);
    csi.set_size(nsc, nss);
    for (int i = 0; i < nss; ++i) {
        for (int m = 0; m < pairs; ++m) {
            for (int k = 0; k < nsc; ++k) {
                eqSym.at(k, 2 * m, i) = pairedEq.at(k, m, 2 * i);
                eqSym.at(k, 2 * m + 1, i) = conjugate(pairedEq.at(k, m, 2 * i + 1));
            }
        }
        for (int k = 0; k < nsc; ++k) {
            csi.at(k, i) = 0.5f * (pairedCsi.at(k, 2 * i) + pairedCsi.at(k, 2 * i + 1));
        }
    }
}

}  // namespace ZD::wlan::internal
