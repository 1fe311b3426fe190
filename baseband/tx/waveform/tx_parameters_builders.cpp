#include "baseband/tx/waveform/tx_parameters_builders.h"

#include "baseband/config/parameters/field_indices.h"
#include "baseband/config/tones/ofdm_info_he.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/engine/dsp_forwarders.h"
#include "baseband/numeric/scalar_math.h"
#include "baseband/tx/road/format_option_texts.h"

#include "baseband/tx/waveform/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>

using ZD::coder::array;

namespace {

using ZD::wlan::internal::numberText;

[[noreturn]] void refuse(const std::string& what) { throw std::invalid_argument(what); }

void requireEntries(const char* format, const char* list, int have, int need)
{
    if (have < need) {
        refuse(std::string(format) + ": " + list + " list has " + std::to_string(have) + " entries, " +
               std::to_string(need) + " needed");
    }
}

// Every MCS of the list a whole number within 0..highest of the format's table.
void requireMCS(const char* format, const array<double, 2>& mcs, int count, double highest)
{
    requireEntries(format, "MCS", mcs.numel(), count);
    for (int i = 0; i < count; ++i) {
        const double v = mcs[i];
        if (!(v >= 0.0 && v <= highest) || v != std::floor(v)) {
            refuse(std::string(format) + ": MCS " + numberText(v) + " outside 0.." + numberText(highest));
        }
    }
}

void requireBandwidth(const char* format, CBWEnum cbw, std::initializer_list<CBWEnum> allowed)
{
    for (CBWEnum a : allowed) {
        if (a == cbw) return;
    }
    refuse(std::string(format) + ": no " + std::to_string(static_cast<int>(cbw)) + " MHz channel bandwidth");
}

// An option's configuration text: that of a listed value is written once and
// read in place, any other is written out anew.
class OptionText {
public:
    // `Write` writes the text of a value, `Listed` lists the values written once.
    template <const auto& Listed, auto Write, typename Enum>
    static OptionText of(Enum value)
    {
        constexpr std::size_t n = std::tuple_size_v<std::remove_cvref_t<decltype(Listed)>>;
        static const std::array<array<char, 2>, n> texts = [] {
            std::array<array<char, 2>, n> t;
            for (std::size_t i = 0; i < n; ++i) Write(Listed[i], t[i]);
            return t;
        }();
        OptionText text;
        for (std::size_t i = 0; i < n; ++i) {
            if (Listed[i] == value) text.known_ = &texts[i];
        }
        if (text.known_ == nullptr) Write(value, text.own_);
        return text;
    }

