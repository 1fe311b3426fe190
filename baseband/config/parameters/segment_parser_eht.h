// Division of the coded bits of an EHT RU or multiple RU of 1480 tones or
// more among its 80 MHz frequency subblocks, in proportion to their data
// subcarriers.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// Outputs: segment RU sizes; proportional ratios; 1 for each 996-tone segment
// beside a smaller one; the 996-tone segments (1-based); the smaller segment
// (0 when there is none); coded bits per segment per symbol and stream.
// Returns the number of segments (0 for a list of four sizes that fits no
// pattern, which the callers never pass).
double ehtSegmentParserParameters(const coder::array<double, 2>& sizes, double nbpscs, bool dcm,
                                  coder::array<double, 2>& segmentSizes, coder::array<double, 2>& ratios,
                                  coder::array<double, 2>& beside, coder::array<double, 2>& fullSegments,
                                  coder::array<double, 2>& smallerSegment, coder::array<double, 2>& codedBits);

// The six output lists, kept by a caller that parses again and again: once
// grown to four entries, a parse allocates nothing.
struct EhtSegmentParserLists {
    coder::array<double, 2> segmentSizes, ratios, beside, fullSegments, smallerSegment, codedBits;
};

double ehtSegmentParserParameters(const coder::array<double, 2>& sizes, double nbpscs, bool dcm,
                                  EhtSegmentParserLists& lists);

}  // namespace ZD::wlan::internal
