#pragma once
// Named pairings of a channel bandwidth with a front-end sampling rate (both in MHz), for
// transmit, receive or both. A closed set of shared, immutable objects.

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class SDRResamplingPreset {
public:
    std::string presetName;
    std::string description;
    std::optional<double> txCBW;
    std::optional<double> txSamplingRate;
    std::optional<double> txResampleRatio;  // txSamplingRate / txCBW
    std::optional<double> rxCBW;
    std::optional<double> rxSamplingRate;
    std::optional<double> rxResampleRatio;  // rxCBW / rxSamplingRate

    static const std::shared_ptr<SDRResamplingPreset> Preset_TX_20_20, Preset_TX_20_25, Preset_TX_20_40,
        Preset_TX_20_50, Preset_TX_20_100, Preset_TX_20_200, Preset_TX_40_40, Preset_TX_40_50, Preset_TX_40_100,
        Preset_TX_40_200, Preset_TX_80_100, Preset_TX_80_200, Preset_TX_160_200;
    static const std::shared_ptr<SDRResamplingPreset> Preset_RX_20_20, Preset_RX_20_25, Preset_RX_20_40,
        Preset_RX_20_50, Preset_RX_20_100, Preset_RX_20_200, Preset_RX_40_40, Preset_RX_40_50, Preset_RX_40_100,
        Preset_RX_40_200, Preset_RX_80_100, Preset_RX_80_200, Preset_RX_160_200;
    static const std::shared_ptr<SDRResamplingPreset> Preset_TR_20_20, Preset_TR_20_25, Preset_TR_20_40,
        Preset_TR_20_50, Preset_TR_20_100, Preset_TR_20_200, Preset_TR_40_40, Preset_TR_40_50, Preset_TR_40_100,
        Preset_TR_40_200, Preset_TR_80_100, Preset_TR_80_200, Preset_TR_160_200;

    // All 39 presets: the TX block, the RX block, then the TR block.
    static const std::vector<std::shared_ptr<SDRResamplingPreset>>& getPresetList();
    // The presets by name (case-sensitive).
    static const std::map<std::string, std::shared_ptr<SDRResamplingPreset>>& getPresetMap();
    // The listing printed for the option list-resampling-presets.
    static std::string printHelpContentForSDRResamplingPreset();

    // Equality compares the name and the four bandwidths and rates; ordering only the four values.
    bool operator==(const SDRResamplingPreset& other) const;
    bool operator<(const SDRResamplingPreset& other) const;

private:
    enum class Side { TX, RX, TR };

    SDRResamplingPreset(std::string name, const std::optional<double>& txCBW,
                        const std::optional<double>& txSamplingRate, const std::optional<double>& rxCBW,
                        const std::optional<double>& rxSamplingRate, std::string description);

    // The preset <side>_<cbw>_<rate>; the ratio texts are those its description shows.
    static std::shared_ptr<SDRResamplingPreset> make(Side side, int cbw, int rate, const char* txRatioText,
                                                     const char* rxRatioText);
};

// "presetName: <name> txCBW: <v> txSamplingRate: <v> rxCBW: <v> rxSamplingRate: <v>", each value
// as "%f" or "null".
std::ostream& operator<<(std::ostream& os, const SDRResamplingPreset& preset);
