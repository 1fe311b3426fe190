#include "baseband/tx/road/ppdu_assembly_he_eht.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "baseband/config/parameters/eht_config_work.h"
#include "baseband/config/tones/ofdm_info_eht_config.h"
#include "baseband/config/tones/ofdm_info_he.h"
#include "baseband/tx/road/ampdu_aggregation.h"
#include "baseband/tx/road/format_enum.h"
#include "baseband/tx/waveform/tx_parameters_builders.h"
#include "baseband/tx/waveform/waveform_generator_eht.h"
#include "baseband/tx/waveform/waveform_generator_he.h"

namespace {

using ZD::coder::array;

[[noreturn]] void refuse(const char* format, const std::string& why)
{
    throw std::invalid_argument(std::string(format) + ": " + why);
}

// One A-MPDU per user of a multi-user PPDU: the MPDU lists one per user, or
// one list for every user.
void userAMPDUs(ZuvevuriruZedudored* inst, TxRoadScratch& s, FormatEnum format, const char* name, int numUsers)
{
    generateAMPDUs(macFramingState(inst), s.preparedMPDUs, format, s.ampdus, s.ampduLengths);
    const int given = s.ampdus.numel();
    if (given == 0) refuse(name, "no MPDU list given; a packet without data is sent as a single-user NDP");
    if (given == numUsers) return;
    if (given != 1) {
        refuse(name, "MPDU lists of " + std::to_string(given) + " users for " + std::to_string(numUsers) +
                         " users; give one for all or one per user");
    }
    // Resizing keeps the first user's A-MPDU, which the others copy.
    const double length = s.ampduLengths[0];
    s.ampdus.set_size(numUsers, 1);
    s.ampduLengths.set_size(numUsers);
    for (int u = 0; u < numUsers; ++u) {
        if (u > 0) s.ampdus[u].f1 = s.ampdus[0].f1;
        s.ampduLengths[u] = length;
    }
}

bool anyPositive(const array<double, 2>& values)
{
    for (int i = 0; i < values.numel(); ++i) {
        if (values[i] > 0.0) return true;
    }
    return false;
}

// The per-user PSDU lengths of a multi-user PPDU, each A-MPDU padded to its
// user's and the bits of each in the PSDU list.
void paddedUserPSDUs(TxRoadScratch& s, const char* name)
{
    if (s.psduLengths.numel() == 0)
        refuse(name, "the configuration gives no PSDU length (no RU allocation gives the users their resource units)");
    if (!anyPositive(s.psduLengths)) refuse(name, "no user carries data");
    paddingAMPDUs2PSDULength(s.ampdus, s.psduLengths);
    const int users = s.ampdus.numel();
    s.userPSDUBits.set_size(users);
    for (int u = 0; u < users; ++u) ampduBits(s.ampdus[u].f1, s.userPSDUBits[u].f1);
}

// A multi-user PPDU of a built configuration: each user's APEP length from
// its A-MPDU, the A-MPDUs padded to the PSDU lengths, the waveform.
template <typename Config>
void sendMultiUser(ZuvevuriruZedudored* inst, TxRoadScratch& s, const TxParameters& p, FormatEnum format,
                   const char* name, Config& cfg, array<creal_T, 2>& waveform)
{
    const int users = cfg.User.numel();
    userAMPDUs(inst, s, format, name, users);
    for (int u = 0; u < users; ++u) cfg.User[u].set_APEPLength(s.ampduLengths[u]);
    if constexpr (std::is_same_v<Config, ZD::wlanHEMUConfig>) {
        cfg.getPSDULength(s.psduLengths);
    } else {
        cfg.psduLength(s.psduLengths, ZD::wlan::internal::ehtConfigWork(inst));
    }
    paddedUserPSDUs(s, name);
    ZD::wlanWaveformGenerator(inst, s.userPSDUBits, cfg, p.postfixPaddingTime, p.scramblerSeed, waveform);
}

template <typename Config>
double heCutoff(ZuvevuriruZedudored* inst, TxRoadScratch& s, const Config& cfg)
{
    double rate, cp, subchannels, tones;
    const double n = ZD::wlanHEOFDMInfo(inst, cfg, s.activeTones, s.toneBins, s.dataTones, s.pilotTones, rate, cp,
                                        subchannels, tones);
    return splitCutoff(s.activeTones, n);
}

template <typename Config>
double ehtCutoff(ZuvevuriruZedudored* inst, TxRoadScratch& s, const Config& cfg)
{
    double rate, cp, subchannels, tones;
    const double n = ZD::wlanEHTOFDMInfo(inst, cfg, s.activeTones, s.toneBins, s.dataTones, s.pilotTones, rate, cp,
                                         subchannels, tones);
    return splitCutoff(s.activeTones, n);
}

// The EHT SU builders code LDPC where BCC cannot be (above 159 MHz, above MCS 9, above 4
// space-time streams) whatever was asked; the PPDU is then said to be otherwise than asked.
std::string ehtSUCodingNote(const TxParameters& p, const ZD::d_wlanEHTMUConfig& cfg)
{
    const bool bccAsked = p.coding.numel() > 0 && static_cast<std::uint8_t>(p.coding[0]) == 0;
    if (!bccAsked || cfg.User[0].ChannelCoding != ZD::wlan::type::ChannelCoding::LDPC) return {};
    return "EHT SU: LDPC-coded, not BCC as asked: BCC codes MCS 0 to 9 with at most 4 space-time streams on RUs of "
           "at most 242 tones";
}

}  // namespace

