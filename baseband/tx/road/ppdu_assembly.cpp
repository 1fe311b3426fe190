#include "baseband/tx/road/ppdu_assembly.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/tx/road/ampdu_aggregation.h"
#include "baseband/tx/road/format_enum.h"
#include "baseband/tx/road/octet_bits_kernels.h"
#include "baseband/tx/road/ppdu_assembly_he_eht.h"
#include "baseband/tx/waveform/ht_custom_mapping_correction.h"
#include "baseband/tx/waveform/tx_parameters_builders.h"
#include "baseband/tx/waveform/waveform_generator.h"

namespace {

using ZD::coder::array;

const array<double, 2>& firstMPDU(const array<ZD::cell_wrap_9, 1>& users)
{
    if (users.size(0) == 0 || users[0].f1.numel() == 0) {
        throw std::invalid_argument("no MPDU to transmit: the first user has none");
    }
    return users[0].f1[0].f1;
}

// The first user's first MPDU as the road prepared it, as octets.
const array<std::uint8_t, 1>& firstMPDUOctets(const TxRoadScratch& s)
{
    if (s.firstMPDUOctets.numel() != firstMPDU(s.preparedMPDUs).numel()) {
        throw std::logic_error("the first MPDU's octets were not kept with it");
    }
    return s.firstMPDUOctets;
}

// Bits of the octets, each least significant bit first.
void octetBits(const unsigned char* octets, int n, array<signed char, 1>& bits)
{
    bits.set_size(8 * n);
    ZD::wlan::internal::bitsOfOctets(octets, n, bits.data());
}

std::span<const std::uint8_t> octetsOf(const array<std::uint8_t, 1>& octets)
{
    return {octets.data(), static_cast<std::size_t>(octets.numel())};
}

// The first trunc(numTxAntennas) columns of the generator's output. When
// they are all of it, the two arrays change places instead (the generator
// writes the other one next time).
void takeChains(array<creal_T, 2>& generated, double numTxAntennas, array<creal_T, 2>& waveform)
{
    const int rows = generated.size(0);
    const int chains = static_cast<int>(numTxAntennas);
    if (chains > generated.size(1)) {
        throw std::invalid_argument("the waveform has " + std::to_string(generated.size(1)) + " chains, not " +
                                    std::to_string(chains));
    }
    if (chains == generated.size(1) && generated.is_owner() && waveform.is_owner()) {
        std::swap(generated, waveform);
        return;
    }
    waveform.set_size(rows, chains);
    std::copy(generated.data(), generated.data() + static_cast<std::ptrdiff_t>(rows) * chains, waveform.data());
}

double nonHTCutoff(TxRoadScratch& s, const ZD::wlanNonHTConfig& cfg)
{
    double cp[2], rate, subchannels, tones;
    const double n = wlanNonHTOFDMInfo(cfg, cp, s.activeTones, s.toneBins, s.dataTones, s.pilotTones, rate,
                                       subchannels, tones);
    return splitCutoff(s.activeTones, n);
}

template <typename Config>
double htVhtCutoff(TxRoadScratch& s, const Config& cfg)
{
    double rate, cp, subchannels, tones;
    double n = 0.0;
    if constexpr (std::is_same_v<Config, ZD::wlanHTConfig>) {
        n = ZD::wlanHTOFDMInfo(cfg, s.activeTones, s.toneBins, s.dataTones, s.pilotTones, rate, cp, subchannels, tones);
    } else {
        n = ZD::wlanVHTOFDMInfo(cfg, s.activeTones, s.toneBins, s.dataTones, s.pilotTones, rate, cp, subchannels,
                                tones);
    }
    return splitCutoff(s.activeTones, n);
}

AssembledPPDU assembleNonHT(ZuvevuriruZedudored* inst, TxRoadScratch& s, const TxParameters& p,
                            TxConfigurationSet& out, array<creal_T, 2>& waveform)
{
    const auto& mpdu = firstMPDUOctets(s);
    b_TxParameters::makeNonHTConfig(p.mcs, p.numTxAntennas, p.cbw, mpdu.numel(), out.nonHT);
    ZD::wlanWaveformGenerator(inst, octetsOf(mpdu), out.nonHT, p.postfixPaddingTime, p.scramblerSeed, s.generated);
    takeChains(s.generated, p.numTxAntennas, waveform);
    return {p.splitChannels ? nonHTCutoff(s, out.nonHT) : 0.0, {}};
}

AssembledPPDU assembleHT(ZuvevuriruZedudored* inst, TxRoadScratch& s, const TxParameters& p,
                         TxConfigurationSet& out, array<creal_T, 2>& waveform)
{
    const auto& first = firstMPDUOctets(s);
    const auto& mpdus = s.preparedMPDUs[0].f1;
    s.mpduLengths.set_size(1, mpdus.numel());
    for (int k = 0; k < mpdus.numel(); ++k) s.mpduLengths[k] = mpdus[k].f1.numel();
    s.numSTS = p.numSTS;
    s.precoding = p.precoding;
    auto& cfg = out.ht;
    b_TxParameters::makeHTConfig(inst, p.mcs, s.numSTS, p.numTxAntennas, p.cbw, p.guardInterval, p.coding,
                                 p.numESS, p.forceSounding, s.precoding, s.mpduLengths, cfg);
    if (cfg.AggregatedMPDU) {
        generateAMPDUs(macFramingState(inst), s.preparedMPDUs, FormatEnum::HT, s.ampdus, s.ampduLengths);
        cfg.set_PSDULength(s.ampduLengths[0]);
    }
    const auto& psdu = cfg.AggregatedMPDU ? s.ampdus[0].f1 : first;
    ZD::wlanWaveformGenerator(inst, octetsOf(psdu), cfg, p.postfixPaddingTime, p.scramblerSeed, s.generated);
    takeChains(s.generated, p.numTxAntennas, waveform);
    ZD::wlan::internal::correctHTCustomMappingPreHTPower(cfg, waveform);
    return {p.splitChannels ? htVhtCutoff(s, cfg) : 0.0, {}};
}

AssembledPPDU assembleVHT(ZuvevuriruZedudored* inst, TxRoadScratch& s, const TxParameters& p,
                          TxConfigurationSet& out, array<creal_T, 2>& waveform)
{
    ZD::wlanVHTConfig& cfg = s.vht;
    s.precoding = p.precoding;
    b_TxParameters::makeVHTConfig(p.mcs, p.numSTS, p.numTxAntennas, p.cbw, p.guardInterval, p.coding, p.numESS,
                                  p.vhtGroupId, s.precoding, s.vhtLists, cfg);
    generateAMPDUs(macFramingState(inst), s.preparedMPDUs, FormatEnum::VHT, s.ampdus, s.ampduLengths);
    const int users = s.ampdus.numel();
    if (users > 0 && users != static_cast<int>(cfg.NumUsers)) {
        throw std::invalid_argument("VHT: MPDUs for " + std::to_string(users) + " users, MCS for " +
                                    std::to_string(static_cast<int>(cfg.NumUsers)));
    }
    array<double, 2>& apep = s.apepLengths;
    apep.set_size(1, s.ampduLengths.size(0));
    for (int u = 0; u < apep.numel(); ++u) {
        apep[u] = s.ampduLengths[u];
        // A multi-user PPDU cannot carry a user without data.
        if (users > 1 && apep[u] == 0.0) {
            throw std::invalid_argument("VHT MU: user " + std::to_string(u + 1) + " has APEP length 0");
        }
    }
    cfg.set_APEPLength(apep);
    array<double, 2>& psduLengths = s.psduLengths;
    cfg.get_PSDULength(psduLengths);
    if (psduLengths.numel() == 0) throw std::invalid_argument(
            "VHT: the configuration gives no PSDU length (an MCS whose data bits per symbol are no whole number at this "
            "bandwidth and stream count, as MCS 9 at 20 MHz with 1, 2 or 4 streams)");
    paddingAMPDUs2PSDULength(s.ampdus, psduLengths);
    if (users == 0) {  // a null data packet
        s.userPSDUBits.set_size(1);
        s.userPSDUBits[0].f1.set_size(0);
        cfg.b_set_SpatialMapping();
        cfg.set_NumSpaceTimeStreams(p.numTxAntennas);
    } else {
        s.userPSDUBits.set_size(users);
        for (int u = 0; u < users; ++u) ampduBits(s.ampdus[u].f1, s.userPSDUBits[u].f1);
    }
    ZD::wlanWaveformGenerator(inst, s.userPSDUBits, cfg, p.postfixPaddingTime, p.scramblerSeed, waveform);
    out.vht = cfg;
    return {p.splitChannels ? htVhtCutoff(s, cfg) : 0.0, {}};
}

}  // namespace

