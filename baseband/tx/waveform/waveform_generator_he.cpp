#include "baseband/tx/waveform/waveform_generator_he.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/parameters/timing_he.h"
#include "baseband/config/parameters/txtime_he.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/data_he/he_data.h"
#include "baseband/tx/data_he_eht/bcc_ru_limit.h"
#include "baseband/tx/fields_eht/l_ltf_he.h"
#include "baseband/tx/fields_he/he_field_checks.h"
#include "baseband/tx/fields_he/l_sig_he.h"
#include "baseband/tx/fields_he/l_stf_he.h"
#include "baseband/tx/fields_he/ltf_he.h"
#include "baseband/tx/fields_he/sig_a_he.h"
#include "baseband/tx/fields_he/sig_b_he.h"
#include "baseband/tx/fields_he/stf_he.h"
#include "baseband/tx/waveform/emptied_on_refusal.h"
#include "baseband/tx/waveform/generator_buffers.h"
#include "baseband/tx/waveform/he_eht_packet.h"
#include "baseband/tx/waveform/waveform_generator_he_eht_preambles.h"
#include "baseband/tx/waveform/number_text.h"
#include "baseband/tx/waveform/waveform_frame.h"

namespace ZD {

namespace {

using namespace wlan::internal;

struct HeMUFields {
    coder::array<creal_T, 2> lstf, lltf, lsig, siga, sigb, stf, ltf;
};

// The HE MU preamble fields in the order the generator calls them.
void heMUPreambleFields(ZuvevuriruZedudored* inst, const wlanHEMUConfig& cfg, HeMUFields& f)
{
    heLSTF(inst, cfg, f.lstf);
    heLLTF(inst, cfg, f.lltf);
    heLSIG(inst, cfg, f.lsig);
    heSIGA(inst, cfg, f.siga);
    heSTF(inst, cfg, f.stf);
    heLTF(inst, cfg, f.ltf);
    heSIGB(inst, cfg, f.sigb);
}

// The packet's sample counts from its timing; midambles only with data.
template <typename Config>
HeEhtPacketShape heShape(const char* format, const Config& cfg, double packetSamples, const HeTimingParameters& t,
                         double nsym, bool hasData)
{
    const double k = cbwStr2Num(cfg.ChannelBandwidth) * 0.001;
    HeEhtPacketShape s;
    s.packetRows = wholeSamples(format, "the packet", 1.0, packetSamples);
    s.dataSymbolRows = wholeSamples(format, "a data symbol", k, t.DataSymbolDuration);
    s.dataGuardRows = wholeSamples(format, "the guard interval", k, t.DataGuardInterval);
    s.ltfSymbolRows = wholeSamples(format, "an HE-LTF symbol", k, t.HELTFSymbolDuration);
    s.extensionRows = wholeSamples(format, "the packet extension", k, t.PacketExtensionDuration);
    if (hasData) {
        const double m = numMidamblePeriods(cfg, nsym);
        if (m > 0.0) {
            const double period = cfg.MidamblePeriodicity;
            if (!(period >= 1.0) || period != std::floor(period) || !(m <= 2147483647.0 / period)) {
                throw std::invalid_argument(std::string(format) + ": midamble periodicity " + numberText(period) +
                                            " is not a whole number of symbols");
            }
            s.midambles = static_cast<int>(m);
            s.midamblePeriod = static_cast<int>(period);
        }
    }
    return s;
}

// Every RU of the allocation has a size with a tone plan, and BCC codes no
// user of an RU wider than 242 tones.
void requireRUSizes(const wlanHEMUConfig& cfg)
{
    static constexpr double kSizes[] = {26, 52, 106, 242, 484, 996, 1992};
    for (int r = 0; r < cfg.RU.numel(); ++r) {
        const double size = cfg.RU[r].Size;
        if (std::find(std::begin(kSizes), std::end(kSizes), size) == std::end(kSizes)) {
            throw std::invalid_argument("HE MU: RU " + std::to_string(r + 1) + " of " + numberText(size) +
                                        " tones is not an RU size, no tone is placed");
        }
    }
    for (int u = 0; u < cfg.User.numel(); ++u) {
        const int r = static_cast<int>(cfg.User[u].RUNumber);
        if (r >= 1 && r <= cfg.RU.numel() && config::equals(cfg.User[u].ChannelCoding, "BCC")) {
            requireBCCRUSize("HE MU user " + std::to_string(u + 1), cfg.RU[r - 1].Size);
        }
    }
}

// What HE-SIG-A of an HE SU PPDU can say about its data field. The 4x
// HE-LTF with a 0.8 us guard interval is announced by setting both the DCM
// and the STBC bit, so a PPDU sent that way can use neither; the upper
// 106-tone RU of the extended-range form carries MCS 0 only, the form itself
// MCS 0 to 2; BCC codes RUs of at most 242 tones.
void requireSignalledOptions(const char* format, const wlanHESUConfig& cfg)
{
    if (cfg.HELTFType == 4.0 && cfg.GuardInterval == 0.8 && (cfg.STBC || cfg.DCM)) {
        throw std::invalid_argument(std::string(format) + ": " + (cfg.STBC ? "STBC" : "DCM") +
                                    " with the 4x HE-LTF and a 0.8 us guard interval, which its DCM and STBC "
                                    "bits announce instead");
    }
    if (cfg.isExtendedRangeFormat() && cfg.Upper106ToneRU && cfg.MCS != 0.0) {
        throw std::invalid_argument(std::string(format) + ": MCS " + numberText(cfg.MCS) +
                                    " on the upper 106-tone RU, which carries MCS 0 only");
    }
    if (cfg.isExtendedRangeFormat() && cfg.MCS > 2.0) {
        throw std::invalid_argument(std::string(format) + ": MCS " + numberText(cfg.MCS) +
                                    ", the extended-range form carries MCS 0 to 2 only");
    }
    if (config::equals(cfg.ChannelCoding, "BCC")) {
        double numRUs, ruIndex, ruSize, users, streams, boost, ruNumber;
        cfg.ruInfo(numRUs, ruIndex, ruSize, users, streams, boost, ruNumber);
        requireBCCRUSize(format, ruSize);
    }
}

template <typename Config>
double sampleRateOf(const Config& cfg)
{
    return cbwStr2Num(cfg.ChannelBandwidth) * 1e6;
}

}  // namespace

void wlanWaveformGenerator(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 1>& bits,
                           const wlanHESUConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform)
{
    const wlan::internal::EmptiedOnRefusal refused(waveform);
    const char* format = cfg.isExtendedRangeFormat() ? "HE extended-range SU" : "HE SU";
    checkedStreamCount(cfg.NumSpaceTimeStreams, format);
    requireSignalledOptions(format, cfg);
    double txTime = 0.0, nsym = 0.0, a = 0.0;
    bool extra = false;
    const double psduLength = hePLMETxTimePrimative(cfg, txTime, nsym, a, extra);
    const bool hasData = psduLength > 0.0;
    if (hasData && bits.numel() == 0) throw std::invalid_argument(std::string(format) + ": no PSDU given");
    HeEhtPacketLists& kept = keptPreambles(inst).packet;
    HeEhtSymbolLists& lists = kept.symbols;
    HeTimingParameters timing;
    const double packet = hePacketSamplesPerSymbol(cfg, lists.lengths, lists.prefixes, lists.appended, timing);
    const HeEhtPacketShape shape = heShape(format, cfg, packet, timing, nsym, hasData);

    HeSUPreamble& f = keptPreambles(inst).heSU;
    updateHeSUPreamble(*inst->getStackData()->pd, cfg, f);
    const std::array<const coder::array<creal_T, 2>*, 7> preamble{&f.lstf, &f.lltf, &f.lsig, &f.lsig,
                                                                   &f.siga, &f.stf,  &f.ltf};
    const int chains = transmitChains(format, cfg.NumTransmitAntennas);
    coder::array<creal_T, 2>& data = generatorBuffers(inst).data;  // read only when there is data
    ChainRows inPlace;
    if (hasData) {
        coder::array<cell_wrap_10, 2>& psdus = kept.psdus;
        singleUserPSDUBitsInPlace(bits, 8.0 * psduLength, psdus, kept.psduCopies);
        coder::array<double, 2>& scrambler = kept.scrambler;
        scrambler.set_size(1, 1);
        scrambler[0] = scramblerInit;
        // Modulated straight into its rows of the waveform where it can be.
        inPlace = heEhtDataRowsInPlace(format, preamble, shape, sampleRateOf(cfg), idleTime, chains, waveform);
        heData(inst, psdus, cfg, scrambler, data, inPlace.first ? &inPlace : nullptr);
    }
    buildHeEhtWaveform(format, preamble, f.ltf, hasData ? &data : nullptr, inPlace.first != nullptr, shape, lists,
                       sampleRateOf(cfg), idleTime, chains, waveform);
}

void wlanWaveformGenerator(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 1>& bits,
                           const wlanHEMUConfig& cfg, double idleTime, double scramblerInit,
                           coder::array<creal_T, 2>& waveform)
{
    const wlan::internal::EmptiedOnRefusal refused(waveform);
    const char* format = "HE MU";
    checkedStreamCount(cfg.maxSpaceTimeStreamsPerRU(), "HE MU streams of an RU");
    requireRUSizes(cfg);
    coder::array<double, 2> psduLengths;
    double txTime = 0.0;
    const double nsym = cfg.validateConfig(psduLengths, txTime);
    coder::array<double, 2> ruIndices, ruSizes, usersPerRU, streamsPerRU, boosts, ruNumbers;
    double numRUs = 0.0;
    const double numUsers = cfg.ruInfo(ruIndices, ruSizes, usersPerRU, streamsPerRU, boosts, ruNumbers, numRUs);
    bool hasData = false;
    for (int u = 0; u < psduLengths.numel(); ++u) hasData = hasData || psduLengths[u] > 0.0;
    HeEhtPacketLists& kept = keptPreambles(inst).packet;
    HeEhtSymbolLists& lists = kept.symbols;
    HeTimingParameters timing;
    const double packet = hePacketSamplesPerSymbol(cfg, lists.lengths, lists.prefixes, lists.appended, timing);
    const HeEhtPacketShape shape = heShape(format, cfg, packet, timing, nsym, hasData);
    coder::array<cell_wrap_10, 2>& psdus = kept.psdus;
    coder::array<double, 2>& scrambler = kept.scrambler;
    if (hasData) {
        userPSDUs(format, bits, static_cast<int>(numUsers), psduLengths, scramblerInit, psdus, kept.psduCopies,
                  scrambler);
    }

    HeMUFields f;
    heMUPreambleFields(inst, cfg, f);
    const std::array<const coder::array<creal_T, 2>*, 8> preamble{&f.lstf, &f.lltf, &f.lsig, &f.lsig,
                                                                   &f.siga, &f.sigb, &f.stf,  &f.ltf};
    const int chains = transmitChains(format, cfg.NumTransmitAntennas);
    coder::array<creal_T, 2>& data = generatorBuffers(inst).data;  // read only when there is data
    ChainRows inPlace;
    if (hasData) {
        inPlace = heEhtDataRowsInPlace(format, preamble, shape, sampleRateOf(cfg), idleTime, chains, waveform);
        heData(inst, psdus, cfg, scrambler, data, inPlace.first ? &inPlace : nullptr);
    }
    buildHeEhtWaveform(format, preamble, f.ltf, hasData ? &data : nullptr, inPlace.first != nullptr, shape, lists,
                       sampleRateOf(cfg), idleTime, chains, waveform);
}

}  // namespace ZD