    operator const array<char, 2>&() const { return known_ != nullptr ? *known_ : own_; }

private:
    const array<char, 2>* known_ = nullptr;
    array<char, 2> own_;
};

constexpr std::array<CBWEnum, 7> kListedBandwidths = {CBWEnum::CBW5,  CBWEnum::CBW10,  CBWEnum::CBW20, CBWEnum::CBW40,
                                                      CBWEnum::CBW80, CBWEnum::CBW160, CBWEnum::CBW320};
constexpr std::array<GIEnum, 4> kListedGuards = {GIEnum::GI400, GIEnum::GI800, GIEnum::GI1600, GIEnum::GI3200};
constexpr std::array<CodingSchemeEnum, 2> kListedCodings = {CodingSchemeEnum::BCC, CodingSchemeEnum::LDPC};

OptionText bandwidthText(CBWEnum cbw) { return OptionText::of<kListedBandwidths, CBWEnum2String>(cbw); }

OptionText guardText(GIEnum gi) { return OptionText::of<kListedGuards, GIEnum2String>(gi); }

OptionText codingText(CodingSchemeEnum coding)
{
    return OptionText::of<kListedCodings, CodingSchemeEnum2String>(coding);
}

double sumOf(const array<double, 2>& list)
{
    double s = 0.0;
    for (int i = 0; i < list.numel(); ++i) s += list[i];
    return s;
}

// "Hadamard" when there are more antennas than streams in total, else "Direct"
// (both written once and read in place).
const array<char, 2>& mappingForTotal(double numTx, double totalStreams)
{
    static const array<char, 2> hadamard = ZD::config::makeText("Hadamard");
    static const array<char, 2> direct = ZD::config::makeText("Direct");
    return numTx > totalStreams ? hadamard : direct;
}

// The derived members the distance and phased-array sources read.
template <typename Config>
void fillDerivedPrecoding(PrecodingParameters& precoding, double numTx, const Config& cfg,
                          const array<double, 1>& active, double fftLength)
{
    precoding.subcarrierIndices = active;
    precoding.numTxAntennas = numTx;
    precoding.subcarrierSpacing = ZD::wlanSampleRate(cfg) / fftLength;
}

// The steering matrix must map the configuration's streams onto its antennas
// (per tone when it has more than 8 rows, else one matrix for all tones).
void requireSteeringFits(const char* format, const array<creal_T, 3>& steering, double streams, double antennas)
{
    const bool perTone = steering.size(0) > 8;
    const double haveStreams = perTone ? steering.size(1) : steering.size(0);
    const double haveAntennas = perTone ? steering.size(2) : static_cast<double>(steering.size(1)) * steering.size(2);
    if (haveStreams < streams || haveAntennas < antennas) {
        refuse(std::string(format) + ": steering matrix of " + std::to_string(steering.size(0)) + " x " +
               std::to_string(steering.size(1)) + " x " + std::to_string(steering.size(2)) + " cannot map " +
               numberText(streams) + " streams onto " + numberText(antennas) + " antennas");
    }
}

template <typename User>
void fillUsers(const char* format, array<User, 2>& users, const array<double, 2>& mcs,
               const array<double, 2>& numSTS, const array<CodingSchemeEnum, 2>& coding, double highestMCS)
{
    const int n = users.numel();
    requireMCS(format, mcs, n, highestMCS);
    requireEntries(format, "space-time stream", numSTS.numel(), n);
    requireEntries(format, "coding", coding.numel(), n);
    for (int i = 0; i < n; ++i) {
        User& user = users[i];
        user.set_STAID(static_cast<double>(i) + 1.0);
        user.set_APEPLength();
        user.set_MCS(mcs[i]);
        user.set_NumSpaceTimeStreams(numSTS[i]);
        user.set_ChannelCoding(codingText(coding[i]));
    }
}

constexpr double kHighestNonHTMCS = 7.0;
constexpr double kHighestHTStreamMCS = 7.0;
constexpr double kHighestVHTMCS = 9.0;
constexpr double kHighestHEMCS = 11.0;
constexpr double kHighestEHTMCS = 15.0;

void buildEHTSU(const array<double, 2>& mcs, const array<double, 2>& numSTS,
                double numTxAntennas, double numExtraLTFSymbols, const CodingSchemeEnum* coding,
                const PrecodingParameters& precoding, ZD::d_wlanEHTMUConfig& cfg)
{
    requireMCS("EHT SU", mcs, 1, kHighestEHTMCS);
    requireEntries("EHT SU", "space-time stream", numSTS.numel(), 1);
    requireEntries("EHT SU", "user", cfg.User.numel(), 1);
    ZD::b_wlanEHTUser& user = cfg.User[0];
    user.set_STAID();
    user.set_APEPLength();
    user.set_MCS(mcs[0]);
    user.set_NumSpaceTimeStreams(numSTS[0]);
    if (coding != nullptr && mcs[0] < 10.0 && sumOf(numSTS) <= 4.0) {
        user.set_ChannelCoding(codingText(*coding));
    } else {
        user.set_ChannelCoding();
    }
    requireEntries("EHT SU", "RU", cfg.RU.numel(), 1);
    ZD::b_wlanEHTRU& ru = cfg.RU[0];
    if (precoding.isActivated()) {
        ru.set_SpatialMapping();
        array<creal_T, 3> steering;
        precoding.produceSteeringMatrix(steering);
        requireSteeringFits("EHT SU", steering, numSTS[0], numTxAntennas);
        ru.set_SpatialMappingMatrix(steering);
    } else if (numTxAntennas == sumOf(numSTS) + numExtraLTFSymbols) {
        ru.c_set_SpatialMapping();
    } else {
        ru.b_set_SpatialMapping();
    }
}

}  // namespace

void b_TxParameters::makeNonHTConfig(const array<double, 2>& mcs, double numTxAntennas, CBWEnum cbw,
                                     double psduLength, ZD::wlanNonHTConfig& cfg)
{
    requireMCS("Non-HT", mcs, 1, kHighestNonHTMCS);
    cfg.init();
    cfg.set_ChannelBandwidth(ZD::config::view(bandwidthText(cbw)));
    cfg.set_PSDULength(psduLength);
    cfg.set_Modulation();
    cfg.set_NumTransmitAntennas(numTxAntennas);
    cfg.set_MCS(mcs);
}

