#include "frame/front_end_mode_preset.h"

#include "frame/preset_ordering.h"

#include <iomanip>
#include <mutex>
#include <sstream>
#include <tuple>

namespace {

// Front-end sampling rate in MHz for a channel bandwidth.
int samplingRateFor(int bandwidth) {
    switch (bandwidth) {
        case 20: return 20;
        case 40: return 40;
        case 80: return 100;
        case 160: return 200;
        default: return 400;
    }
}

}  // namespace

FrontEndModePreset::FrontEndModePreset(std::string name, PacketFormatEnum format, ChannelCodingEnum coding,
                                       const std::optional<double>& txCBW,
                                       const std::optional<double>& txSamplingRate,
                                       const std::optional<double>& rxCBW,
                                       const std::optional<double>& rxSamplingRate, std::string description)
    : presetName(std::move(name)),
      format(format),
      coding(coding),
      txCBW(txCBW),
      txSamplingRate(txSamplingRate),
      rxCBW(rxCBW),
      rxSamplingRate(rxSamplingRate),
      description(std::move(description)) {
    if (txCBW && txSamplingRate)
        txResampleRatio = *txSamplingRate / *txCBW;
    if (rxCBW && rxSamplingRate)
        rxResampleRatio = *rxCBW / *rxSamplingRate;
}

std::shared_ptr<FrontEndModePreset> FrontEndModePreset::make(Side side, int bandwidth, Format fmt, bool ldpcSuffix) {
    struct FormatInfo {
        const char* nameSuffix;
        const char* option;
        PacketFormatEnum value;
    };
    static constexpr FormatInfo kFormats[] = {
        {"NONHT", "nonht", PacketFormatEnum::PacketFormat_NonHT},
        {"HT", "ht", PacketFormatEnum::PacketFormat_HT},
        {"VHT", "vht", PacketFormatEnum::PacketFormat_VHT},
        {"HESU", "hesu", PacketFormatEnum::PacketFormat_HESU},
        {"EHTSU", "ehtsu", PacketFormatEnum::PacketFormat_EHTSU},
        {"", "", PacketFormatEnum::PacketFormat_Unknown},
    };
    const FormatInfo& info = kFormats[static_cast<int>(fmt)];
    const int rate = samplingRateFor(bandwidth);
    const bool wide = bandwidth >= 40;
    const bool ldpc = ldpcSuffix || ((fmt == Format::HESU || fmt == Format::EHTSU) && wide);
    const auto coding = ldpc ? ChannelCodingEnum::LDPC : ChannelCodingEnum::BCC;
    const char* txRatioText = rate == bandwidth ? "1.0" : "1.25";
    const char* rxRatioText = rate == bandwidth ? "1.0" : "0.8";
    const std::string bw = std::to_string(bandwidth);
    const std::string rateOption = "--rate " + std::to_string(rate) + "e6";

    std::string name = (side == Side::TX ? "TX_CBW_" : side == Side::RX ? "RX_CBW_" : "TR_CBW_") + bw;
    std::string options;
    if (side != Side::RX) {
        name += std::string("_") + info.nameSuffix + (ldpcSuffix ? "_LDPC" : "");
        options = std::string("--format ") + info.option + " --coding " + (ldpc ? "ldpc" : "bcc") + " " + rateOption +
                  " --tx-resample-ratio " + txRatioText + " --cbw " + bw;
    } else {
        options = rateOption;
    }
    if (side != Side::TX)
        options += std::string(" --rx-resample-ratio ") + rxRatioText + " --rx-cbw " + bw;

    const std::optional<double> cbw = bandwidth, sampling = rate, none;
    const bool tx = side != Side::RX, rx = side != Side::TX;
    return std::shared_ptr<FrontEndModePreset>(new FrontEndModePreset(
        std::move(name), info.value, coding, tx ? cbw : none, tx ? sampling : none, rx ? cbw : none,
        rx ? sampling : none, "Equivalent to \"" + options + "\""));
}

