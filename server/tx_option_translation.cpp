#include "server/tx_option_translation.h"

#include <boost/algorithm/string/predicate.hpp>
#include <fmt/format.h>
#include <stdexcept>
#include <string>

#include "nic/abstract_nic.h"
#include "platform/vornique/global_preference.h"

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
};
constexpr uint8_t kDefaultLTFType = 4;

const FormatEntry& formatEntryOf(const std::string& text) {
    for (const auto& entry : kFormats)
        if (boost::algorithm::iequals(text, entry.text)) return entry;
    throw std::invalid_argument(fmt::format("[Tessarine]: invalid packet format value: {}.\n", text));
}

template <typename T>
void setFirst(std::vector<T>& list, T value) {
    if (list.empty())
        list.push_back(value);
    else
        list.front() = value;
}

uint8_t low8(unsigned value) { return static_cast<uint8_t>(value & 0xFFU); }

}  // namespace

void applyTxOptions(ZuvevuriruFrameTxParameters& parameters, const po::variables_map& values) {
    if (parameters.preset == FrontEndModePreset::DEFAULT) {
        if (values.count("format")) {
            const auto& entry = formatEntryOf(values["format"].as<std::string>());
            parameters.frameFormat = entry.format;
            parameters.guardInterval = entry.guardInterval;
            if (entry.setsHELTFType) parameters.heSetting = kDefaultLTFType;
            if (entry.setsEHTLTFType) parameters.ehtSetting = kDefaultLTFType;
        }
        if (values.count("cbw"))
            parameters.cbw = static_cast<ChannelBandwidthEnum>(static_cast<uint16_t>(values["cbw"].as<unsigned>()));
        if (values.count("coding")) {
            const auto& coding = values["coding"].as<std::string>();
            if (boost::algorithm::iequals(coding, "LDPC"))
                setFirst(parameters.coding, ChannelCodingEnum::LDPC);
            else if (boost::algorithm::iequals(coding, "BCC"))
                setFirst(parameters.coding, ChannelCodingEnum::BCC);
        }
    }
    if (values.count("gi"))
        parameters.guardInterval = static_cast<GuardIntervalEnum>(static_cast<uint16_t>(values["gi"].as<unsigned>()));
    if (values.count("mcs")) setFirst(parameters.mcs, low8(values["mcs"].as<unsigned>()));
    if (values.count("sts")) setFirst(parameters.numSTS, low8(values["sts"].as<unsigned>()));
    if (values.count("ess")) parameters.numExtraSounding = low8(values["ess"].as<unsigned>());
    if (values.count("extended-range")) parameters.txHEExtendedRange = true;
    if (values.count("high-doppler")) {
        parameters.heHighDoppler = true;
        parameters.heMidamblePeriodicity = low8(values["high-doppler"].as<unsigned>());
    }
    parameters.preferAMPDU = values.count("prefer-ampdu") != 0;
    if (values.count("precoding-for-prehe")) parameters.precodingForPreHE = values["precoding-for-prehe"].as<bool>();
    if (values.count("precoding-distance")) {
        if (!parameters.precoding) parameters.precoding.emplace();
        parameters.precoding->distance = values["precoding-distance"].as<double>();
    }

    const auto main = GlobalPreference::getInstance("main");
    if (main->getBoolOptional("bb_tx_use_fixed_power_scale").value_or(false))
        parameters.txPowerScale = GlobalPreference::getInstance("main")->getDouble("bb_tx_fixed_power_scale");
}

ZuvevuriruFrameTxParameters updateUserSpecifiedTxParameters(const std::shared_ptr<AbstractNIC>& nic,
                                                            const po::variables_map& values) {
    auto& parameters = nic->getUserSpecifiedTxParameters();
    applyTxOptions(parameters, values);
    return parameters;
}