void b_TxParameters::makeHTConfig(ZuvevuriruZedudored* inst, const array<double, 2>& mcs, array<double, 2>& numSTS,
                                  double numTxAntennas, CBWEnum cbw, GIEnum gi,
                                  const array<CodingSchemeEnum, 2>& coding, double numESS, bool forceSounding,
                                  PrecodingParameters& precoding, const array<double, 2>& mpduLengths,
                                  ZD::wlanHTConfig& cfg)
{
    requireMCS("HT", mcs, 1, kHighestHTStreamMCS);
    requireBandwidth("HT", cbw, {CBWEnum::CBW20, CBWEnum::CBW40});
    requireEntries("HT", "space-time stream", numSTS.numel(), 1);
    requireEntries("HT", "coding", coding.numel(), 1);
    requireEntries("HT", "MPDU length", mpduLengths.numel(), 1);
    cfg.init();
    cfg.set_ChannelBandwidth(bandwidthText(cbw));
    cfg.set_ChannelCoding(codingText(coding[0]));
    if (mpduLengths.numel() > 1) {
        cfg.set_AggregatedMPDU(true);
    } else {
        cfg.set_AggregatedMPDU(false);
        cfg.set_PSDULength(mpduLengths[0]);
    }
    numSTS[0] = std::isnan(numSTS[0]) ? 4.0 : std::min(numSTS[0], 4.0);
    const double nsts = numSTS[0];
    if (!(nsts >= 1.0) || nsts != std::floor(nsts)) refuse("HT: space-time stream count " + numberText(nsts));
    cfg.set_GuardInterval(guardText(gi));
    cfg.set_MCS((nsts - 1.0) * 8.0 + mcs[0]);
    // A zero matrix of a drawn number of rows and four columns, written in place.
    const int rows = static_cast<int>(ZD::randi(inst));
    cfg.SpatialMappingMatrix.set_size(rows, 4, 1);
    std::fill_n(cfg.SpatialMappingMatrix.data(), cfg.SpatialMappingMatrix.numel(), creal_T{0.0, 0.0});
    cfg.set_NumSpaceTimeStreams(nsts);
    cfg.set_NumExtensionStreams();
    cfg.set_NumTransmitAntennas(nsts >= numTxAntennas ? nsts : numTxAntennas);
    if (cfg.NumTransmitAntennas == 1.0) {
        cfg.set_SpatialMapping();
    } else {
        cfg.b_set_SpatialMapping();
    }
    cfg.set_ForceSounding(forceSounding);
    if (numESS != 0.0) {
        const int streams = static_cast<int>(nsts);
        const int extension = std::isfinite(numESS) ? static_cast<int>(numESS) : 0;
        const int allowed = streams == 2 ? 3 : (streams == 3 || streams == 4 ? 1 : 4);
        const int needed = extension == 2 ? 2 : (extension == 3 ? 4 : 1);
        if (allowed >= needed) cfg.set_NumExtensionStreams(numESS);
        cfg.set_NumTransmitAntennas();
        cfg.c_set_SpatialMapping();
        const int rows = static_cast<int>(nsts + cfg.NumExtensionStreams);
        array<double, 2> matrix;
        matrix.set_size(rows, 4);
        for (int j = 0; j < streams && j < 4; ++j) matrix.at(j, j) = 1.0;
        for (int i = 0; streams + i < rows && i < 4; ++i) matrix.at(streams + i, i) = 1.0;
        cfg.set_SpatialMappingMatrix(matrix);
    } else if (precoding.isActivated()) {
        array<double, 1> active, bins, dataPositions, pilotPositions;
        double sampleRate = 0.0, cpLength = 0.0, numSubchannels = 0.0, numTones = 0.0;
        const double fftLength = ZD::wlanHTOFDMInfo(cfg, active, bins, dataPositions, pilotPositions, sampleRate,
                                                    cpLength, numSubchannels, numTones);
        fillDerivedPrecoding(precoding, numTxAntennas, cfg, active, fftLength);
        cfg.c_set_SpatialMapping();
        array<creal_T, 3> steering;
        precoding.produceSteeringMatrix(steering);
        requireSteeringFits("HT", steering, cfg.NumSpaceTimeStreams, cfg.NumTransmitAntennas);
        cfg.set_SpatialMappingMatrix(steering);
    }
}