std::shared_ptr<FrontEndModePreset> FrontEndModePreset::makeDefault() {
    const std::optional<double> twenty = 20.0;
    return std::shared_ptr<FrontEndModePreset>(new FrontEndModePreset("DEFAULT", PacketFormatEnum::PacketFormat_HT,
                                                                      ChannelCodingEnum::BCC, twenty, twenty, twenty,
                                                                      twenty, "Equivalent to TR_CBW_20_HT"));
}

using P = FrontEndModePreset;
// clang-format off
const std::shared_ptr<P> P::TX_CBW_320_EHTSU = make(Side::TX, 320, Format::EHTSU);
const std::shared_ptr<P> P::TX_CBW_160_EHTSU = make(Side::TX, 160, Format::EHTSU);
const std::shared_ptr<P> P::TX_CBW_160_HESU = make(Side::TX, 160, Format::HESU);
const std::shared_ptr<P> P::TX_CBW_160_VHT = make(Side::TX, 160, Format::VHT);
const std::shared_ptr<P> P::TX_CBW_160_VHT_LDPC = make(Side::TX, 160, Format::VHT, true);
const std::shared_ptr<P> P::TX_CBW_80_EHTSU = make(Side::TX, 80, Format::EHTSU);
const std::shared_ptr<P> P::TX_CBW_80_HESU = make(Side::TX, 80, Format::HESU);
const std::shared_ptr<P> P::TX_CBW_80_VHT = make(Side::TX, 80, Format::VHT);
const std::shared_ptr<P> P::TX_CBW_80_VHT_LDPC = make(Side::TX, 80, Format::VHT, true);
const std::shared_ptr<P> P::TX_CBW_40_EHTSU = make(Side::TX, 40, Format::EHTSU);
const std::shared_ptr<P> P::TX_CBW_40_HESU = make(Side::TX, 40, Format::HESU);
const std::shared_ptr<P> P::TX_CBW_40_VHT = make(Side::TX, 40, Format::VHT);
const std::shared_ptr<P> P::TX_CBW_40_VHT_LDPC = make(Side::TX, 40, Format::VHT, true);
const std::shared_ptr<P> P::TX_CBW_40_HT = make(Side::TX, 40, Format::HT);
const std::shared_ptr<P> P::TX_CBW_40_HT_LDPC = make(Side::TX, 40, Format::HT, true);
const std::shared_ptr<P> P::TX_CBW_20_EHTSU = make(Side::TX, 20, Format::EHTSU);
const std::shared_ptr<P> P::TX_CBW_20_EHTSU_LDPC = make(Side::TX, 20, Format::EHTSU, true);
const std::shared_ptr<P> P::TX_CBW_20_HESU = make(Side::TX, 20, Format::HESU);
const std::shared_ptr<P> P::TX_CBW_20_HESU_LDPC = make(Side::TX, 20, Format::HESU, true);
const std::shared_ptr<P> P::TX_CBW_20_VHT = make(Side::TX, 20, Format::VHT);
const std::shared_ptr<P> P::TX_CBW_20_VHT_LDPC = make(Side::TX, 20, Format::VHT, true);
const std::shared_ptr<P> P::TX_CBW_20_HT = make(Side::TX, 20, Format::HT);
const std::shared_ptr<P> P::TX_CBW_20_HT_LDPC = make(Side::TX, 20, Format::HT, true);
const std::shared_ptr<P> P::TX_CBW_20_NonHT = make(Side::TX, 20, Format::NonHT);
const std::shared_ptr<P> P::RX_CBW_320 = make(Side::RX, 320);
const std::shared_ptr<P> P::RX_CBW_160 = make(Side::RX, 160);
const std::shared_ptr<P> P::RX_CBW_80 = make(Side::RX, 80);
const std::shared_ptr<P> P::RX_CBW_40 = make(Side::RX, 40);
const std::shared_ptr<P> P::RX_CBW_20 = make(Side::RX, 20);
const std::shared_ptr<P> P::TR_CBW_320_EHTSU = make(Side::TR, 320, Format::EHTSU);
const std::shared_ptr<P> P::TR_CBW_160_EHTSU = make(Side::TR, 160, Format::EHTSU);
const std::shared_ptr<P> P::TR_CBW_160_HESU = make(Side::TR, 160, Format::HESU);
const std::shared_ptr<P> P::TR_CBW_160_VHT = make(Side::TR, 160, Format::VHT);
const std::shared_ptr<P> P::TR_CBW_160_VHT_LDPC = make(Side::TR, 160, Format::VHT, true);
const std::shared_ptr<P> P::TR_CBW_80_EHTSU = make(Side::TR, 80, Format::EHTSU);
const std::shared_ptr<P> P::TR_CBW_80_HESU = make(Side::TR, 80, Format::HESU);
const std::shared_ptr<P> P::TR_CBW_80_VHT = make(Side::TR, 80, Format::VHT);
const std::shared_ptr<P> P::TR_CBW_80_VHT_LDPC = make(Side::TR, 80, Format::VHT, true);
const std::shared_ptr<P> P::TR_CBW_40_EHTSU = make(Side::TR, 40, Format::EHTSU);
const std::shared_ptr<P> P::TR_CBW_40_HESU = make(Side::TR, 40, Format::HESU);
const std::shared_ptr<P> P::TR_CBW_40_VHT = make(Side::TR, 40, Format::VHT);
const std::shared_ptr<P> P::TR_CBW_40_VHT_LDPC = make(Side::TR, 40, Format::VHT, true);
const std::shared_ptr<P> P::TR_CBW_40_HT = make(Side::TR, 40, Format::HT);
const std::shared_ptr<P> P::TR_CBW_40_HT_LDPC = make(Side::TR, 40, Format::HT, true);
const std::shared_ptr<P> P::TR_CBW_20_EHTSU = make(Side::TR, 20, Format::EHTSU);
const std::shared_ptr<P> P::TR_CBW_20_EHTSU_LDPC = make(Side::TR, 20, Format::EHTSU, true);
const std::shared_ptr<P> P::TR_CBW_20_HESU = make(Side::TR, 20, Format::HESU);
const std::shared_ptr<P> P::TR_CBW_20_HESU_LDPC = make(Side::TR, 20, Format::HESU, true);
const std::shared_ptr<P> P::TR_CBW_20_VHT = make(Side::TR, 20, Format::VHT);
const std::shared_ptr<P> P::TR_CBW_20_VHT_LDPC = make(Side::TR, 20, Format::VHT, true);
const std::shared_ptr<P> P::TR_CBW_20_HT = make(Side::TR, 20, Format::HT);
const std::shared_ptr<P> P::TR_CBW_20_HT_LDPC = make(Side::TR, 20, Format::HT, true);
const std::shared_ptr<P> P::TR_CBW_20_NonHT = make(Side::TR, 20, Format::NonHT);
const std::shared_ptr<P> P::DEFAULT = makeDefault();
// clang-format on

