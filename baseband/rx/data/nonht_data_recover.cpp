/*
 * Recovers a Non-HT data field in two halves: trackingNonHTDataRecover goes from samples to 48
 * equalised values per symbol, and wlanNonHTDataBitRecover_mod from those to PSDU bits and seed.
 * The FCS is checked last, on the finished PSDU. Both halves work in the arrays of the instance's
 * DataRecoveryWork, so calls on one instance must not overlap. The data subcarrier positions are
 * worked out at compile time and serve both the CSI and the symbols, which keeps the two aligned.
 */
#include "baseband/rx/data/nonht_data_recover.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/carrier_rotations.h"
#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/parameters/rate_tables.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/fec/bcc/interleaver_bcc_deinterleave.h"
#include "baseband/rx/data/data_bit_decode.h"
#include "baseband/rx/data/data_descramble.h"
#include "baseband/rx/demod/constellation_demap.h"
#include "baseband/rx/demod/rx_demod_state.h"
#include "baseband/rx/demod/tracked_ofdm_demodulate.h"
#include "baseband/numeric/consecutive_runs.h"
#include "baseband/rx/equalise/equalize_front_ends.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"

namespace {

// One 20 MHz subchannel has 52 occupied subcarriers, 48 for data and 4 for pilots. Wider signals
// repeat these 52 rows.
constexpr int kOccupied = 52;
constexpr int kData = 48;

// The 0-based positions of the 48 data subcarriers among the 52 occupied ones.
constexpr std::array<int, kData> kDataPositions = [] {
    // The skipped indices are the pilots at subcarriers -21, -7, 7 and 21. Counting starts at -26
    // and leaves out DC, so -21 is index 5 and 7 is index 32.
    std::array<int, kData> p{};
    int n = 0;
    for (int k = 0; k < kOccupied; ++k) {
        if (k != 5 && k != 19 && k != 32 && k != 46) p[static_cast<std::size_t>(n++)] = k;
    }
    return p;
}();

// The same positions as runs of consecutive subcarriers between the pilots:
// (first, count).
struct DataRun {
    int first, count;
};
// The result is (0, 5), (6, 13), (20, 12), (33, 13) and (47, 5), together 48. Four pilots split
// the band into five runs, and a sixth would index past the array and fail to compile.
constexpr std::array<DataRun, 5> kDataRuns = [] {
    std::array<DataRun, 5> runs{};
    std::size_t r = 0;
    ZD::numeric::forEachConsecutiveRun(kDataPositions.data(), kData, [&](int start, int length) {
        runs[r++] = {kDataPositions[static_cast<std::size_t>(start)], length};
    });
    return runs;
}();
// The last run must end at the band edge, 47 + 5 = 52. Fewer than five runs would leave a zero
// entry here and stop the build.
static_assert(kDataRuns[4].first + kDataRuns[4].count == kOccupied);

}  // namespace

