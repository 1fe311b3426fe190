// Subcarrier numbers of the tones of a CSI report: every occupied tone, the
// data tones alone and the positions of the pilots, per PPDU format and
// channel bandwidth, plus the 30 tone groups an Intel 5300 NIC reports.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/frame_enums.h"

class CSISubcarrierIndex {
public:
    CSISubcarrierIndex() = delete;

    // Ascending subcarrier numbers of every occupied tone.
    static const std::vector<int16_t>& getAllSubcarrierIndices(PacketFormatEnum format, ChannelBandwidthEnum cbw);
    // The full list without the pilot subcarriers.
    static const std::vector<int16_t>& getDataSubcarrierIndices(PacketFormatEnum format, ChannelBandwidthEnum cbw);
    // Zero-based positions of the pilot subcarriers within the full list.
    static const std::vector<int16_t>& getPilotSubcarrierIndices(PacketFormatEnum format, ChannelBandwidthEnum cbw);
    // The 30 reported tone groups at 20 or 40 MHz.
    static const std::vector<int16_t>& getIWL5300Subcarriers(ChannelBandwidthEnum cbw);

private:
    struct ToneSet {
        std::vector<int16_t> indices;
        std::vector<int16_t> dataIndices;
        std::vector<int16_t> pilotIndices;
    };
    enum class AccessorKind { All, Data, Pilot };

    static const ToneSet& selectToneSet(PacketFormatEnum format, ChannelBandwidthEnum cbw, AccessorKind kind);
};