void b_TxParameters::makeVHTConfig(const array<double, 2>& mcs, const array<double, 2>& numSTS, double numTxAntennas,
                                   CBWEnum cbw, GIEnum gi, const array<CodingSchemeEnum, 2>& coding, double numESS,
                                   double groupID, PrecodingParameters& precoding, ZD::wlanVHTConfig& cfg)
{
    VHTConfigLists lists;
    makeVHTConfig(mcs, numSTS, numTxAntennas, cbw, gi, coding, numESS, groupID, precoding, lists, cfg);
}

void b_TxParameters::makeVHTConfig(const array<double, 2>& mcs, const array<double, 2>& numSTS, double numTxAntennas,
                                   CBWEnum cbw, GIEnum gi, const array<CodingSchemeEnum, 2>& coding, double numESS,
                                   double groupID, PrecodingParameters& precoding, VHTConfigLists& lists,
                                   ZD::wlanVHTConfig& cfg)
{
    const int n = mcs.numel();
    if (n < 1) refuse("VHT: no user in the MCS list");
    requireMCS("VHT", mcs, n, kHighestVHTMCS);
    requireBandwidth("VHT", cbw, {CBWEnum::CBW20, CBWEnum::CBW40, CBWEnum::CBW80, CBWEnum::CBW160});
    requireEntries("VHT", "space-time stream", numSTS.numel(), n);
    requireEntries("VHT", "coding", coding.numel(), n);
    array<ZD::TextCell, 2>& codings = lists.codings;
    codings.set_size(1, n);
    for (int i = 0; i < n; ++i) CodingSchemeEnum2String(coding[i], codings[i].f1);
    const array<char, 2>& mapping = mappingForTotal(numTxAntennas, sumOf(numSTS) + numESS);
    array<double, 2>& positions = lists.positions;
    positions.set_size(1, n);
    for (int i = 0; i < n; ++i) positions[i] = static_cast<double>(i);
    cfg.init(bandwidthText(cbw), guardText(gi), static_cast<double>(n), numTxAntennas, numSTS, mcs, groupID, codings,
             positions, mapping);
    if (precoding.isActivated()) {
        array<double, 1> active, bins, dataPositions, pilotPositions;
        double sampleRate = 0.0, cpLength = 0.0, numSubchannels = 0.0, numTones = 0.0;
        const double fftLength = ZD::wlanVHTOFDMInfo(cfg, active, bins, dataPositions, pilotPositions, sampleRate,
                                                     cpLength, numSubchannels, numTones);
        fillDerivedPrecoding(precoding, numTxAntennas, cfg, active, fftLength);
        cfg.set_SpatialMapping();
        array<creal_T, 3> steering;
        precoding.produceSteeringMatrix(steering);
        requireSteeringFits("VHT", steering, sumOf(numSTS), numTxAntennas);
        cfg.set_SpatialMappingMatrix(steering);
    }
}

void b_TxParameters::makeHESUConfig(ZuvevuriruZedudored* inst, const array<double, 2>& mcs,
                                    const array<double, 2>& numSTS, double numTxAntennas, CBWEnum cbw, GIEnum gi,
                                    const array<CodingSchemeEnum, 2>& coding, double numESS, bool extendedRange,
                                    bool highDoppler, double midamblePeriodicity, double heLTFType,
                                    bool precodingForPreHE, PrecodingParameters& precoding, ZD::wlanHESUConfig& cfg)
{
    requireMCS("HE SU", mcs, 1, kHighestHEMCS);
    requireEntries("HE SU", "space-time stream", numSTS.numel(), 1);
    requireEntries("HE SU", "coding", coding.numel(), 1);
    const array<char, 2>& mapping = mappingForTotal(numTxAntennas, sumOf(numSTS) + numESS);
    const bool active = precoding.isActivated();
    cfg.b_init(bandwidthText(cbw), GIEnum2HEGIValue(gi), codingText(coding[0]), heLTFType, numTxAntennas, mcs, numSTS,
               extendedRange, highDoppler, midamblePeriodicity, mapping, active && precodingForPreHE);
    if (active) {
        array<double, 1> indices, bins, dataPositions, pilotPositions;
        double sampleRate = 0.0, cpLength = 0.0, numSubchannels = 0.0, numTones = 0.0;
        const double fftLength = ZD::wlanHEOFDMInfo(inst, cfg, indices, bins, dataPositions, pilotPositions,
                                                    sampleRate, cpLength, numSubchannels, numTones);
        fillDerivedPrecoding(precoding, numTxAntennas, cfg, indices, fftLength);
        cfg.set_SpatialMapping();
        array<creal_T, 3> steering;
        precoding.produceSteeringMatrix(steering);
        requireSteeringFits("HE SU", steering, cfg.NumSpaceTimeStreams, numTxAntennas);
        cfg.set_SpatialMappingMatrix(steering);
    }
}

