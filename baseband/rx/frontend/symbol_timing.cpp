#include "baseband/rx/frontend/symbol_timing.h"

#include <algorithm>
#include <cmath>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_eht.h"
#include "baseband/config/formats/config_vht.h"
#include "baseband/rx/frontend/rx_stream_state.h"
#include "baseband/rx/frontend/timing_correlation_kernels.h"
#include "baseband/tx/fields/l_ltf_timing_references.h"
#include "baseband/tx/fields_eht/eht_l_ltf.h"

namespace {

using Generator = void (*)(ZuvevuriruZedudored*, const ZD::c_wlanVHTConfig&, coder::array<creal_T, 2>&);

struct RatioSlot {
    double oversampling;
    Generator generate;
};

// In the order the ratios are tested: 1, 0.8, 0.66, 0.5, 0.4, 0.25, 0.2, 0.1.
const RatioSlot kRatios[FineTimingReferences::kNumRatios] = {
    {1.0, ZD::wlan::internal::lltf},   {1.25, ZD::wlan::internal::b_lltf}, {1.5, ZD::wlan::internal::c_lltf},
    {2.0, ZD::wlan::internal::d_lltf}, {2.5, ZD::wlan::internal::e_lltf},  {4.0, ZD::wlan::internal::f_lltf},
    {5.0, ZD::wlan::internal::g_lltf}, {10.0, ZD::wlan::internal::h_lltf},
};

constexpr double kBandwidths[FineTimingReferences::kNumBandwidths] = {20, 40, 80, 160, 320};

int ratioSlot(double x)
{
    constexpr double exact[] = {1.0, 0.8, -1.0, 0.5, 0.4, 0.25, 0.2, 0.1};
    for (int r = 0; r < FineTimingReferences::kNumRatios; ++r) {
        if (r == 2 ? std::fabs(x - 0.66) < 0.01 : x == exact[r]) {
            return r;
        }
    }
    return -1;
}

int bandwidthSlot(double mhz)
{
    for (int b = 0; b < FineTimingReferences::kNumBandwidths; ++b) {
        if (mhz == kBandwidths[b]) {
            return b;
        }
    }
    return -1;
}

// The template of a bandwidth the legacy generator knows (20 .. 160 MHz).
void legacyTemplate(int bandwidthSlot, ZD::c_wlanVHTConfig& cfg)
{
    switch (bandwidthSlot) {
    case 0: cfg.b_init(); break;
    case 1: cfg.c_init(); break;
    case 2: cfg.d_init(); break;
    default: cfg.e_init(); break;
    }
}

constexpr int k320MHzSlot = 4;

// The L-LTF of one bandwidth and ratio slot: 20 .. 160 MHz from the legacy
// generators, 320 MHz (at the nominal rate and 1.25 times it) from the EHT one.
// False where the input rate would exceed 400 MHz.
bool generateReference(ZuvevuriruZedudored* instance, int bandwidthSlot, int ratioSlot,
                       coder::array<creal_T, 2>& waveform)
{
    if (kBandwidths[bandwidthSlot] * kRatios[ratioSlot].oversampling > 400.0) {
        return false;
    }
    if (bandwidthSlot == k320MHzSlot) {
        ZD::b_wlanEHTMUConfig cfg;
        cfg.init(instance);
        // Only the nominal rate and 1.25 times it stay within 400 MHz.
        if (ratioSlot == 0) {
            ZD::wlan::internal::ehtLLTF(instance, cfg, waveform);
        } else {
            ZD::wlan::internal::b_ehtLLTF(instance, cfg, waveform);
        }
        return true;
    }
    ZD::c_wlanVHTConfig cfg;
    legacyTemplate(bandwidthSlot, cfg);
    kRatios[ratioSlot].generate(instance, cfg, waveform);
    return true;
}

}  // namespace

namespace {

void buildSlot(ZuvevuriruZedudored* instance, FineTimingReferences& references, int r, int b)
{
    coder::array<creal_T, 2> waveform;
    coder::array<creal32_T, 1>& slot = references.slots[r][b];
    slot.set_size(0);
    references.slotBuilt[r][b] = true;
    if (!generateReference(instance, b, r, waveform)) {
        return;
    }
    const int length = waveform.size(0);  // the first transmit chain
    slot.set_size(length);
    for (int i = 0; i < length; ++i) {
        slot[i] = {static_cast<float>(waveform[i].re), static_cast<float>(waveform[i].im)};
    }
}

}  // namespace