const std::vector<std::shared_ptr<FrontEndModePreset>>& FrontEndModePreset::getPresetList() {
    static const std::vector<std::shared_ptr<FrontEndModePreset>> list = {
        TX_CBW_320_EHTSU, TX_CBW_160_EHTSU, TX_CBW_160_HESU, TX_CBW_160_VHT, TX_CBW_160_VHT_LDPC,
        TX_CBW_80_EHTSU, TX_CBW_80_HESU, TX_CBW_80_VHT, TX_CBW_80_VHT_LDPC, TX_CBW_40_EHTSU, TX_CBW_40_HESU,
        TX_CBW_40_VHT, TX_CBW_40_VHT_LDPC, TX_CBW_40_HT, TX_CBW_40_HT_LDPC, TX_CBW_20_EHTSU, TX_CBW_20_EHTSU_LDPC,
        TX_CBW_20_HESU, TX_CBW_20_HESU_LDPC, TX_CBW_20_VHT, TX_CBW_20_VHT_LDPC, TX_CBW_20_HT, TX_CBW_20_HT_LDPC,
        TX_CBW_20_NonHT, RX_CBW_320, RX_CBW_160, RX_CBW_80, RX_CBW_40, RX_CBW_20, TR_CBW_320_EHTSU,
        TR_CBW_160_EHTSU, TR_CBW_160_HESU, TR_CBW_160_VHT, TR_CBW_160_VHT_LDPC, TR_CBW_80_EHTSU, TR_CBW_80_HESU,
        TR_CBW_80_VHT, TR_CBW_80_VHT_LDPC, TR_CBW_40_EHTSU, TR_CBW_40_HESU, TR_CBW_40_VHT, TR_CBW_40_VHT_LDPC,
        TR_CBW_40_HT, TR_CBW_40_HT_LDPC, TR_CBW_20_EHTSU, TR_CBW_20_EHTSU_LDPC, TR_CBW_20_HESU,
        TR_CBW_20_HESU_LDPC, TR_CBW_20_VHT, TR_CBW_20_VHT_LDPC, TR_CBW_20_HT, TR_CBW_20_HT_LDPC, TR_CBW_20_NonHT,
        DEFAULT,
    };
    return list;
}

