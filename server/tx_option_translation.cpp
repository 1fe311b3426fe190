#include "server/tx_option_translation.h"

#include <algorithm>
#include <boost/algorithm/string/predicate.hpp>
#include <fmt/format.h>
#include <string>
#include <vector>

#include "nic/abstract_nic.h"
#include "platform/vornique/global_preference.h"
#include "platform/vornique/logging_service.h"
#include "server/command_execution_service.h"

namespace po = boost::program_options;

namespace {

struct FormatEntry {
    const char* text;
    PacketFormatEnum format;
    GuardIntervalEnum guardInterval;
    bool setsHELTFType;
    bool setsEHTLTFType;
};

constexpr FormatEntry kFormats[] = {
    {"nonHT", PacketFormatEnum::PacketFormat_NonHT, GuardIntervalEnum::GI_800, false, false},
    {"HT", PacketFormatEnum::PacketFormat_HT, GuardIntervalEnum::GI_800, false, false},
    {"VHT", PacketFormatEnum::PacketFormat_VHT, GuardIntervalEnum::GI_800, false, false},
    {"HESU", PacketFormatEnum::PacketFormat_HESU, GuardIntervalEnum::GI_3200, true, false},
    {"HEMU", PacketFormatEnum::PacketFormat_HEMU, GuardIntervalEnum::GI_3200, true, false},
    {"EHTSU", PacketFormatEnum::PacketFormat_EHTSU, GuardIntervalEnum::GI_3200, false, true},
    {"EHTMU", PacketFormatEnum::PacketFormat_EHTMU, GuardIntervalEnum::GI_3200, false, true},
};
constexpr uint8_t kDefaultLTFType = 4;
constexpr const char* kSendableFormats = "nonHT, HT, VHT, HESU, EHTSU";

bool isMultiUser(PacketFormatEnum format) {
    return format == PacketFormatEnum::PacketFormat_HEMU || format == PacketFormatEnum::PacketFormat_EHTMU;
}
bool isHE(PacketFormatEnum format) {
    return format == PacketFormatEnum::PacketFormat_HESU || format == PacketFormatEnum::PacketFormat_HEMU;
}
bool isEHT(PacketFormatEnum format) {
    return format == PacketFormatEnum::PacketFormat_EHTSU || format == PacketFormatEnum::PacketFormat_EHTMU;
}

const FormatEntry& formatEntryOf(const std::string& text) {
    for (const auto& entry : kFormats)
        if (boost::algorithm::iequals(text, entry.text)) {
            if (isMultiUser(entry.format))
                throw OperatorInputError(fmt::format(
                    "--format {} is refused: a multi-user PPDU needs an RU allocation, which a NIC's Tx parameters do "
                    "not carry (multi-user PPDUs reach a receiver only from a signal file, --rx-from-file); accepted "
                    "formats: {}",
                    text, kSendableFormats));
            return entry;
        }
    throw OperatorInputError(
        fmt::format("invalid packet format value: {}; accepted (in any case): {}", text, kSendableFormats));
}

template <typename T>
void setFirst(std::vector<T>& list, T value) {
    if (list.empty())
        list.push_back(value);
    else
        list.front() = value;
}

unsigned megahertz(ChannelBandwidthEnum cbw) { return static_cast<unsigned>(cbw); }

// The tones of the one RU that a single-user PPDU of this bandwidth fills.
unsigned fullBandTones(ChannelBandwidthEnum cbw) {
    switch (cbw) {
    case ChannelBandwidthEnum::CBW_20: return 242;
    case ChannelBandwidthEnum::CBW_40: return 484;
    case ChannelBandwidthEnum::CBW_80: return 996;
    case ChannelBandwidthEnum::CBW_160: return 2 * 996;
    case ChannelBandwidthEnum::CBW_320: return 4 * 996;
    }
    return 0;
}

// HE and EHT code RUs wider than 242 tones, and their MCS above 9, with LDPC only.
bool forbidsBCC(PacketFormatEnum format, ChannelBandwidthEnum cbw, unsigned mcs) {
    return (isHE(format) || isEHT(format)) && (fullBandTones(cbw) > 242 || mcs > 9);
}

std::string bccRefusal(const std::string& format, ChannelBandwidthEnum cbw, unsigned mcs) {
    const auto tones = fullBandTones(cbw);
    const auto reason = tones > 242 ? fmt::format("BCC codes RUs of at most 242 tones and {} MHz is an RU of {} tones",
                                                  megahertz(cbw), tones)
                                    : fmt::format("BCC codes MCS 0 to 9 only, and MCS {} is LDPC-coded", mcs);
    return fmt::format("--coding BCC is refused for {} at {} MHz with MCS {}: {}; use --coding LDPC (the default there)",
                       format, megahertz(cbw), mcs, reason);
}

struct FormatLimits {
    PacketFormatEnum format;
    const char* name;
    unsigned highestMCS;
    std::vector<unsigned> bandwidths;
    std::vector<unsigned> guardIntervals;
};

const FormatLimits& limitsOf(PacketFormatEnum format) {
    static const std::vector<FormatLimits> limits{
        {PacketFormatEnum::PacketFormat_NonHT, "nonHT", 7, {20}, {800}},
        {PacketFormatEnum::PacketFormat_HT, "HT", 7, {20, 40}, {400, 800}},
        {PacketFormatEnum::PacketFormat_VHT, "VHT", 9, {20, 40, 80, 160}, {400, 800}},
        {PacketFormatEnum::PacketFormat_HESU, "HESU", 11, {20, 40, 80, 160}, {800, 3200}},
        {PacketFormatEnum::PacketFormat_EHTSU, "EHTSU", 15, {20, 40, 80, 160}, {800, 3200}},
    };
    for (const auto& entry : limits)
        if (entry.format == format) return entry;
    throw OperatorInputError(fmt::format("the Tx parameters hold a format that a NIC cannot send; accepted formats: {}",
                                         kSendableFormats));
}

bool listed(const std::vector<unsigned>& list, unsigned value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A VHT MCS whose data bits per OFDM symbol are no whole number at this bandwidth and stream count
// is not defined by the standard.
bool isUndefinedVHTRate(unsigned mcs, ChannelBandwidthEnum cbw, unsigned streams) {
    switch (cbw) {
    case ChannelBandwidthEnum::CBW_20: return mcs == 9 && streams != 3 && streams != 6;
    case ChannelBandwidthEnum::CBW_80: return mcs == 6 && (streams == 3 || streams == 7);
    case ChannelBandwidthEnum::CBW_160: return mcs == 9 && streams == 3;
    default: return false;
    }
}

// The combinations of format, bandwidth, MCS, guard interval and HE modes that the transmitter
// cannot send are refused with the reason and what is accepted; the HE modes when the sentence
// gives them.
void checkCombination(const ZuvevuriruFrameTxParameters& p, const po::variables_map& values) {
    const auto& limits = limitsOf(p.frameFormat);
    const auto cbw = megahertz(p.cbw);
    const unsigned mcs = p.mcs.front();
    const unsigned streams = p.numSTS.front();
    const auto gi = static_cast<unsigned>(p.guardInterval);
    // A preset's bandwidth stands (a receiver's preset may be wider than any PPDU the transmitter builds).
    if (p.preset == FrontEndModePreset::DEFAULT && !listed(limits.bandwidths, cbw))
        throw OperatorInputError(fmt::format("a bandwidth of {} MHz is refused for {}; accepted (--cbw): {}{}", cbw, limits.name,
                                             fmt::join(limits.bandwidths, ", "),
                                             cbw == 320 ? " (the transmitter builds no 320 MHz EHT PPDU: its 2x and "
                                                          "4x EHT-LTF are not held, and EHT-SIG cannot announce the "
                                                          "1x one)"
                                                        : ""));
    if (mcs > limits.highestMCS)
        throw OperatorInputError(
            fmt::format("--mcs {} is refused for {}; accepted: 0 to {}", mcs, limits.name, limits.highestMCS));
    if (!listed(limits.guardIntervals, gi))
        throw OperatorInputError(fmt::format("--gi {} is refused for {}; accepted: {}", gi, limits.name,
                                             fmt::join(limits.guardIntervals, ", ")));
    if (p.frameFormat == PacketFormatEnum::PacketFormat_NonHT && p.coding.front() != ChannelCodingEnum::BCC)
        throw OperatorInputError("--coding LDPC is refused for nonHT, which is BCC-coded only; use --coding BCC");
    if (p.frameFormat == PacketFormatEnum::PacketFormat_VHT && isUndefinedVHTRate(mcs, p.cbw, streams))
        throw OperatorInputError(fmt::format(
            "VHT MCS {} at {} MHz with {} space-time stream{} is not a valid rate: its data bits per OFDM symbol are "
            "no whole number; choose another MCS, bandwidth or --sts",
            mcs, cbw, streams, streams == 1 ? "" : "s"));
    if (values.count("extended-range") && (p.frameFormat != PacketFormatEnum::PacketFormat_HESU || cbw != 20))
        throw OperatorInputError(fmt::format(
            "--extended-range is refused for {} at {} MHz: the HE extended-range SU PPDU is 20 MHz HESU only", limits.name,
            cbw));
    if (values.count("high-doppler") && p.frameFormat != PacketFormatEnum::PacketFormat_HESU)
        throw OperatorInputError(
            fmt::format("--high-doppler is refused for {}: midambles exist in HESU PPDUs only", limits.name));
}

// Under a preset other than the default one, the preset's format, bandwidth and coding stand; the
// options that would change them are said to be ignored, once per sentence.
void warnOfIgnoredOptions(const ZuvevuriruFrameTxParameters& parameters, const po::variables_map& values) {
    std::vector<std::string> ignored;
    for (const char* key : {"format", "cbw", "coding"}) {
        if (!values.count(key) || values[key].defaulted()) continue;
        const auto& value = values[key].value();
        const auto text = value.type() == typeid(unsigned) ? std::to_string(boost::any_cast<unsigned>(value))
                                                           : boost::any_cast<std::string>(value);
        ignored.push_back(fmt::format("--{} {}", key, text));
    }
    if (ignored.empty()) return;
    LoggingService::getInstance()->directPrint(
        ZuvevuriruLoggerAspect::Platform, ZuvevuriruLoggerLevel::Warning,
        "{} ignored: the preset {} fixes the format, bandwidth and coding ({}, {} MHz, {}); leave out --preset to choose them",
        fmt::join(ignored, " "), parameters.preset->presetName, PacketFormat2String(parameters.frameFormat),
        megahertz(parameters.cbw), parameters.coding.front() == ChannelCodingEnum::LDPC ? "LDPC" : "BCC");
}

}  // namespace

void applyTxOptions(ZuvevuriruFrameTxParameters& parameters, const po::variables_map& values) {
    auto p = parameters;
    const auto given = [&values](const char* key) { return values.count(key) && !values[key].defaulted(); };
    if (values.count("mcs")) setFirst(p.mcs, static_cast<uint8_t>(values["mcs"].as<unsigned>()));
    if (p.preset == FrontEndModePreset::DEFAULT) {
        if (values.count("format")) {
            const auto& entry = formatEntryOf(values["format"].as<std::string>());
            p.frameFormat = entry.format;
            p.guardInterval = entry.guardInterval;
            if (entry.setsHELTFType) p.heSetting = kDefaultLTFType;
            if (entry.setsEHTLTFType) p.ehtSetting = kDefaultLTFType;
        }
        if (values.count("cbw")) p.cbw = static_cast<ChannelBandwidthEnum>(values["cbw"].as<unsigned>());
        if (values.count("coding")) {
            const bool bcc = boost::algorithm::iequals(values["coding"].as<std::string>(), "BCC");
            const bool bccForbidden = forbidsBCC(p.frameFormat, p.cbw, p.mcs.front());
            if (given("coding") && bcc && bccForbidden)
                throw OperatorInputError(bccRefusal(limitsOf(p.frameFormat).name, p.cbw, p.mcs.front()));
            setFirst(p.coding, bcc && !bccForbidden ? ChannelCodingEnum::BCC : ChannelCodingEnum::LDPC);
        }
    } else {
        warnOfIgnoredOptions(p, values);
    }
    if (values.count("gi")) p.guardInterval = static_cast<GuardIntervalEnum>(values["gi"].as<unsigned>());
    if (values.count("sts")) setFirst(p.numSTS, static_cast<uint8_t>(values["sts"].as<unsigned>()));
    if (values.count("ess")) p.numExtraSounding = static_cast<uint8_t>(values["ess"].as<unsigned>());
    if (values.count("extended-range")) p.txHEExtendedRange = true;
    if (values.count("high-doppler")) {
        p.heHighDoppler = true;
        p.heMidamblePeriodicity = static_cast<uint8_t>(values["high-doppler"].as<unsigned>());
    }
    p.preferAMPDU = values.count("prefer-ampdu") != 0;
    if (values.count("precoding-for-prehe")) p.precodingForPreHE = values["precoding-for-prehe"].as<bool>();
    if (values.count("precoding-distance")) {
        if (!p.precoding) p.precoding.emplace();
        p.precoding->distance = values["precoding-distance"].as<double>();
    }
    checkCombination(p, values);

    const auto main = GlobalPreference::getInstance("main");
    if (main->getBoolOptional("bb_tx_use_fixed_power_scale").value_or(false))
        p.txPowerScale = GlobalPreference::getInstance("main")->getDouble("bb_tx_fixed_power_scale");
    parameters = std::move(p);
}

ZuvevuriruFrameTxParameters updateUserSpecifiedTxParameters(const std::shared_ptr<AbstractNIC>& nic,
                                                            const po::variables_map& values) {
    auto& parameters = nic->getUserSpecifiedTxParameters();
    applyTxOptions(parameters, values);
    return parameters;
}
