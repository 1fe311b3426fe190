#include "baseband/rx/data/vht_data_recover.h"

#include <cmath>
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

[[noreturn]] void refuse(const std::string& what)
{
    throw std::invalid_argument("VHT data recovery: " + what);
}

// The reference pilots of the user's streams summed over the streams: Np x Nsym.
void vhtUserReferencePilots(double nsym, const coder::array<char, 2>& bandwidth, double nstsTotal, int firstStream,
                            int streams, ZD::wlan::internal::DataRecoveryWork& work, coder::array<double, 2>& reference)
{
    coder::array<double, 1>& indices = work.pilotIndices;
    indices.set_size(static_cast<int>(nsym));
    for (int n = 0; n < indices.numel(); ++n) indices[n] = n;
    coder::array<double, 3>& pilots = work.pilots3;
    ZD::wlan::internal::vhtPilots(indices, bandwidth, nstsTotal, pilots);
    const int np = pilots.size(0);
    const int symbols = pilots.size(1);
    reference.set_size(np, symbols);
    for (int n = 0; n < symbols; ++n) {
        for (int i = 0; i < np; ++i) {
            double sum = 0.0;
            for (int t = 0; t < streams; ++t) sum += pilots.at(i, n, firstStream + t);
            reference.at(i, n) = sum;
        }
    }
}