double splitCutoff(const array<double, 1>& active, double fftLength)
{
    const int n = active.size(0);
    if (n == 0) return 0.0;
    const int m = n / 2;
    const double low = std::fabs(active[0]) / fftLength;
    const double inner = m >= 1 ? 0.5 - std::fabs(active[m - 1]) / fftLength : 0.0;
    return std::max(low, inner);
}

void ampduBits(const array<unsigned char, 1>& octets, array<signed char, 1>& bits)
{
    octetBits(octets.data(), octets.size(0), bits);
}

AssembledPPDU assemblePPDU(ZuvevuriruZedudored* inst, TxRoadScratch& scratch, const TxParameters& p,
                           TxConfigurationSet& configurations, array<creal_T, 2>& waveform)
{
    switch (static_cast<FormatEnum>(p.frameFormat)) {
    case FormatEnum::NonHT: return assembleNonHT(inst, scratch, p, configurations, waveform);
    case FormatEnum::HT: return assembleHT(inst, scratch, p, configurations, waveform);
    case FormatEnum::VHT: return assembleVHT(inst, scratch, p, configurations, waveform);
    case FormatEnum::HESU: return assembleHESU(inst, scratch, p, configurations, waveform);
    case FormatEnum::HEMU: return assembleHEMU(inst, scratch, p, configurations, waveform);
    case FormatEnum::EHTSU: return assembleEHTSU(inst, scratch, p, waveform);
    case FormatEnum::EHTMU: return assembleEHTMU(inst, scratch, p, configurations, waveform);
    }
    throw std::invalid_argument("frame format " + std::to_string(p.frameFormat) + " is not one of 0 to 6");
}