AssembledPPDU assembleHESU(ZuvevuriruZedudored* inst, TxRoadScratch& s, const TxParameters& p,
                           TxConfigurationSet& out, array<creal_T, 2>& waveform)
{
    const char* name = "HE SU";
    ZD::wlanHESUConfig& cfg = s.heSU;
    s.precoding = p.precoding;
    b_TxParameters::makeHESUConfig(inst, p.mcs, p.numSTS, p.numTxAntennas, p.cbw, p.guardInterval, p.coding,
                                   p.numESS, p.txHEExtendedRange, p.heHighDoppler, p.heMidamblePeriodicity,
                                   p.heLTFType, p.precodingForPreHE, s.precoding, cfg);
    // BCC on RUs above 242 tones is refused by the waveform generator.
    const std::string_view coding(cfg.ChannelCoding.data(), static_cast<std::size_t>(cfg.ChannelCoding.numel()));
    if (coding == "BCC" && cfg.MCS > 9.0) {
        refuse(name, "BCC coding of MCS " + std::to_string(static_cast<int>(cfg.MCS)) +
                         "; BCC codes MCS 0 to 9, higher rates are LDPC coded");
    }
    generateAMPDUs(macFramingState(inst), s.preparedMPDUs, FormatEnum::HESU, s.ampdus, s.ampduLengths);
    s.apepLengths.set_size(1, s.ampduLengths.numel());
    for (int i = 0; i < s.ampduLengths.numel(); ++i) s.apepLengths[i] = s.ampduLengths[i];
    cfg.set_APEPLength(s.apepLengths);
    if ((cfg.GuardInterval == 1.6 && cfg.HELTFType != 2.0) || (cfg.GuardInterval == 3.2 && cfg.HELTFType != 4.0)) {
        refuse(name, "a " + std::string(cfg.GuardInterval == 1.6 ? "1.6" : "3.2") + " us guard interval with HE-LTF type " +
                         std::to_string(static_cast<int>(cfg.HELTFType)));
    }
    paddingAMPDUs2PSDULength(s.ampdus, cfg.getPSDULength());
    if (s.ampdus.numel() == 0) {  // a no-data packet
        s.userPSDUBits.set_size(1);
        s.userPSDUBits[0].f1.set_size(0);
        cfg.b_set_SpatialMapping();
        cfg.set_NumSpaceTimeStreams(p.numTxAntennas);
    } else {
        s.userPSDUBits.set_size(s.ampdus.numel());
        for (int u = 0; u < s.ampdus.numel(); ++u) ampduBits(s.ampdus[u].f1, s.userPSDUBits[u].f1);
    }
    ZD::wlanWaveformGenerator(inst, s.userPSDUBits, cfg, p.postfixPaddingTime, p.scramblerSeed, waveform);
    out.heSU = cfg;
    return {p.splitChannels ? heCutoff(inst, s, cfg) : 0.0, {}};
}

