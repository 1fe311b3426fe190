#include "frame/sdr_resampling_preset.h"

#include "frame/preset_ordering.h"

#include <fmt/format.h>
#include <iomanip>
#include <mutex>
#include <sstream>
#include <tuple>

SDRResamplingPreset::SDRResamplingPreset(std::string name, const std::optional<double>& txCBW,
                                         const std::optional<double>& txSamplingRate,
                                         const std::optional<double>& rxCBW,
                                         const std::optional<double>& rxSamplingRate, std::string description)
    : presetName(std::move(name)),
      description(std::move(description)),
      txCBW(txCBW),
      txSamplingRate(txSamplingRate),
      rxCBW(rxCBW),
      rxSamplingRate(rxSamplingRate) {
    if (txCBW && txSamplingRate)
        txResampleRatio = *txSamplingRate / *txCBW;
    if (rxCBW && rxSamplingRate)
        rxResampleRatio = *rxCBW / *rxSamplingRate;
}

std::shared_ptr<SDRResamplingPreset> SDRResamplingPreset::make(Side side, int cbw, int rate, const char* txRatioText,
                                                               const char* rxRatioText) {
    const char* sideName = side == Side::TX ? "TX" : side == Side::RX ? "RX" : "TR";
    std::string options = fmt::format("--rate {}e6", rate);
    if (side != Side::RX)
        options += std::string(" --tx-resample-ratio ") + txRatioText;
    if (side != Side::TX)
        options += std::string(" --rx-resample-ratio ") + rxRatioText;
    const std::optional<double> bw = cbw, sampling = rate, none;
    const bool tx = side != Side::RX, rx = side != Side::TX;
    return std::shared_ptr<SDRResamplingPreset>(new SDRResamplingPreset(
        fmt::format("{}_{}_{}", sideName, cbw, rate), tx ? bw : none, tx ? sampling : none, rx ? bw : none,
        rx ? sampling : none, "Equivalent to \"" + options + "\""));
}

using R = SDRResamplingPreset;
// clang-format off
#define ZUV_RESAMPLING_PRESETS(SIDE)                                                         \
    const std::shared_ptr<R> R::Preset_##SIDE##_20_20 = make(Side::SIDE, 20, 20, "1.0", "1.0");     \
    const std::shared_ptr<R> R::Preset_##SIDE##_20_25 = make(Side::SIDE, 20, 25, "1.25", "0.8");    \
    const std::shared_ptr<R> R::Preset_##SIDE##_20_40 = make(Side::SIDE, 20, 40, "2.0", "0.5");     \
    const std::shared_ptr<R> R::Preset_##SIDE##_20_50 = make(Side::SIDE, 20, 50, "2.5", "0.4");     \
    const std::shared_ptr<R> R::Preset_##SIDE##_20_100 = make(Side::SIDE, 20, 100, "5", "0.2");     \
    const std::shared_ptr<R> R::Preset_##SIDE##_20_200 = make(Side::SIDE, 20, 200, "10", "0.1");    \
    const std::shared_ptr<R> R::Preset_##SIDE##_40_40 = make(Side::SIDE, 40, 40, "1.0", "1.0");     \
    const std::shared_ptr<R> R::Preset_##SIDE##_40_50 = make(Side::SIDE, 40, 50, "1.25", "0.8");    \
    const std::shared_ptr<R> R::Preset_##SIDE##_40_100 = make(Side::SIDE, 40, 100, "2.5", "0.4");   \
    const std::shared_ptr<R> R::Preset_##SIDE##_40_200 = make(Side::SIDE, 40, 200, "5.0", "0.2");   \
    const std::shared_ptr<R> R::Preset_##SIDE##_80_100 = make(Side::SIDE, 80, 100, "1.25", "0.8");  \
    const std::shared_ptr<R> R::Preset_##SIDE##_80_200 = make(Side::SIDE, 80, 200, "2.5", "0.4");   \
    const std::shared_ptr<R> R::Preset_##SIDE##_160_200 = make(Side::SIDE, 160, 200, "1.25", "0.8");
ZUV_RESAMPLING_PRESETS(TX)
ZUV_RESAMPLING_PRESETS(RX)
ZUV_RESAMPLING_PRESETS(TR)
#undef ZUV_RESAMPLING_PRESETS

#define ZUV_RESAMPLING_PRESET_LIST(SIDE)                                                               \
    Preset_##SIDE##_20_20, Preset_##SIDE##_20_25, Preset_##SIDE##_20_40, Preset_##SIDE##_20_50,        \
    Preset_##SIDE##_20_100, Preset_##SIDE##_20_200, Preset_##SIDE##_40_40, Preset_##SIDE##_40_50,      \
    Preset_##SIDE##_40_100, Preset_##SIDE##_40_200, Preset_##SIDE##_80_100, Preset_##SIDE##_80_200,    \
    Preset_##SIDE##_160_200
// clang-format on

const std::vector<std::shared_ptr<SDRResamplingPreset>>& SDRResamplingPreset::getPresetList() {
    static const std::vector<std::shared_ptr<SDRResamplingPreset>> list = {
        ZUV_RESAMPLING_PRESET_LIST(TX), ZUV_RESAMPLING_PRESET_LIST(RX), ZUV_RESAMPLING_PRESET_LIST(TR)};
    return list;
}
#undef ZUV_RESAMPLING_PRESET_LIST

const std::map<std::string, std::shared_ptr<SDRResamplingPreset>>& SDRResamplingPreset::getPresetMap() {
    static std::map<std::string, std::shared_ptr<SDRResamplingPreset>> map;
    static std::once_flag filled;
    std::call_once(filled, [] {
        for (const auto& preset : getPresetList())
            map.emplace(preset->presetName, preset);
    });
    return map;
}

std::string SDRResamplingPreset::printHelpContentForSDRResamplingPreset() {
    std::ostringstream os;
    const std::string rule(85, '-');
    os << "\n\nZuvevuriru supports the following SDR resampling presets:\n" << rule << "\n";
    for (const auto& preset : getPresetList())
        os << std::setw(12) << std::right << preset->presetName << ": " << preset->description << "\n";
    os << rule << "\n\n";
    return os.str();
}

bool SDRResamplingPreset::operator==(const SDRResamplingPreset& other) const {
    return std::tie(presetName, txCBW, txSamplingRate, rxCBW, rxSamplingRate) ==
           std::tie(other.presetName, other.txCBW, other.txSamplingRate, other.rxCBW, other.rxSamplingRate);
}

bool SDRResamplingPreset::operator<(const SDRResamplingPreset& other) const {
    using preset_ordering::compare;
    return preset_ordering::lexicographicLess(compare(txCBW, other.txCBW),
                                              compare(txSamplingRate, other.txSamplingRate),
                                              compare(rxCBW, other.rxCBW),
                                              compare(rxSamplingRate, other.rxSamplingRate));
}

std::ostream& operator<<(std::ostream& os, const SDRResamplingPreset& preset) {
    auto value = [](const std::optional<double>& v) { return v ? fmt::format("{:f}", *v) : std::string("null"); };
    return os << "presetName: " << preset.presetName << " txCBW: " << value(preset.txCBW)
              << " txSamplingRate: " << value(preset.txSamplingRate) << " rxCBW: " << value(preset.rxCBW)
              << " rxSamplingRate: " << value(preset.rxSamplingRate);
}