void recoverUser(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                 const coder::array<creal32_T, 3>& chanEst, const coder::array<creal32_T, 3>& pilotEstimate,
                 const ZD::b_wlanVHTConfig& cfg, int user, const trackingRecoveryConfig& options,
                 coder::array<signed char, 1>& psdu, coder::array<signed char, 1>& serviceBits,
                 coder::array<signed char, 1>& scramblerSeed, coder::array<creal32_T, 3>& eqDataSym,
                 coder::array<float, 1>& phase, coder::array<float, 1>& slope)
{
    using namespace ZD::wlan::internal;
    const int users = static_cast<int>(cfg.NumUsers);
    if (user < 0 || user >= users) refuse("user " + std::to_string(user + 1) + " of " + std::to_string(users));
    if (cfg.NumSpaceTimeStreams.numel() < users) {
        refuse("space-time streams of " + std::to_string(cfg.NumSpaceTimeStreams.numel()) + " users for " +
               std::to_string(users));
    }
    DataRecoveryWork& work = rxDemodState(instance).recovery;
    coder::array<double, 2>& rate = work.rates[0];
    coder::array<double, 2>& nbpscs = work.rates[1];
    coder::array<double, 2>& ncbps = work.rates[2];
    coder::array<double, 2>& ndbps = work.rates[3];
    coder::array<double, 2>& nes = work.rates[4];
    coder::array<double, 2>& nss = work.rates[5];
    getRateTable(&cfg, rate, nbpscs, ncbps, ndbps, nes, nss, work.rates[6]);
    if (rate.numel() <= user || !std::isfinite(rate[user]) || !std::isfinite(nss[user])) {
        refuse("user " + std::to_string(user + 1) + " has no rate");
    }
    double ldpcExtraSymbol = 0.0;
    const double nsym = cfg.validateConfig(ldpcExtraSymbol);

    coder::array<double, 1>& active = work.active;
    coder::array<double, 1>& bins = work.bins;
    coder::array<double, 1>& dataPositions = work.dataPositions;
    coder::array<double, 1>& pilotPositions = work.pilotPositions;
    double sampleRate, cpLength, numSubchannels, numTones;
    const double fftLength = vhtOFDMInfo(cfg.ChannelBandwidth, cfg.GuardInterval, active, bins, work.binsCopy,
                                         dataPositions, pilotPositions, sampleRate, cpLength, numSubchannels,
                                         numTones);
    int firstStream = 0;
    for (int u = 0; u < user; ++u) firstStream += static_cast<int>(cfg.NumSpaceTimeStreams[u]);
    const int userStreams = static_cast<int>(cfg.NumSpaceTimeStreams[user]);
    double nstsTotal = 0.0;
    for (int u = 0; u < users; ++u) nstsTotal += cfg.NumSpaceTimeStreams[u];
    const int antennas = samples.size(1);
    if (chanEst.size(0) != active.size(0) || chanEst.size(1) != static_cast<int>(nstsTotal) ||
        chanEst.size(2) != antennas || pilotEstimate.size(0) != pilotPositions.size(0) ||
        pilotEstimate.size(2) != antennas) {
        refuse("channel estimate of " + std::to_string(chanEst.size(0)) + " x " + std::to_string(chanEst.size(1)) +
               " x " + std::to_string(chanEst.size(2)) + " and pilot estimate of " +
               std::to_string(pilotEstimate.size(0)) + " x " + std::to_string(pilotEstimate.size(2)) + " for " +
               std::to_string(active.size(0)) + " subcarriers, " + std::to_string(nstsTotal) + " streams and " +
               std::to_string(antennas) + " antennas");
    }
    const int spatialStreams = static_cast<int>(nss[user]);
    if (spatialStreams < 1 || userStreams < spatialStreams || userStreams > 2 * spatialStreams) {
        refuse(std::to_string(spatialStreams) + " spatial streams on " + std::to_string(userStreams) +
               " space-time streams");
    }
    const bool nullData = cfg.APEPLength.numel() == 0 || cfg.APEPLength[0] == 0.0;
    if (nullData) {
        serviceBits.set_size(0);
        emptyDataFieldOutputs(dataPositions.size(0), spatialStreams, psdu, scramblerSeed, eqDataSym, phase, slope);
        return;
    }

    double subchannels;
    cbw2nfft(cfg.ChannelBandwidth, subchannels);
    vhtCarrierRotations(subchannels, work.rotation);

    // The single-stream pilot estimate averaged over the VHT-LTF symbols.
    const int np = pilotEstimate.size(0);
    const int ltfSymbols = pilotEstimate.size(1);
    coder::array<creal32_T, 3>& pilotChannel = work.pilotChannel;
    pilotChannel.set_size(np, 1, antennas);
    for (int r = 0; r < antennas; ++r) {
        for (int i = 0; i < np; ++i) {
            creal32_T sum{0.0f, 0.0f};
            for (int l = 0; l < ltfSymbols; ++l) {
                sum.re += pilotEstimate.at(i, l, r).re;
                sum.im += pilotEstimate.at(i, l, r).im;
            }
            const float scale = ltfSymbols > 0 ? 1.0f / static_cast<float>(ltfSymbols) : 0.0f;
            pilotChannel.at(i, 0, r) = {sum.re * scale, sum.im * scale};
        }
    }
    coder::array<double, 2>& reference = work.pilots2;
    vhtUserReferencePilots(nsym, cfg.ChannelBandwidth, nstsTotal, firstStream, userStreams, work, reference);

    coder::array<creal32_T, 3>& demodulated = work.demodulated;
    const float noiseVar = dataFieldNoise(
        demodulateWithPhaseTrackingCore(instance, samples, pilotChannel, reference, fftLength, cpLength, numTones,
                                        active, bins, pilotPositions, antennas, fftLength, nsym,
                                        options.CPSamplingOffset * cpLength, cpLength, nstsTotal, work.rotation,
                                        demodulated, work.demodulatedPilots, phase, slope),
        options, fftLength, numTones, nstsTotal);

    coder::array<creal32_T, 3>& userChannel = work.userChannel;
    userChannel.set_size(chanEst.size(0), userStreams, antennas);
    for (int r = 0; r < antennas; ++r) {
        for (int t = 0; t < userStreams; ++t) {
            for (int k = 0; k < chanEst.size(0); ++k) userChannel.at(k, t, r) = chanEst.at(k, firstStream + t, r);
        }
    }
    coder::array<float, 2>& csi = work.csiStreams;
    equaliseDataSubcarriers(demodulated, userChannel, dataPositions, spatialStreams, options.EqualizerMethod,
                            noiseVar, work.dataSymbols, work.dataChannel, eqDataSym, csi);

    coder::array<ZD::TextCell, 2>& codings = work.codings;
    cfg.getChannelCoding(codings);
    if (codings.numel() <= user) refuse("no channel coding for user " + std::to_string(user + 1));
    const coder::array<char, 2>& codingText = codings[user].f1;
    const bool ldpc = std::string_view(codingText.data(), static_cast<std::size_t>(codingText.numel())) == "LDPC";
    UserRecoveryCoding coding;
    coding.rate = rate[user];
    coding.nbpscs = nbpscs[user];
    coding.ncbps = ncbps[user];
    coding.nes = nes[user];
    coding.ldpc = ldpc;
    coding.ldpcToneMapped = ldpc;
    coding.bccTailBits = 6;
    LdpcFieldLayout& layout = work.ldpcLayout;
    layout.rate = layout.numCodewords = layout.codewordLength = 0.0;
    const std::string_view method(options.LDPCDecodingMethod.data(),
                                  static_cast<std::size_t>(options.LDPCDecodingMethod.numel()));
    const double parameter = method == "offset-min-sum" ? options.LDPCOffset : options.LDPCScalingFactor;
    if (ldpc) {
        const double mSTBC = users == 1 && cfg.STBC ? 2.0 : 1.0;
        double cbps, numSymbols, availableBits;
        layout.rate = getLDPCparameters(ndbps[user], rate[user], mSTBC, (nsym - mSTBC * ldpcExtraSymbol) * ndbps[user],
                                        eqDataSym.size(1), layout.payload, layout.shortening, layout.punctured,
                                        layout.repeated, cbps, layout.numCodewords, layout.codewordLength,
                                        numSymbols, availableBits);
    }
    coder::array<signed char, 1>& decoded = work.decoded;
    recoverUserBits(instance, eqDataSym, noiseVar, csi, cfg.ChannelBandwidth, coding, layout, method, parameter,
                    options, decoded);

    coder::array<double, 2>& psduLengths = work.psduLengths;
    cfg.get_PSDULength(psduLengths);
    if (psduLengths.numel() <= user) refuse("no PSDU length for user " + std::to_string(user + 1));
    const int octets = psduLengths[user] > 0 ? static_cast<int>(psduLengths[user]) : 0;
    psdu.set_size(8 * octets);
    serviceBits.set_size(8);
    scramblerSeed.set_size(1);
    scramblerSeed[0] = static_cast<signed char>(descrambleDataField(
        std::span<const signed char>(decoded.data(), decoded.numel()),
        std::span<signed char>(psdu.data(), psdu.numel()),
        std::span<signed char>(serviceBits.data(), serviceBits.numel())));
}

}  // namespace

void trackingVHTDataRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                            const coder::array<creal32_T, 3>& chanEst,
                            const coder::array<creal32_T, 3>& pilotEstimate, const ZD::b_wlanVHTConfig& cfg,
                            const trackingRecoveryConfig& options, coder::array<signed char, 1>& psdu,
                            coder::array<signed char, 1>& serviceBits, coder::array<signed char, 1>& scramblerSeed,
                            coder::array<creal32_T, 3>& eqDataSym, coder::array<float, 1>& phase,
                            coder::array<float, 1>& slope)
{
    recoverUser(instance, samples, chanEst, pilotEstimate, cfg, 0, options, psdu, serviceBits, scramblerSeed,
                eqDataSym, phase, slope);
}

void trackingVHTDataRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                            const coder::array<creal32_T, 3>& chanEst,
                            const coder::array<creal32_T, 3>& pilotEstimate, const ZD::b_wlanVHTConfig& cfg,
                            double user, const trackingRecoveryConfig& options, coder::array<signed char, 1>& psdu,
                            coder::array<signed char, 1>& serviceBits, coder::array<signed char, 1>& scramblerSeed,
                            coder::array<creal32_T, 3>& eqDataSym, coder::array<float, 1>& phase,
                            coder::array<float, 1>& slope)
{
    if (!(user >= 1 && user <= cfg.NumUsers)) refuse("user " + std::to_string(user));
    recoverUser(instance, samples, chanEst, pilotEstimate, cfg, static_cast<int>(user) - 1, options, psdu,
                serviceBits, scramblerSeed, eqDataSym, phase, slope);
}
