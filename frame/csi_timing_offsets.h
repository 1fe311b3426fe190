// Sample positions of the long training fields in front of which a CSI was
// measured, counted from the start of the PPDU at the channel's sample rate.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/frame_enums.h"

// Non-HT, VHT and HE-SU give one offset, HT one per stream; any other format
// gives none.
std::vector<uint32_t> computeTimingOffsetPreEHT(PacketFormatEnum format, ChannelBandwidthEnum cbw, uint8_t numStreams);