void buildFineTimingReferences(ZuvevuriruZedudored* instance, FineTimingReferences& references)
{
    for (int b = 0; b < FineTimingReferences::kNumBandwidths; ++b) {
        for (int r = 0; r < FineTimingReferences::kNumRatios; ++r) {
            buildSlot(instance, references, r, b);
        }
    }
    references.built = true;
}

const coder::array<creal32_T, 1>* fineTimingReference(const FineTimingReferences& references, double bandwidthMHz,
                                                      double rateRatio)
{
    const int r = ratioSlot(rateRatio);
    const int b = bandwidthSlot(bandwidthMHz);
    if (r < 0 || b < 0 || references.slots[r][b].size(0) == 0) {
        return nullptr;
    }
    return &references.slots[r][b];
}

namespace {

// The L-LTF of the bandwidth at 1 / ratio times its rate, single precision.
void buildOnTheSpotReference(ZuvevuriruZedudored* instance, FineTimingReferences& references,
                             const coder::array<char, 2>& cbw, double mhz, double rateRatio)
{
    ZD::e_wlanEHTMUConfig cfg;
    cfg.init(instance, cbw);
    coder::array<creal_T, 2> waveform;
    ZD::wlan::internal::ehtLLTF(instance, cfg, 1.0 / rateRatio, waveform);
    const int length = waveform.size(0);  // one transmit chain
    references.onTheSpot.set_size(length);
    for (int i = 0; i < length; ++i) {
        references.onTheSpot[i] = {static_cast<float>(waveform[i].re), static_cast<float>(waveform[i].im)};
    }
    references.onTheSpotMHz = mhz;
    references.onTheSpotRatio = rateRatio;
}

void estimateWithReference(const coder::array<creal32_T, 1>* reference, const coder::array<creal32_T, 2>& window,
                           double mhz, double rateRatio, coder::array<std::int64_t, 2>& offsets,
                           std::int64_t* laterPeak)
{
    offsets.set_size(0, 0);
    if (laterPeak != nullptr) *laterPeak = -1;
    const int rows = window.size(0);
    const int cols = window.size(1);
    if (reference == nullptr) {
        return;
    }
    const int length = reference->size(0);
    if (rows < length) {
        return;
    }
    const int positions = rows - length + 1;
    const creal32_T* ref = reference->data();
    // The energy at one position.
    const auto energyAt = [&](int i) {
        float e = 0.0F;
        for (int a = 0; a < cols; ++a) {
            const creal32_T* x = window.data() + static_cast<std::size_t>(a) * rows + i;
            float re = 0.0F;
            float im = 0.0F;
            for (int g = 0; g < length; ++g) {
                // conj(reference) times the window sample
                re += ref[g].re * x[g].re + ref[g].im * x[g].im;
                im += ref[g].re * x[g].im - ref[g].im * x[g].re;
            }
            e += re * re + im * im;
        }
        return e;
    };
    // The energies are kept on the stack when they fit, else computed again
    // for the few positions after the peak.
    constexpr int kKept = 4096;
    float kept[kKept];
    const bool keep = positions <= kKept;
    float best = 0.0F;
    int first = -1;
    const auto consider = [&](int i, float e) {
        if (keep) kept[i] = e;
        if (!std::isnan(e) && (first < 0 || e > best)) {
            best = e;
            first = i;
        }
    };
    // Runs of positions side by side: each position's sums take the same
    // steps in the same order as energyAt, one lane per position. The window
    // is read as separate real and imaginary rows, a stretch at a time, so
    // that the lanes run on vectors; rows past the window read as zero and
    // feed only lanes past the last position, which are dropped.
    static ZD::wlan::internal::TimingLanesKernel* const sumLanes =
        ZD::wlan::internal::timingLanesKernels().best().function;
    constexpr int kLanes = ZD::wlan::internal::kTimingLanes;
    constexpr int kStretch = 512;
    float xr[kStretch + kLanes];
    float xi[kStretch + kLanes];
    for (int i = 0; i < positions; i += kLanes) {
        float e[kLanes] = {};
        for (int a = 0; a < cols; ++a) {
            const creal32_T* x = window.data() + static_cast<std::size_t>(a) * rows + i;
            const int available = rows - i;
            float re[kLanes] = {};
            float im[kLanes] = {};
            for (int g0 = 0; g0 < length; g0 += kStretch) {
                const int n = std::min(kStretch, length - g0);
                const int wanted = n + kLanes - 1;
                const int present = std::max(0, std::min(wanted, available - g0));
                for (int j = 0; j < present; ++j) {
                    xr[j] = x[g0 + j].re;
                    xi[j] = x[g0 + j].im;
                }
                for (int j = present; j < wanted; ++j) {
                    xr[j] = 0.0F;
                    xi[j] = 0.0F;
                }
                sumLanes(ref + g0, xr, xi, n, re, im);
            }
            for (int l = 0; l < kLanes; ++l) e[l] += re[l] * re[l] + im[l] * im[l];
        }
        for (int l = 0; l < kLanes && i + l < positions; ++l) consider(i + l, e[l]);
    }
    if (first < 0) {
        return;
    }
    const auto span = static_cast<int>(std::round(mhz * 1e6 / rateRatio * 2e-7));
    const int last = std::min(first + span, positions - 1);
    const auto energyOf = [&](int i) { return keep ? kept[i] : energyAt(i); };
    // A peak of its own (not the fall of the strongest one, which a
    // fractional delay spreads over two positions).
    if (laterPeak != nullptr && best > 0.0F) {
        for (int i = last; i > first; --i) {
            const float e = energyOf(i);
            if (2.0F * e >= best && e >= energyOf(i - 1)) {
                *laterPeak = i;
                break;
            }
        }
    }
    int found = 0;
    for (int i = first; i <= last; ++i) {
        found += energyOf(i) >= best ? 1 : 0;
    }
    offsets.set_size(found, 1);
    int k = 0;
    for (int i = first; i <= last; ++i) {
        if (energyOf(i) >= best) {
            offsets[k++] = i;
        }
    }
}

}  // namespace