AssembledPPDU assembleHEMU(ZuvevuriruZedudored* inst, TxRoadScratch& s, const TxParameters& p,
                           TxConfigurationSet& out, array<creal_T, 2>& waveform)
{
    b_TxParameters::makeHEMUConfig(p.mcs, p.numSTS, p.numTxAntennas, p.guardInterval, p.coding, p.allocationIndex,
                                   p.heLTFType, p.sigBMCS, s.heMU);
    sendMultiUser(inst, s, p, FormatEnum::HEMU, "HE MU", s.heMU, waveform);
    out.heMU = s.heMU;
    return {p.splitChannels ? heCutoff(inst, s, s.heMU) : 0.0, {}};
}

AssembledPPDU assembleEHTSU(ZuvevuriruZedudored* inst, TxRoadScratch& s, const TxParameters& p,
                            array<creal_T, 2>& waveform)
{
    ZD::d_wlanEHTMUConfig& cfg = s.ehtSU;
    if (static_cast<int>(p.cbw) > 159) {
        b_TxParameters::makeEHTSUConfig1632(inst, p.mcs, p.numSTS, p.numTxAntennas, p.cbw, p.guardInterval,
                                            p.numESS, p.ehtAllocationFlag, p.ehtLTFType, p.precoding, cfg);
    } else {
        b_TxParameters::makeEHTSUConfig248(inst, p.mcs, p.numSTS, p.numTxAntennas, p.cbw, p.guardInterval, p.coding,
                                           p.numESS, p.ehtAllocationFlag, p.ehtLTFType, p.precoding, cfg);
    }
    generateAMPDUs(macFramingState(inst), s.preparedMPDUs, FormatEnum::EHTSU, s.ampdus, s.ampduLengths);
    cfg.User[0].set_APEPLength(s.ampduLengths[0]);
    cfg.psduLength(s.psduLengths, ZD::wlan::internal::ehtConfigWork(inst));
    if (s.psduLengths.numel() == 0) refuse("EHT SU", "the configuration gives no PSDU length");
    paddingAMPDUs2PSDULength(s.ampdus, s.psduLengths);
    if (s.ampdus.numel() == 0) {
        s.singlePSDUBits.set_size(0);  // a no-data packet
    } else {
        ampduBits(s.ampdus[0].f1, s.singlePSDUBits);
    }
    ZD::wlanWaveformGenerator(inst, s.singlePSDUBits, cfg, p.postfixPaddingTime, p.scramblerSeed, waveform);
    return {p.splitChannels ? ehtCutoff(inst, s, cfg) : 0.0, ehtSUCodingNote(p, cfg)};
}

AssembledPPDU assembleEHTMU(ZuvevuriruZedudored* inst, TxRoadScratch& s, const TxParameters& p,
                            TxConfigurationSet& out, array<creal_T, 2>& waveform)
{
    b_TxParameters::makeEHTMUConfig(inst, p.mcs, p.numSTS, p.numTxAntennas, p.guardInterval, p.coding, p.numESS,
                                    p.allocationIndex, p.sigBMCS, p.ehtAllocationFlag, p.ehtLTFType, s.ehtMU);
    sendMultiUser(inst, s, p, FormatEnum::EHTMU, "EHT MU", s.ehtMU, waveform);
    out.ehtMUTransmit = s.ehtMU;
    return {p.splitChannels ? ehtCutoff(inst, s, s.ehtMU) : 0.0, {}};
}