ZD::wlanMACDecodeStatus trackingNonHTDataRecover(ZuvevuriruZedudored* instance,
                                                  const coder::array<creal32_T, 2>& samples,
                                                  const coder::array<creal32_T, 3>& chanEst,
                                                  const ZD::wlanNonHTConfig& cfg,
                                                  const trackingRecoveryConfig& options,
                                                  coder::array<signed char, 1>& psdu,
                                                  coder::array<creal32_T, 2>& eqDataSym,
                                                  coder::array<float, 1>& phase, coder::array<float, 1>& slope,
                                                  float& noiseVar, signed char& scramblerSeed)
{
    using namespace ZD::wlan::internal;
    if (!(cfg.MCS >= 0 && cfg.MCS <= 7)) {
        throw std::invalid_argument("Non-HT data recovery: MCS " + std::to_string(cfg.MCS));
    }
    double padBits, numSamples, txTime, psduLength;
    const double nsym = cfg.validateConfig(padBits, numSamples, txTime, psduLength);

    DataRecoveryWork& work = rxDemodState(instance).recovery;
    coder::array<double, 1>& active = work.active;
    coder::array<double, 1>& bins = work.bins;
    coder::array<double, 1>& pilotPositions = work.pilotPositions;
    double sampleRate, cpLength, numSubchannels, numTones;
    const double fftLength = vhtOFDMInfo(cfg.ChannelBandwidth, active, bins, work.binsCopy, work.dataPositions, pilotPositions,
                                         sampleRate, cpLength, numSubchannels, numTones);
    // Rows and antennas are compared before any demodulation, since the estimate is later used row
    // by row and antenna by antenna beside the samples.
    if (chanEst.size(0) != active.size(0) || chanEst.size(2) != samples.size(1)) {
        throw std::invalid_argument("Non-HT data recovery: channel estimate of " + std::to_string(chanEst.size(0)) +
                                    " subcarriers and " + std::to_string(chanEst.size(2)) + " antennas for " +
                                    std::to_string(active.size(0)) + " subcarriers and " +
                                    std::to_string(samples.size(1)) + " antennas");
    }

    coder::array<double, 2>& pilotsDouble = work.pilots2;
    nonHTPilots(nsym, 1.0, cfg.ChannelBandwidth, pilotsDouble);
    coder::array<float, 2>& reference = work.pilotsSingle;
    reference.set_size(pilotsDouble.size(0), pilotsDouble.size(1));
    // The demodulator is given single-precision pilots here, so the double table is converted
    // element by element into an array of the same shape.
    for (int i = 0; i < pilotsDouble.numel(); ++i) reference[i] = static_cast<float>(pilotsDouble[i]);

    double subchannels;
    cbw2nfft(cfg.ChannelBandwidth, subchannels);
    vhtCarrierRotations(subchannels, work.rotation);

    const double antennas = samples.size(1);
    coder::array<creal32_T, 3>& demodulated = work.demodulated;
    // Fills the phase and slope outputs as well as the demodulated symbols. The noise variance it
    // returns is an output too, and both the equaliser and the demapper need it.
    noiseVar = demodulateWithPhaseTrackingCore(instance, samples, chanEst, reference, fftLength, cpLength, numTones,
                                               active, bins, pilotPositions, antennas, fftLength, nsym,
                                               options.CPSamplingOffset * cpLength, cpLength, work.rotation, demodulated,
                                               work.demodulatedPilots, phase, slope);

    // One subchannel is merged as it stands.
    const int subchannelCount = demodulated.size(0) / kOccupied;
    // At 40 MHz, 104 rows give two subchannels, which are merged together with their channel
    // estimate. At 20 MHz the merged arrays are not written and may hold an earlier PPDU, so the
    // selection below must use the same condition.
    if (subchannelCount != 1) {
        c_mergeSubchannels(demodulated, chanEst, static_cast<double>(subchannelCount), work.merged,
                           work.mergedEstimate);
    }
    coder::array<creal32_T, 2>& equalised = work.equalised;
    coder::array<float, 1>& csi = work.csi;
    wlanEqualize(subchannelCount != 1 ? work.merged : demodulated,
                 subchannelCount != 1 ? work.mergedEstimate : chanEst, options.EqualizerMethod, noiseVar, equalised,
                 csi);

    const int symbols = equalised.size(1);
    eqDataSym.set_size(kData, symbols);
    coder::array<float, 1>& dataCsi = work.dataCsi;
    dataCsi.set_size(kData);
    // The equaliser gives CSI for the pilots too. Taking the data positions only makes entry k
    // belong to row k of eqDataSym.
    for (int k = 0; k < kData; ++k) dataCsi[k] = csi[kDataPositions[static_cast<std::size_t>(k)]];
    const int rows = equalised.size(0);
    for (int n = 0; n < symbols; ++n) {
        // Arrays are stored column by column, so symbol n starts at rows * n in the source and 48
        // * n in the output.
        const creal32_T* from = equalised.data() + static_cast<std::ptrdiff_t>(rows) * n;
        creal32_T* to = eqDataSym.data() + static_cast<std::ptrdiff_t>(kData) * n;
        // The copy returns the end of what it wrote, so the five runs land back to back and fill
        // the 48 rows exactly.
        for (const DataRun& run : kDataRuns) to = std::copy_n(from + run.first, run.count, to);
    }

    // Has to run before checkFCS, which reads the PSDU filled here. A failed FCS still leaves the
    // bits and the seed with the caller.
    scramblerSeed = wlanNonHTDataBitRecover_mod(instance, eqDataSym, noiseVar, dataCsi, cfg,
                                                options.DemapperDecision.data(), psdu);
    return checkFCS(instance, psdu);
}

