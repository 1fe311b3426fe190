/*
 * Adapts the argument lists and array shapes of the receive stages to the equaliser cores. The
 * overloads with a method text turn it into a noise variance through selectsMMSE; the others use
 * the caller's variance directly. Three-dimensional results come from the general or two-symbol
 * core, while flat results go through combine to the one-stream core. ofdmEqualize settles the
 * shapes for empty input itself and calls the core only when no dimension is zero.
 */
#include "baseband/rx/equalise/equalize_front_ends.h"

#include "baseband/rx/equalise/equalize_core.h"

namespace ZD {

namespace wlan::internal {

bool selectsMMSE(const char* text, int length)
{
    static constexpr char kWord[] = "mmse";
    // Checking the length first keeps the loop within the text, which needs no terminator.
    if (length != 4) return false;
    for (int i = 0; i < 4; ++i) {
        // Masking to seven bits keeps the value in 0 to 127 whether char is signed or not; then
        // only A to Z are folded, so 'M' becomes 'm'.
        char c = static_cast<char>(text[i] & 0x7f);
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kWord[i]) return false;
    }
    return true;
}

namespace {

void equaliseByMethod(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, bool mmse,
                      float noiseVar, coder::array<creal32_T, 3>& eqSym, coder::array<float, 2>& csi)
{
    // Zero forcing drops the caller's noise variance. With more streams than antennas the zero
    // variance leads to the pseudo-inverse, and the flag 1.0 then makes the CSI the channel power;
    // the MMSE call passes 0.0 and gets zero CSI on that path.
    if (mmse) comm::internal::ofdm::equalizeCore3D(rx, chanEst, noiseVar, 0.0, eqSym, csi);
    else comm::internal::ofdm::equalizeCore3D(rx, chanEst, 0.0f, 1.0, eqSym, csi);
}

// One stream with the caller's estimate rows, the result flattened.
void combine(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, double symbols,
             float noiseVar, coder::array<creal32_T, 2>& eqSym, coder::array<float, 1>& csi)
{
    // The estimate's second dimension is not passed on: the core takes it as one stream.
    comm::internal::ofdm::equalizeCoreNRxGreaterthanEqualOneStream(rx, chanEst, rx.size(0), symbols, chanEst.size(0),
                                                                   chanEst.size(2), noiseVar, eqSym, csi);
}

}  // namespace

void wlanEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst,
                  const coder::array<char, 2>& method, float noiseVar, coder::array<creal32_T, 3>& eqSym,
                  coder::array<float, 2>& csi)
{
    equaliseByMethod(rx, chanEst, selectsMMSE(method.data(), method.numel()), noiseVar, eqSym, csi);
}

void wlanEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst,
                  const rtString& method, float noiseVar, coder::array<creal32_T, 3>& eqSym,
                  coder::array<float, 2>& csi)
{
    equaliseByMethod(rx, chanEst, selectsMMSE(method.Value.data(), method.Value.numel()), noiseVar, eqSym, csi);
}

void wlanEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst,
                  const coder::array<char, 2>& method, float noiseVar, coder::array<creal32_T, 2>& eqSym,
                  coder::array<float, 1>& csi)
{
    // A variance of 0 turns the one-stream combiner into zero forcing, and the CSI is then the
    // plain channel power.
    const float v = selectsMMSE(method.data(), method.numel()) ? noiseVar : 0.0f;
    combine(rx, chanEst, rx.size(1), v, eqSym, csi);
}

void wlanEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                  coder::array<creal32_T, 3>& eqSym)
{
    // The core always writes CSI, so it gets a local array that is dropped on return.
    coder::array<float, 2> csi;
    comm::internal::ofdm::b_equalizeCore3D(rx, chanEst, noiseVar, eqSym, csi);
}

void wlanEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                  coder::array<creal32_T, 1>& eqSym, coder::array<float, 1>& csi)
{
    // One symbol: the flat result is the caller's column itself.
    eqSym.set_size(rx.size(0));
    // flat is a view on eqSym's storage, which is why eqSym is sized first. The core resizes flat
    // to rx.size(0) x 1, the size it already has, so the results land in the caller's column.
    coder::array<creal32_T, 2> flat;
    flat.set(eqSym.data(), rx.size(0), 1);
    combine(rx, chanEst, 1.0, noiseVar, flat, csi);
}

void wlanEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                  coder::array<creal32_T, 2>& eqSym)
{
    coder::array<float, 1> csi;
    combine(rx, chanEst, rx.size(1), noiseVar, eqSym, csi);
}

void wlanEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                  coder::array<creal32_T, 2>& eqSym, coder::array<float, 1>& csi)
{
    combine(rx, chanEst, rx.size(1), noiseVar, eqSym, csi);
}

}  // namespace wlan::internal

void ofdmEqualize(const coder::array<creal32_T, 3>& rx, const coder::array<creal32_T, 3>& chanEst, float noiseVar,
                  coder::array<creal32_T, 3>& eqSym, coder::array<float, 2>& csi)
{
    const int r0 = rx.size(0), r1 = rx.size(1), r2 = rx.size(2);
    const int h0 = chanEst.size(0), h1 = chanEst.size(1), h2 = chanEst.size(2);
    if (r0 != 0 && r1 != 0 && r2 != 0 && h0 != 0 && h1 != 0 && h2 != 0) {
        comm::internal::ofdm::equalizeCore3D(rx, chanEst, noiseVar, eqSym, csi);
    } else if (r2 == 0 || h2 == 0 || h1 == 0) {
        // Without antennas or streams the result has no stream dimension. This is tested before
        // the empty sample sizes, so rx of 0 x 4 x 0 gives 0 x 4 x 0.
        eqSym.set_size(r0, r1, 0);
        csi.set_size(h0, 0);
    } else if (r0 == 0 || r1 == 0) {
        eqSym.set_size(r0, r1, h1);
        csi.set_size(0, h1);
    } else {
        // Only an estimate with no rows gets here. Samples of 52 x 4 x 2 with an estimate of 0 x 2
        // x 2 give symbols of 52 x 0 x 2 and CSI of 0 x 2.
        eqSym.set_size(r0, 0, h1);
        csi.set_size(0, h1);
    }
}

}  // namespace ZD
