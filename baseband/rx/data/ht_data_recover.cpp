/*
 * Turns the samples of one HT data field into bits through a fixed chain: configuration and shape
 * checks, pilot-tracked demodulation, equalisation, bit recovery and descrambling. The stages hand
 * their results on in the DataRecoveryWork held by the instance's demodulation state, so two
 * recoveries must not run on one instance at the same time. The noise variance found in
 * demodulation goes to both the equaliser and the bit recovery. A field without PSDU leaves the
 * chain early, but only after the checks.
 */
#include "baseband/rx/data/ht_data_recover.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/carrier_rotations.h"
#include "baseband/config/parameters/ldpc_parameters.h"
#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/parameters/rate_tables.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/rx/data/data_descramble.h"
#include "baseband/rx/data/data_field_empty.h"
#include "baseband/rx/data/data_field_equalise.h"
#include "baseband/rx/data/user_bit_recover.h"
#include "baseband/rx/demod/rx_demod_state.h"
#include "baseband/rx/demod/tracked_ofdm_demodulate.h"

namespace {

// The decoder's method and min-sum parameter: exact names, any other text
// selecting the offset min-sum decoder.
std::string_view htLdpcMethod(const coder::array<char, 2>& text, const trackingRecoveryConfig& options,
                              double& parameter)
{
    const std::string_view name(text.data(), static_cast<std::size_t>(text.numel()));
    parameter = 1.0;
    // The returned view points into the caller's text, so that array has to outlive the decoding;
    // the parameter stays at the 1.0 set above.
    if (name == "bp" || name == "layered-bp") return name;
    if (name == "norm-min-sum") {
        parameter = options.LDPCScalingFactor;
        return name;
    }
    // A misspelt or empty name also ends up here, so it decodes with LDPCOffset and raises no
    // error.
    parameter = options.LDPCOffset;
    return "offset-min-sum";
}

}  // namespace

void trackingHTDataRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                           const coder::array<creal32_T, 3>& chanEst, const ZD::b_wlanHTConfig& cfg,
                           const trackingRecoveryConfig& options, coder::array<signed char, 1>& psdu,
                           coder::array<creal32_T, 3>& eqDataSym, coder::array<signed char, 1>& scramblerSeed,
                           coder::array<float, 1>& phase, coder::array<float, 1>& slope)
{
    using namespace ZD::wlan::internal;
    // Equal modulation on one to four streams; the duplicate and unequal
    // rates have no transmit chain here either.
    if (!(cfg.MCS >= 0 && cfg.MCS <= 31)) throw std::invalid_argument("HT data recovery: MCS " + std::to_string(cfg.MCS));
    double nbpscs, nsd, ncbps, ndbps, nes, nss, mSTBC;
    const double rate = getRateTable(&cfg, nbpscs, nsd, ncbps, ndbps, nes, nss, mSTBC);
    const double nsym = cfg.validateConfig();

    DataRecoveryWork& work = rxDemodState(instance).recovery;
    coder::array<double, 1>& active = work.active;
    coder::array<double, 1>& bins = work.bins;
    coder::array<double, 1>& dataPositions = work.dataPositions;
    coder::array<double, 1>& pilotPositions = work.pilotPositions;
    double sampleRate, cpLength, numSubchannels, numTones;
    const double fftLength = vhtOFDMInfo(cfg.ChannelBandwidth.data(), cfg.GuardInterval, active, bins, work.binsCopy,
                                         dataPositions, pilotPositions, sampleRate, cpLength, numSubchannels,
                                         numTones);
    const int streams = static_cast<int>(nss);
    const int nsts = static_cast<int>(cfg.NumSpaceTimeStreams);
    // Without STBC both counts are equal, and pairing can at most double them: 2 spatial streams
    // accept 2, 3 or 4 space-time streams and refuse 1 or 5.
    if (nsts < streams || nsts > 2 * streams) {
        throw std::invalid_argument("HT data recovery: " + std::to_string(streams) + " spatial streams on " +
                                    std::to_string(cfg.NumSpaceTimeStreams) + " space-time streams");
    }
    // The later steps pick rows of the estimate by positions within the occupied subcarriers, so
    // its rows must match the active list that vhtOFDMInfo has just filled.
    if (chanEst.size(0) != active.size(0) || chanEst.size(1) != nsts || chanEst.size(2) != samples.size(1)) {
        throw std::invalid_argument("HT data recovery: channel estimate of " + std::to_string(chanEst.size(0)) + " x " +
                                    std::to_string(chanEst.size(1)) + " x " + std::to_string(chanEst.size(2)) +
                                    " for " + std::to_string(active.size(0)) + " subcarriers, " +
                                    std::to_string(nsts) + " streams and " + std::to_string(samples.size(1)) +
                                    " antennas");
    }
    // Tested after the shape checks, so a mismatched estimate throws even when there is no data;
    // the empty symbol array also needs the active count found above.
    if (cfg.PSDULength <= 0) {
        emptyDataFieldOutputs(active.size(0), streams, psdu, scramblerSeed, eqDataSym, phase, slope);
        return;
    }

    double subchannels;
    cbw2nfft(cfg.ChannelBandwidth.data(), subchannels);
    vhtCarrierRotations(subchannels, work.rotation);
    const std::string bandwidthText(cfg.ChannelBandwidth.data(), cfg.ChannelBandwidth.size());
    coder::array<double, 3>& reference = work.pilots3;
    htPilots(nsym, bandwidthText.c_str(), cfg.NumSpaceTimeStreams, reference);

    coder::array<creal32_T, 3>& demodulated = work.demodulated;
    // CPSamplingOffset is a fraction of the cyclic prefix: 0.75 of a 16-sample prefix gives an
    // offset of 12 samples. The call also returns the noise variance, so it has to come before the
    // equaliser and the demapping that use it.
    const float noiseVar = demodulateWithPhaseTrackingCore(
        instance, samples, chanEst, reference, fftLength, cpLength, numTones, active, bins, pilotPositions,
        samples.size(1), fftLength, nsym, options.CPSamplingOffset * cpLength, cpLength, cfg.NumSpaceTimeStreams,
        work.rotation, demodulated, work.demodulatedPilots, phase, slope);

    coder::array<float, 2>& csi = work.csiStreams;
    equaliseDataSubcarriers(demodulated, chanEst, dataPositions, streams, options.EqualizerMethod, noiseVar,
                            work.dataSymbols, work.dataChannel, eqDataSym, csi);

    // The comparison is exact, so any text other than "BCC" takes the LDPC path.
    const bool ldpc = std::string_view(cfg.ChannelCoding.data(), static_cast<std::size_t>(cfg.ChannelCoding.numel())) != "BCC";
    UserRecoveryCoding coding;
    coding.rate = rate;
    coding.nbpscs = nbpscs;
    coding.ncbps = ncbps;
    coding.nes = nes;
    coding.ldpc = ldpc;
    LdpcFieldLayout& layout = work.ldpcLayout;
    // The layout is kept between PPDUs. Without this reset a BCC field would pass on the codeword
    // numbers of an earlier LDPC field.
    layout.rate = layout.numCodewords = layout.codewordLength = 0.0;
    double parameter = 1.0;
    std::string_view method;
    if (ldpc) {
        method = htLdpcMethod(options.LDPCDecodingMethod, options, parameter);
        double cbps, numSymbols, availableBits;
        // The payload is the PSDU plus the 16 SERVICE bits, so 100 octets count as 816 bits.
        layout.rate = getLDPCparameters(ndbps, rate, mSTBC, 8.0 * cfg.PSDULength + 16.0, layout.payload,
                                        layout.shortening, layout.punctured, layout.repeated, cbps,
                                        layout.numCodewords, layout.codewordLength, numSymbols, availableBits);
    }
    coder::array<char, 2>& bandwidth = work.bandwidth;
    bandwidth.set_size(1, 5);
    // Five characters are exactly the length of "CBW20" and "CBW40", the two HT bandwidths.
    for (int i = 0; i < 5; ++i) bandwidth[i] = cfg.ChannelBandwidth[static_cast<std::size_t>(i)];
    coder::array<signed char, 1>& decoded = work.decoded;
    // With BCC the method is still empty here, the parameter 1.0 and the layout's scalars zero;
    // coding.ldpc tells the two cases apart.
    recoverUserBits(instance, eqDataSym, noiseVar, csi, bandwidth, coding, layout, method, parameter, options,
                    decoded);

    const int octets = static_cast<int>(cfg.PSDULength);
    // The size must be set before descrambling, which derives its bit count from it: 100 octets
    // give 800 entries, so 816 decoded bits are used. The length is positive here because the
    // empty field has already returned.
    psdu.set_size(8 * octets);
    scramblerSeed.set_size(1);
    // A seed of 0 to 127 fits a signed char. The empty last span means that SERVICE bits 8 to 15
    // are not kept.
    scramblerSeed[0] = static_cast<signed char>(descrambleDataField(
        std::span<const signed char>(decoded.data(), decoded.numel()),
        std::span<signed char>(psdu.data(), psdu.numel()), {}));
}