void fastSymbolTimingEstimate(const FineTimingReferences& references, const coder::array<creal32_T, 2>& window,
                              const coder::array<char, 2>& cbw, double rateRatio,
                              coder::array<std::int64_t, 2>& offsets)
{
    const double mhz = ZD::wlan::internal::cbwStr2Num(cbw);
    estimateWithReference(fineTimingReference(references, mhz, rateRatio), window, mhz, rateRatio, offsets, nullptr);
}

void fastSymbolTimingEstimate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& window,
                              const coder::array<char, 2>& cbw, double rateRatio,
                              coder::array<std::int64_t, 2>& offsets)
{
    std::int64_t laterPeak = -1;
    fastSymbolTimingEstimate(instance, window, cbw, rateRatio, offsets, laterPeak);
}

void fastSymbolTimingEstimate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& window,
                              const coder::array<char, 2>& cbw, double rateRatio,
                              coder::array<std::int64_t, 2>& offsets, std::int64_t& laterPeak)
{
    FineTimingReferences& references = rxStreamState(instance).timingReferences;
    if (!references.built) {
        references.slotBuilt = {};
        references.built = true;
    }
    const int r = ratioSlot(rateRatio);
    const int b = bandwidthSlot(ZD::wlan::internal::cbwStr2Num(cbw));
    if (r >= 0 && b >= 0 && !references.slotBuilt[r][b]) {
        buildSlot(instance, references, r, b);
    }
    const double mhz = ZD::wlan::internal::cbwStr2Num(cbw);
    // Stored, or no reference can be built: a bandwidth outside the five.
    if (fineTimingReference(references, mhz, rateRatio) != nullptr || !(rateRatio > 0.0) || bandwidthSlot(mhz) < 0) {
        estimateWithReference(fineTimingReference(references, mhz, rateRatio), window, mhz, rateRatio, offsets,
                              &laterPeak);
        return;
    }
    if (references.onTheSpotRatio != rateRatio || references.onTheSpotMHz != mhz) {
        buildOnTheSpotReference(instance, references, cbw, mhz, rateRatio);
    }
    estimateWithReference(&references.onTheSpot, window, mhz, rateRatio, offsets, &laterPeak);
}

void fastSymbolTimingEstimate_init(ZuvevuriruZedudored* instance)
{
    rxStreamState(instance).timingReferences.built = false;
}
