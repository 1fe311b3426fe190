#pragma once
// Named front-end mode presets: packet format, coding, and transmit and/or receive bandwidth and
// sampling rate (both in MHz). A closed set of shared, immutable objects, recognised by identity.

#include "frame/frame_enums.h"

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class FrontEndModePreset {
public:
    std::string presetName;
    PacketFormatEnum format;
    ChannelCodingEnum coding;
    std::optional<double> txCBW;
    std::optional<double> txSamplingRate;
    std::optional<double> rxCBW;
    std::optional<double> rxSamplingRate;
    std::string description;
    std::optional<double> txResampleRatio;  // txSamplingRate / txCBW
    std::optional<double> rxResampleRatio;  // rxCBW / rxSamplingRate

    static const std::shared_ptr<FrontEndModePreset> TX_CBW_320_EHTSU, TX_CBW_160_EHTSU, TX_CBW_160_HESU,
        TX_CBW_160_VHT, TX_CBW_160_VHT_LDPC, TX_CBW_80_EHTSU, TX_CBW_80_HESU, TX_CBW_80_VHT, TX_CBW_80_VHT_LDPC,
        TX_CBW_40_EHTSU, TX_CBW_40_HESU, TX_CBW_40_VHT, TX_CBW_40_VHT_LDPC, TX_CBW_40_HT, TX_CBW_40_HT_LDPC,
        TX_CBW_20_EHTSU, TX_CBW_20_EHTSU_LDPC, TX_CBW_20_HESU, TX_CBW_20_HESU_LDPC, TX_CBW_20_VHT,
        TX_CBW_20_VHT_LDPC, TX_CBW_20_HT, TX_CBW_20_HT_LDPC, TX_CBW_20_NonHT;
    static const std::shared_ptr<FrontEndModePreset> RX_CBW_320, RX_CBW_160, RX_CBW_80, RX_CBW_40, RX_CBW_20;
    static const std::shared_ptr<FrontEndModePreset> TR_CBW_320_EHTSU, TR_CBW_160_EHTSU, TR_CBW_160_HESU,
        TR_CBW_160_VHT, TR_CBW_160_VHT_LDPC, TR_CBW_80_EHTSU, TR_CBW_80_HESU, TR_CBW_80_VHT, TR_CBW_80_VHT_LDPC,
        TR_CBW_40_EHTSU, TR_CBW_40_HESU, TR_CBW_40_VHT, TR_CBW_40_VHT_LDPC, TR_CBW_40_HT, TR_CBW_40_HT_LDPC,
        TR_CBW_20_EHTSU, TR_CBW_20_EHTSU_LDPC, TR_CBW_20_HESU, TR_CBW_20_HESU_LDPC, TR_CBW_20_VHT,
        TR_CBW_20_VHT_LDPC, TR_CBW_20_HT, TR_CBW_20_HT_LDPC, TR_CBW_20_NonHT;
    static const std::shared_ptr<FrontEndModePreset> DEFAULT;

    // All 54 presets: the TX block, the RX block, the TR block, then DEFAULT.
    static const std::vector<std::shared_ptr<FrontEndModePreset>>& getPresetList();
    // The presets by name (case-sensitive).
    static const std::map<std::string, std::shared_ptr<FrontEndModePreset>>& getPresetMap();
    // The listing printed for the option list-presets.
    static std::string printHelpContentForFrontEndModePreset();
    // The one-line refusal of a preset name that is not in the map, listing every accepted name.
    static std::string unknownPresetRefusal(const std::string& name);

    // Name, format, coding and the four bandwidths and rates; description and ratios take no part.
    bool operator==(const FrontEndModePreset& other) const;
    bool operator<(const FrontEndModePreset& other) const;

private:
    enum class Side { TX, RX, TR };
    enum class Format { NonHT, HT, VHT, HESU, EHTSU, None };

    FrontEndModePreset(std::string name, PacketFormatEnum format, ChannelCodingEnum coding,
                       const std::optional<double>& txCBW, const std::optional<double>& txSamplingRate,
                       const std::optional<double>& rxCBW, const std::optional<double>& rxSamplingRate,
                       std::string description);

    // The preset TX/TR_CBW_<bw>_<format>[_LDPC] or RX_CBW_<bw>, its values derived from its name.
    static std::shared_ptr<FrontEndModePreset> make(Side side, int bandwidth, Format format = Format::None,
                                                    bool ldpcSuffix = false);
    static std::shared_ptr<FrontEndModePreset> makeDefault();
};

// "presetName: <name> description: <description>"
std::ostream& operator<<(std::ostream& os, const FrontEndModePreset& preset);