// Needs only equalised symbols and their CSI, so it can be called without the demodulation above.
// It overwrites the values, deinterleaved and decoded arrays of the instance's work set, so the
// inputs must not be those arrays.
signed char wlanNonHTDataBitRecover_mod(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& eqDataSym,
                                        float noiseVar, const coder::array<float, 1>& csi,
                                        const ZD::wlanNonHTConfig& cfg, const char decision[4],
                                        coder::array<signed char, 1>& psdu)
{
    using namespace ZD::wlan::internal;
    double nbpscs, nsd, ncbps, ndbps, nes, nss;
    const double rate = getRateTable(&cfg, nbpscs, nsd, ncbps, ndbps, nes, nss);
    const DecisionChoice choice = decisionChoice(decision);

    DataRecoveryWork& work = rxDemodState(instance).recovery;
    coder::array<float, 2>& values = work.values;
    ZD::wlanConstellationDemap(instance, eqDataSym, noiseVar, nbpscs, decision, values);
    const std::span<const float> csiValues(csi.data(), csi.numel());
    // Soft values take their weights as they are deinterleaved.
    if (choice.softValues) {
        // The values stay unweighted for now; the weights go to the deinterleaver, which then has
        // to receive them.
        spreadCsi(csiValues, static_cast<int>(nbpscs), kData, 1, work.bcc.weights);
    } else {
        // Here the values are weighted in place and the deinterleaver gets an empty weight span,
        // so the CSI is not applied twice.
        weightByCsi(std::span<float>(values.data(), values.numel()), csiValues, static_cast<int>(nbpscs), kData,
                    eqDataSym.size(1), 1, true);
    }

    coder::array<float, 1> column;
    // Wraps the demapped values as one column without copying them, so work.values must not be
    // resized while this view is in use.
    column.set(values.data(), values.numel());
    coder::array<float, 1>& deinterleaved = work.deinterleaved;
    ZD::wlanBCCDeinterleave(work.bcc.deinterleaver, column, ncbps,
                            choice.softValues ? std::span<const float>(work.bcc.weights) : std::span<const float>(),
                            deinterleaved);
    coder::array<float, 2> encoder;
    // The deinterleaved bits are likewise viewed in place, as a matrix with a single column
    // because Non-HT has one encoder.
    encoder.set(deinterleaved.data(), deinterleaved.numel(), 1);
    coder::array<signed char, 1>& decoded = work.decoded;
    decodeBccEncoders(encoder, rate, choice.hardDecoder, 0, work.bcc, decoded);

    // A zero or negative length gives an empty PSDU, yet the seed is still derived and returned.
    const int octets = cfg.PSDULength > 0 ? static_cast<int>(cfg.PSDULength) : 0;
    psdu.set_size(8 * octets);
    // The PSDU size set above fixes how many decoded bits are used: 100 octets take 816, the first
    // 16 being SERVICE. Decoded bits beyond that are dropped.
    return static_cast<signed char>(descrambleDataField(std::span<const signed char>(decoded.data(), decoded.numel()),
                                                        std::span<signed char>(psdu.data(), psdu.numel()), {}));
}
