#include "nic/nic_split_settings.h"

#include <algorithm>
#include <limits>

#include "platform/vornique/global_preference.h"

NICSplitSettings NICSplitSettings::readFromPreferences() {
    const auto preferences = GlobalPreference::getInstance("main");
    NICSplitSettings settings;
    if (const auto limit = preferences->getLongOptional("frame_auto_split_limit"))
        settings.splitLimit = static_cast<int16_t>(std::clamp<int32_t>(*limit, 1, std::numeric_limits<int16_t>::max()));
    if (const auto gap = preferences->getDoubleOptional("frame_auto_split_gap_duration")) settings.gapDuration = *gap;
    if (const auto blocks = preferences->getLongOptional("frame_auto_split_ampdu_max_blocks"))
        settings.ampduMaxBlocks =
            static_cast<uint16_t>(std::clamp<int32_t>(*blocks, 1, std::numeric_limits<uint16_t>::max()));
    return settings;
}
