#include "baseband/tx/fields_he/sig_a_he.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/parameters/sigb_coding_he.h"
#include "baseband/config/parameters/timing_he.h"
#include "baseband/config/parameters/txtime_he.h"
#include "baseband/config/ru/ru_allocation_he.h"
#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/bcc/crc8_sig.h"
#include "baseband/tx/fields_he/he_field_checks.h"
#include "baseband/tx/fields_he/pre_he_sig_symbols.h"
#include "baseband/tx/fields_he/pre_he_tones.h"

namespace ZD::wlan::internal {

namespace {

int preFECPaddingCode(double a)
{
    if (a == 1.0) return 1;
    if (a == 2.0) return 2;
    if (a == 3.0) return 3;
    return 0;
}

void put(std::span<signed char, kHESIGABits> bits, int first, int value, int width)
{
    for (int i = 0; i < width; ++i) bits[static_cast<std::size_t>(first + i)] = static_cast<signed char>((value >> i) & 1);
}

// 80 MHz and wider with punctured subchannels: the code of a punctured
// partner of the primary subchannel (within its 40 MHz) or of another one.
int puncturedBandwidthCode(const coder::array<bool, 2>& mask, double primary, int partnerCode, int otherCode)
{
    const int n = mask.numel();
    if (!(primary >= 1.0) || !(primary <= n) || primary != std::floor(primary)) {
        throw std::invalid_argument("HE MU: primary subchannel " + std::to_string(primary) + " of " +
                                    std::to_string(n));
    }
    const int p = static_cast<int>(primary);
    const int partner = (p % 2 == 1) ? p + 1 : p - 1;
    return mask[partner - 1] ? partnerCode : otherCode;
}

int muBandwidthCode(const wlanHEMUConfig& cfg, double bandwidthMHz)
{
    if (bandwidthMHz == 20.0) return 0;
    if (bandwidthMHz == 40.0) return 1;
    coder::array<bool, 2> mask;
    muPunctureMask(cfg.AllocationIndex, mask);
    bool any = false;
    for (int i = 0; i < mask.numel(); ++i) any = any || mask[i];
    if (bandwidthMHz == 80.0) return any ? puncturedBandwidthCode(mask, cfg.PrimarySubchannel, 4, 5) : 2;
    return any ? puncturedBandwidthCode(mask, cfg.PrimarySubchannel, 6, 7) : 3;
}

// Coding, interleaving and BPSK of the 52 bits, the symbols of the format,
// the tone grid and the pre-HE map.
template <class Config>
void sigAField(coder::internal::fft::fftw::FftPlanState& plans, const Config& cfg,
               const std::array<signed char, kHESIGABits>& bits, bool extendedRange, coder::array<creal_T, 2>& y)
{
    coder::array<signed char, 1> info;
    info.set_size(kHESIGABits);
    for (int i = 0; i < kHESIGABits; ++i) info[i] = bits[static_cast<std::size_t>(i)];
    coder::array<signed char, 1> coded;
    wlanBCCEncode(info, coded);

    const int symbols = extendedRange ? 4 : 2;
    // Per symbol: the coded block it carries, interleaved or not, and its phase.
    struct SymbolPlan {
        int block;
        bool interleaved;
        creal_T phase;
    };
    const SymbolPlan plain[2] = {{0, true, {1.0, 0.0}}, {1, true, {1.0, 0.0}}};
    const SymbolPlan extended[4] = {
        {0, true, {1.0, 0.0}}, {0, false, {6.123233995736766e-17, 1.0}}, {1, true, {1.0, 0.0}}, {1, false, {1.0, 0.0}}};
    const SymbolPlan* plan = extendedRange ? extended : plain;

    const int subchannels = preHESubchannels(cbwStr2Num(cfg.ChannelBandwidth));
    const int n = 64 * subchannels;
    coder::array<double, 2> pilots;
    nonHTPilots(symbols, 2, pilots);
    coder::array<creal_T, 2> grid;
    grid.set_size(n, symbols);
    for (auto& v : grid) v = creal_T{0.0, 0.0};
    for (int s = 0; s < symbols; ++s) {
        creal_T values[kPreHESigTones];
        for (int k = 0; k < kPreHESigTones; ++k) {
            const int source = plan[s].interleaved ? 13 * (k % 4) + k / 4 : k;
            const double b = coded[kPreHESigTones * plan[s].block + source] ? 1.0 : -1.0;
            values[k] = {b * plan[s].phase.re, b * plan[s].phase.im};
        }
        for (int j = 0; j < subchannels; ++j) placePreHESigSymbol(grid, s, j, values, pilots);
    }
    modulatePreHESigGrid(plans, grid, cfg, y);
}

}  // namespace

void heSIGACheckBits(std::span<signed char, kHESIGABits> bits)
{
    signed char crc[8];
    wlanCRCGenerate(bits.data(), crc);
    for (int i = 0; i < 4; ++i) bits[static_cast<std::size_t>(42 + i)] = crc[i];
}

bool hePEDisambiguity(double txTimeNs, double packetExtensionNs, double symbolDurationNs)
{
    const double n = (txTimeNs * 0.001 - 20.0) * 0.25;
    const double delta = std::round(4000.0 * (std::ceil(n) - n));
    return packetExtensionNs + delta >= symbolDurationNs;
}

void heSIGABits(const wlanHESUConfig& cfg, signed char* out)
{
    std::span<signed char, kHESIGABits> bits(out, kHESIGABits);
    for (auto& b : bits) b = 0;
    const bool extendedRange = cfg.isExtendedRangeFormat();
    const int giLtf = heSUGuardLTFCode(cfg.GuardInterval, cfg.HELTFType);
    const bool shortGI4x = cfg.HELTFType == 4.0 && cfg.GuardInterval == 0.8;
    const int streams = checkedStreamCount(cfg.NumSpaceTimeStreams, "HE-SIG-A");

    double txTime = 0.0;
    double nsym = 0.0;
    double a = 0.0;
    bool ldpcExtra = false;
    hePLMETxTimePrimative(cfg, txTime, nsym, a, ldpcExtra);
    HeTimingParameters t;
    heTimingRelatedConstants(cfg.GuardInterval, cfg.HELTFType, a, cfg.NominalPacketPadding, nsym, t);

    const double mcs = cfg.MCS;
    const bool ldpc = config::equals(cfg.ChannelCoding, "LDPC");
    bits[0] = 1;
    bits[1] = cfg.PreHESpatialMapping ? 0 : 1;
    bits[2] = cfg.UplinkIndication ? 1 : 0;
    putCheckedBits(bits, 3, mcs, 4, "HE-SIG-A MCS");
    const bool dcmMCS = mcs == 0.0 || mcs == 1.0 || mcs == 3.0 || mcs == 4.0;
    bits[7] = ((cfg.DCM && dcmMCS) || shortGI4x) ? 1 : 0;
    putCheckedBits(bits, 8, cfg.BSSColor, 6, "HE-SIG-A BSS color");
    bits[14] = 1;
    putCheckedBits(bits, 15, cfg.SpatialReuse, 4, "HE-SIG-A spatial reuse");
    if (extendedRange) {
        bits[19] = cfg.Upper106ToneRU ? 1 : 0;
    } else {
        const double bw = cbwStr2Num(cfg.ChannelBandwidth);
        put(bits, 19, bw == 20.0 ? 0 : bw == 40.0 ? 1 : bw == 80.0 ? 2 : 3, 2);
    }
    put(bits, 21, giLtf, 2);
    if (extendedRange) {
        if (streams > 2) {
            throw std::invalid_argument("HE-SIG-A: " + std::to_string(streams) +
                                        " space-time streams in an extended-range SU PPDU (1 or 2 are signalled)");
        }
        bits[23] = (cfg.STBC || streams != 1) ? 1 : 0;
        bits[25] = (cfg.HighDoppler && cfg.MidamblePeriodicity == 20.0) ? 1 : 0;
    } else if (cfg.HighDoppler) {
        if (streams > 4) {
            throw std::invalid_argument("HE-SIG-A: " + std::to_string(streams) +
                                        " space-time streams with high Doppler (1 to 4 are signalled)");
        }
        put(bits, 23, streams - 1, 2);
        bits[25] = cfg.MidamblePeriodicity == 20.0 ? 1 : 0;
    } else {
        put(bits, 23, streams - 1, 3);
    }
    putCheckedBits(bits, 26, cfg.TXOPDuration, 7, "HE-SIG-A TXOP");
    bits[33] = ldpc ? 1 : 0;
    bits[34] = ldpc ? (ldpcExtra ? 1 : 0) : 1;
    bits[35] = (cfg.STBC || shortGI4x) ? 1 : 0;
    bits[36] = (config::equals(cfg.SpatialMapping, "Custom") && cfg.Beamforming) ? 1 : 0;
    put(bits, 37, preFECPaddingCode(a), 2);
    bits[39] = hePEDisambiguity(txTime, t.PacketExtensionDuration, t.DataSymbolDuration) ? 1 : 0;
    bits[40] = 1;
    bits[41] = cfg.HighDoppler ? 1 : 0;
    heSIGACheckBits(bits);
}

void heSIGAMUBits(const wlanHEMUConfig& cfg, std::span<signed char, kHESIGABits> bits)
{
    for (auto& b : bits) b = 0;
    const int giLtf = heMUGuardLTFCode(cfg.GuardInterval, cfg.HELTFType);
    if (!(cfg.SIGBMCS >= 0.0) || !(cfg.SIGBMCS <= 5.0) || cfg.SIGBMCS != std::floor(cfg.SIGBMCS)) {
        throw std::invalid_argument("HE-SIG-A: HE-SIG-B MCS " + std::to_string(cfg.SIGBMCS) + " (0 to 5 are sent)");
    }
    const int ltfSymbols = heLTFSymbolCount(cfg.maxSpaceTimeStreamsPerRU());

    coder::array<double, 2> psdu;
    double nsym = 0.0;
    double a = 0.0;
    bool ldpcExtra = false;
    const double txTime = b_hePLMETxTimePrimative(&cfg, psdu, nsym, a, ldpcExtra);
    coder::array<double, 1> paddings;
    paddings.set_size(cfg.User.numel());
    for (int u = 0; u < cfg.User.numel(); ++u) paddings[u] = cfg.User[u].NominalPacketPadding;
    HeTimingParameters t;
    heTimingRelatedConstants(cfg.GuardInterval, cfg.HELTFType, a, paddings, nsym, t);

    coder::array<double, 2> usersPerCC, cc1, cc2;
    bool centre26[2] = {false, false};
    double nbpscs, ncbps, nsd, ndbps, nss, numCC, numSIGB;
    bool sigbDCM = false;
    bool compression = false;
    heSIGBCodingInfo(&cfg, usersPerCC, cc1, cc2, centre26, nbpscs, ncbps, nsd, ndbps, nss, sigbDCM, compression,
                     numCC, numSIGB);

    bits[0] = cfg.UplinkIndication ? 1 : 0;
    put(bits, 1, static_cast<int>(cfg.SIGBMCS), 3);
    bits[4] = cfg.SIGBDCM ? 1 : 0;
    putCheckedBits(bits, 5, cfg.BSSColor, 6, "HE-SIG-A BSS color");
    putCheckedBits(bits, 11, cfg.SpatialReuse, 4, "HE-SIG-A spatial reuse");
    put(bits, 15, muBandwidthCode(cfg, cbwStr2Num(cfg.ChannelBandwidth)), 3);
    if (compression) {
        putCheckedBits(bits, 18, static_cast<double>(cfg.User.numel()) - 1.0, 4, "HE-SIG-A MU-MIMO users - 1");
    } else {
        put(bits, 18, numSIGB < 16.0 ? static_cast<int>(numSIGB) - 1 : 15, 4);
    }
    bits[22] = compression ? 1 : 0;
    put(bits, 23, giLtf, 2);
    bits[25] = cfg.HighDoppler ? 1 : 0;
    putCheckedBits(bits, 26, cfg.TXOPDuration, 7, "HE-SIG-A TXOP");
    bits[33] = 1;
    if (cfg.HighDoppler) {
        if (ltfSymbols > 4) {
            throw std::invalid_argument("HE-SIG-A: " + std::to_string(ltfSymbols) +
                                        " HE-LTF symbols with high Doppler (1, 2 or 4 are signalled)");
        }
        put(bits, 34, ltfSymbols == 1 ? 0 : ltfSymbols == 2 ? 1 : 2, 2);
        bits[36] = cfg.MidamblePeriodicity == 20.0 ? 1 : 0;
    } else {
        put(bits, 34, ltfSymbols / 2, 3);
    }
    bits[37] = ldpcExtra ? 1 : 0;
    bits[38] = cfg.STBC ? 1 : 0;
    put(bits, 39, preFECPaddingCode(a), 2);
    bits[41] = hePEDisambiguity(txTime, t.PacketExtensionDuration, t.DataSymbolDuration) ? 1 : 0;
    heSIGACheckBits(bits);
}

void heSIGA(coder::internal::fft::fftw::FftPlanState& plans, const wlanHESUConfig& cfg, coder::array<creal_T, 2>& y)
{
    std::array<signed char, kHESIGABits> bits{};
    heSIGABits(cfg, bits.data());
    sigAField(plans, cfg, bits, cfg.isExtendedRangeFormat(), y);
}

void heSIGA(coder::internal::fft::fftw::FftPlanState& plans, const wlanHEMUConfig& cfg, coder::array<creal_T, 2>& y)
{
    std::array<signed char, kHESIGABits> bits{};
    heSIGAMUBits(cfg, bits);
    sigAField(plans, cfg, bits, false, y);
}

}  // namespace ZD::wlan::internal
