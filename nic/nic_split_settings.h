#pragma once

#include <cstdint>

// How the NIC splits long frames, read from the preference store "main":
// frame_auto_split_limit (bytes, 1350), frame_auto_split_gap_duration (seconds
// between the fragments of a batched split, 0.002) and
// frame_auto_split_ampdu_max_blocks (fragments per A-MPDU, 3). Values outside
// what the split accepts are clamped into range.
struct NICSplitSettings {
    int16_t splitLimit = 1350;
    double gapDuration = 0.002;
    uint16_t ampduMaxBlocks = 3;

    static NICSplitSettings readFromPreferences();
};