void b_TxParameters::makeHEMUConfig(const array<double, 2>& mcs, const array<double, 2>& numSTS,
                                    double numTxAntennas, GIEnum gi, const array<CodingSchemeEnum, 2>& coding,
                                    const array<double, 2>& allocationIndex, double heLTFType, double sigBMCS,
                                    ZD::wlanHEMUConfig& cfg)
{
    cfg.init(allocationIndex, GIEnum2HEGIValue(gi), numTxAntennas, heLTFType, sigBMCS);
    fillUsers("HE MU", cfg.User, mcs, numSTS, coding, kHighestHEMCS);
    for (int i = 0; i < cfg.RU.numel(); ++i) cfg.RU[i].set_SpatialMapping();
}

void b_TxParameters::makeEHTSUConfig248(ZuvevuriruZedudored* inst, const array<double, 2>& mcs,
                                        const array<double, 2>& numSTS, double numTxAntennas, CBWEnum cbw, GIEnum gi,
                                        const array<CodingSchemeEnum, 2>& coding, double numExtraLTFSymbols,
                                        bool ehtDUPMode, double ehtLTFType, const PrecodingParameters& precoding,
                                        ZD::d_wlanEHTMUConfig& cfg)
{
    requireEntries("EHT SU", "coding", coding.numel(), 1);
    const double giValue = GIEnum2HEGIValue(gi);
    if (cbw == CBWEnum::CBW20) {
        cfg.init(inst, giValue, ehtLTFType, numTxAntennas, numExtraLTFSymbols, ehtDUPMode);
    } else if (cbw == CBWEnum::CBW40) {
        cfg.b_init(inst, giValue, ehtLTFType, numTxAntennas, numExtraLTFSymbols, ehtDUPMode);
    } else {
        cfg.c_init(inst, giValue, ehtLTFType, numTxAntennas, numExtraLTFSymbols, ehtDUPMode);
    }
    buildEHTSU(mcs, numSTS, numTxAntennas, numExtraLTFSymbols, &coding[0], precoding, cfg);
}

void b_TxParameters::makeEHTSUConfig1632(ZuvevuriruZedudored* inst, const array<double, 2>& mcs,
                                         const array<double, 2>& numSTS, double numTxAntennas, CBWEnum cbw,
                                         GIEnum gi, double numExtraLTFSymbols, bool ehtDUPMode, double ehtLTFType,
                                         const PrecodingParameters& precoding, ZD::d_wlanEHTMUConfig& cfg)
{
    const double giValue = GIEnum2HEGIValue(gi);
    if (cbw == CBWEnum::CBW160) {
        cfg.d_init(inst, giValue, ehtLTFType, numTxAntennas, numExtraLTFSymbols, ehtDUPMode);
    } else {
        cfg.e_init(inst, giValue, ehtLTFType, numTxAntennas, numExtraLTFSymbols, ehtDUPMode);
    }
    buildEHTSU(mcs, numSTS, numTxAntennas, numExtraLTFSymbols, nullptr, precoding, cfg);
}

void b_TxParameters::makeEHTMUConfig(ZuvevuriruZedudored* inst, const array<double, 2>& mcs,
                                     const array<double, 2>& numSTS, double numTxAntennas, GIEnum gi,
                                     const array<CodingSchemeEnum, 2>& coding, double numExtraLTFSymbols,
                                     const array<double, 2>& allocationIndex, double ehtSIGMCS, bool ehtDUPMode,
                                     double ehtLTFType, ZD::c_wlanEHTMUConfig& cfg)
{
    cfg.init(inst, allocationIndex, GIEnum2HEGIValue(gi), ehtLTFType, numTxAntennas, numExtraLTFSymbols, ehtDUPMode,
             ehtSIGMCS);
    fillUsers("EHT MU", cfg.User, mcs, numSTS, coding, kHighestEHTMCS);
    for (int i = 0; i < cfg.RU.numel(); ++i) cfg.RU[i].b_set_SpatialMapping();
}