const std::map<std::string, std::shared_ptr<FrontEndModePreset>>& FrontEndModePreset::getPresetMap() {
    static std::map<std::string, std::shared_ptr<FrontEndModePreset>> map;
    static std::once_flag filled;
    std::call_once(filled, [] {
        for (const auto& preset : getPresetList())
            map.emplace(preset->presetName, preset);
    });
    return map;
}

std::string FrontEndModePreset::unknownPresetRefusal(const std::string& name) {
    std::string names;
    for (const auto& [accepted, preset] : getPresetMap()) names += (names.empty() ? "" : ", ") + accepted;
    return "invalid frontend mode preset name: " + name + "; accepted: " + names + " (--list-presets describes them)";
}

std::string FrontEndModePreset::printHelpContentForFrontEndModePreset() {
    std::ostringstream os;
    const std::string rule(85, '-');
    os << "\n\nZuvevuriru supports the following COTS NIC/SDR frontend mode presets:\n" << rule << "\n";
    for (const auto& preset : getPresetList()) {
        os << std::setw(20) << std::right << preset->presetName << ": " << preset->description;
        // The transmitter holds no 320 MHz EHT-LTF but the 1x one, which EHT-SIG cannot announce.
        if (preset->txCBW == 320.0) os << " (Tx refused: no 320 MHz EHT PPDU is built)";
        os << "\n";
    }
    os << rule << "\n\n";
    return os.str();
}

bool FrontEndModePreset::operator==(const FrontEndModePreset& other) const {
    return std::tie(presetName, format, coding, txCBW, txSamplingRate, rxCBW, rxSamplingRate) ==
           std::tie(other.presetName, other.format, other.coding, other.txCBW, other.txSamplingRate, other.rxCBW,
                    other.rxSamplingRate);
}

bool FrontEndModePreset::operator<(const FrontEndModePreset& other) const {
    using preset_ordering::compare;
    return preset_ordering::lexicographicLess(
        presetName <=> other.presetName, static_cast<int>(format) <=> static_cast<int>(other.format),
        static_cast<unsigned>(coding) <=> static_cast<unsigned>(other.coding), compare(txCBW, other.txCBW),
        compare(txSamplingRate, other.txSamplingRate), compare(rxCBW, other.rxCBW),
        compare(rxSamplingRate, other.rxSamplingRate));
}

std::ostream& operator<<(std::ostream& os, const FrontEndModePreset& preset) {
    return os << "presetName: " << preset.presetName << " description: " << preset.description;
}
