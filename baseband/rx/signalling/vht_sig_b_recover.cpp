#include "baseband/rx/signalling/vht_sig_b_recover.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/carrier_rotations.h"
#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/parameters/training_sequences.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/fec/bcc/crc8_sig.h"
#include "baseband/fec/bcc/interleaver_bcc_deinterleave.h"
#include "baseband/fec/bcc/interleaver_geometry.h"
#include "baseband/fec/bcc/viterbi_decoder.h"
#include "baseband/numeric/option_words.h"
#include "baseband/rx/equalise/equalize_core.h"
#include "baseband/rx/frontend/ofdm_demodulate.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"

namespace {

bool textIs(const coder::array<char, 2>& t, std::string_view word) { return ZD::config::view(t) == word; }

creal32_T mul(creal32_T a, creal32_T b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }

}  // namespace

namespace ZD {

namespace wlan::internal {

void vhtSIGBBitRecover(const coder::array<creal32_T, 2>& symbols, float noiseVar, const coder::array<float, 1>& csi,
                       const coder::array<char, 2>& cbw, double numSubchannels,
                       const coder::array<double, 1>& dataIndices, coder::array<signed char, 1>& bits)
{
    const int nd = dataIndices.size(0);
    const int nsym = symbols.size(1);
    const bool wide = textIs(cbw, "CBW160");
    const bool eighty = textIs(cbw, "CBW80");
    const int segments = wide ? 2 : 1;
    const int perSegment = nd / segments;
    const int copies = numSubchannels >= 1.0 ? static_cast<int>(numSubchannels) : 0;
    if (symbols.numel() == 0 || copies < 1 || perSegment == 0) {
        bits.set_size(0);
        return;
    }
    // Soft values weighted by the CSI, one block per segment and symbol.
    const float n0 = std::max(noiseVar, 1e-10f);
    coder::array<float, 3> soft, deinterleaved;
    soft.set_size(perSegment * nsym, 1, segments);
    for (int g = 0; g < segments; ++g) {
        for (int s = 0; s < nsym; ++s) {
            for (int k = 0; k < perSegment; ++k) {
                const int row = k + perSegment * g;
                soft[k + perSegment * s + perSegment * nsym * g] =
                    -4.0f * symbols[row + nd * s].re / n0 * csi[row];
            }
        }
    }
    const coder::array<char, 2> segmentWidth = wide ? [] {
        coder::array<char, 2> t;
        t.set_size(1, 5);
        for (int i = 0; i < 5; ++i) t[i] = "CBW80"[i];
        return t;
    }() : cbw;
    double rows = 0.0, rotation = 0.0;
    const double columns = interleaveParameters(1.0, segmentWidth, 1.0, rows, rotation);
    bccDeinterleaveCore(soft, 1.0, perSegment, columns, rows, 0.0, deinterleaved);

    // One stream: the segments taken alternately, symbol after symbol.
    std::vector<float> stream(static_cast<std::size_t>(nd) * nsym);
    for (int s = 0; s < nsym; ++s) {
        for (int k = 0; k < perSegment; ++k) {
            for (int g = 0; g < segments; ++g) {
                stream[static_cast<std::size_t>(nd) * s + segments * k + g] =
                    deinterleaved[k + perSegment * s + perSegment * nsym * g];
            }
        }
    }
    // The coded pad bits of each 80 MHz part go.
    std::vector<float> kept;
    const int r = static_cast<int>(stream.size());
    if (eighty) {
        if (r >= 3) kept.assign(stream.begin(), stream.end() - 2);
    } else if (wide) {
        kept.assign(stream.begin(), stream.begin() + (r / 2 - 2));
        kept.insert(kept.end(), stream.begin() + r / 2, stream.end() - 2);
    } else {
        kept = stream;
    }
    const int p = static_cast<int>(kept.size()) / copies;
    if (p == 0) {
        bits.set_size(0);
        return;
    }
    coder::array<float, 1> averaged;
    averaged.set_size(p);
    for (int i = 0; i < p; ++i) {
        float sum = 0.0f;
        for (int b = 0; b < copies; ++b) sum += kept[static_cast<std::size_t>(i + b * p)];
        averaged[i] = sum / static_cast<float>(copies);
    }
    coder::array<double, 1> pattern;
    pattern.set_size(2);
    pattern[0] = 1.0;
    pattern[1] = 1.0;
    coder::array<float, 2> decoded;
    b_vitdec(averaged, static_cast<double>(kept.size()) / copies / 2.0, pattern, decoded);
    bits.set_size(decoded.numel());
    for (int i = 0; i < decoded.numel(); ++i) bits[i] = static_cast<signed char>(std::round(decoded[i]));
}

}  // namespace wlan::internal

void wlanVHTSIGBRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                        const coder::array<creal32_T, 3>& chanEst, float noiseVar, coder::array<char, 2>& cbw,
                        double user, const coder::array<double, 2>& streamsPerUser, coder::array<signed char, 1>& bits)
{
    using namespace wlan::internal;
    double total = 0.0;
    for (int i = 0; i < streamsPerUser.numel(); ++i) total += streamsPerUser[i];
    coder::array<char, 2> match;
    if (get_match(cbw, match) <= 1) cbw = match;

    coder::array<double, 1> active, fftBins, binsCopy, dataPos, pilotPos;
    double sampleRate, cp, subchannels, tones;
    const double n = b_vhtOFDMInfo(cbw, active, fftBins, binsCopy, dataPos, pilotPos, sampleRate, cp, subchannels, tones);
    coder::array<creal32_T, 3> d;
    ofdmDemodulate(instance, samples, n, cp, tones, fftBins, d);
    const int na = d.size(0), nsym = d.size(1), nr = d.size(2);
    const float scale = static_cast<float>(std::sqrt(total));
    coder::array<creal_T, 1> rotation;
    vhtCarrierRotations(subchannels, rotation);
    for (int c = 0; c < nsym * nr; ++c) {
        for (int k = 0; k < na; ++k) {
            const creal_T f = rotation[static_cast<int>(fftBins[k]) - 1];
            const float fr = static_cast<float>(f.re), fi = static_cast<float>(f.im);
            const creal32_T v{d[k + na * c].re * scale, d[k + na * c].im * scale};
            const float den = fr * fr + fi * fi;
            d[k + na * c] = {(v.re * fr + v.im * fi) / den, (v.im * fr - v.re * fi) / den};
        }
    }

    // The user's stream columns.
    const int u = static_cast<int>(user);
    int firstColumn = 0;
    for (int i = 0; i + 1 < u; ++i) firstColumn += static_cast<int>(streamsPerUser[i]);
    const int k = u >= 1 && u <= streamsPerUser.numel() ? static_cast<int>(streamsPerUser[u - 1]) : 0;
    const int rows = chanEst.size(0), cols = chanEst.size(1);
    auto h = [&](int row, int s, int r) { return chanEst[row + rows * (s + cols * r)]; };

    // Pilot phase against the sum of the user's streams with their pilot values.
    coder::array<double, 3> pilots;
    vhtPilots(cbw, std::max(k, 1), pilots);
    const int np = pilotPos.size(0);
    for (int s = 0; s < nsym; ++s) {
        float re = 0.0f, im = 0.0f;
        for (int r = 0; r < nr; ++r) {
            for (int p = 0; p < np; ++p) {
                const int row = static_cast<int>(pilotPos[p]) - 1;
                creal32_T e{0.0f, 0.0f};
                for (int m = 0; m < k; ++m) {
                    const float ref = static_cast<float>(pilots[p + np * m]);
                    const creal32_T v = h(row, firstColumn + m, r);
                    e.re += ref * v.re;
                    e.im += ref * v.im;
                }
                const creal32_T y = d[row + na * (s + nsym * r)];
                re += e.re * y.re + e.im * y.im;
                im += e.re * y.im - e.im * y.re;
            }
        }
        const float phi = std::atan2(im, re);
        const creal32_T corr{std::cos(phi), -std::sin(phi)};
        for (int r = 0; r < nr; ++r) {
            for (int t = 0; t < na; ++t) d[t + na * (s + nsym * r)] = mul(d[t + na * (s + nsym * r)], corr);
        }
    }

    // Effective channel of the data tones: each stream weighted by the first
    // column of the LTF mapping matrix of all streams, as the data tones are sent.
    coder::array<creal_T, 2> mapping;
    mappingMatrix(total, mapping);
    const int nd = dataPos.size(0);
    coder::array<creal32_T, 3> data, g;
    data.set_size(nd, nsym, nr);
    g.set_size(nd, 1, nr);
    for (int r = 0; r < nr; ++r) {
        for (int t = 0; t < nd; ++t) {
            const int row = static_cast<int>(dataPos[t]) - 1;
            for (int s = 0; s < nsym; ++s) data[t + nd * (s + nsym * r)] = d[row + na * (s + nsym * r)];
            creal32_T sum{0.0f, 0.0f};
            for (int m = 0; m < k; ++m) {
                const creal_T w = mapping[firstColumn + m];
                const creal32_T v = mul(h(row, firstColumn + m, r), {static_cast<float>(w.re), static_cast<float>(w.im)});
                sum.re += v.re;
                sum.im += v.im;
            }
            g[t + nd * r] = sum;
        }
    }
    coder::array<creal32_T, 2> eq;
    coder::array<float, 1> csi;
    comm::internal::ofdm::equalizeCoreNRxGreaterthanEqualOneStream(data, g, nd, nsym, nd, nr, noiseVar, eq, csi);
    vhtSIGBBitRecover(eq, noiseVar, csi, cbw, subchannels, dataPos, bits);
}

}  // namespace ZD

double helperInterpretSIGB(const coder::array<signed char, 1>& bits, const coder::array<char, 2>& cbw, bool singleUser,
                           signed char crc[8], double& mcs)
{
    const bool w20 = textIs(cbw, "CBW20"), w40 = textIs(cbw, "CBW40");
    const int suLength = w20 ? 17 : (w40 ? 19 : 21);
    const int muLength = w20 ? 16 : (w40 ? 17 : 19);
    const int covered = w20 ? 20 : (w40 ? 21 : 23);
    auto field = [&](int first, int count) { return ZD::wlan::internal::bitField(bits.data(), first, count); };
    double length = 0.0;
    if (singleUser) {
        length = field(0, suLength);
        mcs = 0.0;
    } else {
        length = field(0, muLength);
        mcs = field(muLength, 4);
    }
    coder::array<signed char, 1> head;
    head.set_size(covered);
    for (int i = 0; i < covered; ++i) head[i] = bits[i];
    ZD::wlan::internal::wlanCRCGenerate(head, crc);
    return length * 4.0;
}
