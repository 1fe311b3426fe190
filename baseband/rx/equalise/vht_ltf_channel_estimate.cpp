#include "baseband/rx/equalise/vht_ltf_channel_estimate.h"

#include <cmath>
#include <complex>
#include <vector>

#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/cyclic_shifts.h"
#include "baseband/config/parameters/ltf_symbol_counts.h"
#include "baseband/config/parameters/training_sequences.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/rx/equalise/mimo_channel_estimate.h"

namespace ZD {

namespace wlan::internal {

void unwrapPhase(double* v, int count)
{
    int i0 = 0;
    while (i0 < count && !std::isfinite(v[i0])) ++i0;
    if (i0 >= count - 1) return;
    double prev = v[i0];
    double turns = 0.0;
    for (int i = i0 + 1; i < count; ++i) {
        if (!std::isfinite(v[i])) continue;
        const double delta = v[i] - prev;
        const double q = delta / (2.0 * M_PI);
        const double whole = std::trunc(q);
        const double m = std::abs(q - whole) <= 0.5 ? whole : std::round(q);
        if (std::abs(delta) >= M_PI) turns += m;
        prev = v[i];
        v[i] -= 2.0 * M_PI * turns;
    }
}

}  // namespace wlan::internal

namespace {

creal32_T divide(creal32_T n, creal32_T d)
{
    const float a = n.re, b = n.im, c = d.re, e = d.im;
    if (e == 0.0f) return wlan::internal::divideByReal(n, c);
    if (c == 0.0f) {
        if (a == 0.0f) return {b / e, 0.0f};
        if (b == 0.0f) return {0.0f, -a / e};
        return {b / e, -a / e};
    }
    if (std::abs(c) > std::abs(e)) {
        const float r = e / c, den = c + r * e;
        return {(a + r * b) / den, (b - r * a) / den};
    }
    if (std::abs(c) < std::abs(e)) {
        const float r = c / e, den = e + r * c;
        return {(r * a + b) / den, (r * b - a) / den};
    }
    const float sc = c > 0.0f ? 0.5f : -0.5f, sd = e > 0.0f ? 0.5f : -0.5f;
    return {(a * sc + b * sd) / std::abs(c), (b * sc - a * sd) / std::abs(c)};
}

// Linear interpolation at q of ascending x; NaN outside.
double interpolate(const std::vector<double>& x, const std::vector<double>& y, double q)
{
    if (x.empty() || q < x.front() || q > x.back()) return NAN;
    std::size_t hi = 1;
    while (hi < x.size() && x[hi] < q) ++hi;
    if (hi >= x.size()) return y.back();
    const std::size_t lo = hi - 1;
    if (x[hi] == q) return y[hi];
    const double t = (q - x[lo]) / (x[hi] - x[lo]);
    return y[lo] + t * (y[hi] - y[lo]);
}

}  // namespace

void wlanVHTLTFChannelEstimate(const coder::array<creal32_T, 3>& demod, const coder::array<char, 2>& cbw,
                               const coder::array<double, 2>& streamsPerUser, coder::array<creal32_T, 3>& estimate,
                               coder::array<creal32_T, 3>& pilotEstimate)
{
    VhtLtfEstimateWork work;
    wlanVHTLTFChannelEstimate(work, demod, cbw, streamsPerUser, estimate, pilotEstimate);
}

void wlanVHTLTFChannelEstimate(VhtLtfEstimateWork& work, const coder::array<creal32_T, 3>& demod,
                               const coder::array<char, 2>& cbw, const coder::array<double, 2>& streamsPerUser,
                               coder::array<creal32_T, 3>& estimate, coder::array<creal32_T, 3>& pilotEstimate)
{
    using namespace wlan::internal;
    double nsts = 0.0;
    for (int i = 0; i < streamsPerUser.numel(); ++i) nsts += streamsPerUser[i];
    const coder::array<double, 1>& f = work.frequencies;
    const coder::array<double, 1>& g = work.bins;
    const coder::array<double, 1>& dataPos = work.dataPositions;
    const coder::array<double, 1>& pilotPos = work.pilotPositions;
    double sampleRate, cp, subchannels, tones;
    const double n = b_vhtOFDMInfo(cbw, work.frequencies, work.bins, work.binsCopy, work.dataPositions,
                                   work.pilotPositions, sampleRate, cp, subchannels, tones);
    const int nst = demod.size(0), nsym = demod.size(1), nr = demod.size(2);
    const int numPilots = pilotPos.size(0);
    if (nst == 0 || nsym == 0 || nr == 0) {
        const int nltf = static_cast<int>(numVHTLTFSymbols(nsts));
        estimate.set_size(nst, static_cast<int>(nsts), nr);
        pilotEstimate.set_size(nst == 0 ? 0 : numPilots, nltf, nr);
        for (creal32_T& v : estimate) v = {0.0f, 0.0f};
        for (creal32_T& v : pilotEstimate) v = {0.0f, 0.0f};
        return;
    }
    // The sequence and mapping matrix, formed again only when the bandwidth or
    // stream count changes.
    if (!(work.sequenceKept && config::view(work.sequenceBandwidth) == config::view(cbw) && work.sequenceSTS == nsts)) {
        work.numLTFs = vhtltfSequence(cbw, nsts, work.sequence, work.mapping);
        work.sequenceBandwidth = cbw;
        work.sequenceSTS = nsts;
        work.sequenceKept = true;
    }
    const coder::array<double, 1>& sequence = work.sequence;
    const coder::array<creal_T, 2>& p = work.mapping;
    const int nltf = static_cast<int>(work.numLTFs);
    auto ltfAt = [&](int position) { return sequence[static_cast<int>(g[position - 1]) - 1]; };

    if (nsts != 1.0) {
        coder::array<double, 1> csh, negCsh, fData, lData;
        b_getCyclicShiftVal(nsts, 20.0 * subchannels, csh);
        const int nd = dataPos.size(0);
        const int streams = static_cast<int>(nsts);
        coder::array<creal32_T, 3> y, hd, hc;
        y.set_size(nd, nsym, nr);
        fData.set_size(nd);
        lData.set_size(nd);
        for (int i = 0; i < nd; ++i) {
            const int pos = static_cast<int>(dataPos[i]);
            fData[i] = f[pos - 1];
            lData[i] = ltfAt(pos);
            for (int c = 0; c < nsym * nr; ++c) y[i + nd * c] = demod[pos - 1 + nst * c];
        }
        mimoChannelEstimate(y, lData, nsts, hd);
        negCsh.set_size(csh.size(0));
        for (int i = 0; i < csh.size(0); ++i) negCsh[i] = -csh[i];
        cyclicShiftChannelEstimate(hd, negCsh, n, fData, hc);

        coder::array<creal32_T, 3> smooth;
        smooth.set_size(nst, streams, nr);
        std::vector<double> x(static_cast<std::size_t>(nd)), mag(x.size()), phase(x.size());
        for (int i = 0; i < nd; ++i) x[static_cast<std::size_t>(i)] = g[static_cast<int>(dataPos[i]) - 1];
        for (int c = 0; c < streams * nr; ++c) {
            for (int i = 0; i < nd; ++i) {
                const creal32_T v = hc[i + nd * c];
                const std::complex<double> z(v.re, v.im);
                mag[static_cast<std::size_t>(i)] = std::abs(z);
                phase[static_cast<std::size_t>(i)] = std::arg(z);
                smooth[static_cast<int>(dataPos[i]) - 1 + nst * c] = v;
            }
            unwrapPhase(phase.data(), nd);
            for (int i = 0; i < numPilots; ++i) {
                const int pos = static_cast<int>(pilotPos[i]);
                const double q = g[pos - 1];
                const double m = interpolate(x, mag, q), ph = interpolate(x, phase, q);
                smooth[pos - 1 + nst * c] = {static_cast<float>(m * std::cos(ph)), static_cast<float>(m * std::sin(ph))};
            }
        }
        if (nsts > 1.0) cyclicShiftChannelEstimate(smooth, csh, n, f, estimate);
        else estimate = smooth;
    } else {
        estimate.set_size(nst, 1, nr);
        for (int r = 0; r < nr; ++r) {
            for (int k = 0; k < nst; ++k) {
                estimate[k + nst * r] =
                    divideByReal(demod[k + nst * nsym * r], static_cast<float>(ltfAt(k + 1)));
            }
        }
    }

    const int columns = nsym == nltf ? nltf : (nsym == 1 ? nltf : nsym);
    pilotEstimate.set_size(numPilots, columns, nr);
    for (int r = 0; r < nr; ++r) {
        for (int j = 0; j < columns; ++j) {
            const int sym = nsym == 1 ? 0 : j;
            const int ltfCol = nltf == 1 ? 0 : j;
            const creal_T rj = p[p.size(0) * ltfCol];
            for (int i = 0; i < numPilots; ++i) {
                const int pos = static_cast<int>(pilotPos[i]);
                const double l = ltfAt(pos);
                const creal32_T a{static_cast<float>(rj.re * l), static_cast<float>(rj.im * l)};
                pilotEstimate[i + numPilots * (j + columns * r)] = divide(demod[pos - 1 + nst * (sym + nsym * r)], a);
            }
        }
    }
}

}  // namespace ZD
