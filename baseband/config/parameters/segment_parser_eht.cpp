#include "baseband/config/parameters/segment_parser_eht.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace ZD::wlan::internal {

namespace {

// At most four 80 MHz subblocks (320 MHz), held on the stack.
struct SegmentList {
    double v[4] = {};
    int n = 0;

    SegmentList() = default;
    SegmentList(std::initializer_list<double> values)
    {
        for (double x : values) v[n++] = x;
    }
    const double* begin() const { return v; }
    const double* end() const { return v + n; }
    void push(double x) { v[n++] = x; }
};

void store(coder::array<double, 2>& out, const SegmentList& list)
{
    out.set_size(1, list.n);
    for (int k = 0; k < list.n; ++k) out[k] = list.v[k];
}

double dataTones(double segmentSize)
{
    return segmentSize == 996.0 ? 980.0 : (segmentSize == 484.0 ? 468.0 : 702.0);
}

}  // namespace

double ehtSegmentParserParameters(const coder::array<double, 2>& sizes, double nbpscs, bool dcm,
                                  coder::array<double, 2>& segmentSizes, coder::array<double, 2>& ratios,
                                  coder::array<double, 2>& beside, coder::array<double, 2>& fullSegments,
                                  coder::array<double, 2>& smallerSegment, coder::array<double, 2>& codedBits)
{
    const double s = std::max(1.0, nbpscs * 0.5);
    const double b = dcm ? nbpscs * 0.5 : nbpscs;
    const int count = sizes.numel();
    const auto is = [&](std::initializer_list<double> p) {
        return std::equal(sizes.begin(), sizes.end(), p.begin(), p.end());
    };

    // The segments: a 726-tone segment is a 242-tone and a 484-tone RU of one
    // 80 MHz subblock.
    SegmentList segments;
    bool found = true;
    switch (count) {
    case 2:
        segments = is({484, 996}) ? SegmentList{484, 996} : SegmentList{996, 484};
        break;
    case 3:
        if (is({242, 484, 996}) || is({484, 242, 996})) {
            segments = {726, 996};
        } else if (is({996, 242, 484}) || is({996, 484, 242})) {
            segments = {996, 726};
        } else if (is({484, 996, 996}) || is({996, 484, 996}) || is({996, 996, 484})) {
            segments = {sizes[0], sizes[1], sizes[2]};
        } else {
            segments = {996, 996, 996};
        }
        break;
    case 4:
        found = is({484, 996, 996, 996}) || is({996, 484, 996, 996}) || is({996, 996, 484, 996}) ||
                is({996, 996, 996, 484});
        segments = {sizes[0], sizes[1], sizes[2], sizes[3]};
        break;
    default: {
        const bool all1992 =
            count > 0 && std::all_of(sizes.begin(), sizes.end(), [](double v) { return v == 1992.0; });
        segments = all1992 ? SegmentList{996, 996} : SegmentList{996, 996, 996, 996};
    }
    }
    if (!found) {
        store(segmentSizes, {0});
        store(ratios, {0});
        store(beside, {0});
        store(fullSegments, {1});
        store(smallerSegment, {1});
        store(codedBits, {1});
        return 0.0;
    }

    const bool mixed = std::any_of(segments.begin(), segments.end(), [](double v) { return v != 996.0; });
    SegmentList r, flags, full, bits;
    double smaller = 0.0;
    for (int k = 0; k < segments.n; ++k) {
        const double tones = dataTones(segments.v[k]);
        // Ratios in units of s: 1 per 484 tones, 2 per 996, 3 and 4 beside a 726.
        double ratio = 1.0;
        if (mixed) {
            const bool with726 = std::find(segments.begin(), segments.end(), 726.0) != segments.end();
            ratio = segments.v[k] == 996.0 ? (with726 ? 4.0 : 2.0) : (segments.v[k] == 726.0 ? 3.0 : 1.0);
        }
        r.push(ratio * s);
        flags.push(mixed && segments.v[k] == 996.0 ? 1.0 : 0.0);
        if (segments.v[k] == 996.0) {
            full.push(static_cast<double>(k + 1));
        } else {
            smaller = static_cast<double>(k + 1);
        }
        bits.push(tones * b);
    }
    store(segmentSizes, segments);
    store(ratios, r);
    store(beside, flags);
    store(fullSegments, full);
    store(smallerSegment, {smaller});
    store(codedBits, bits);
    return static_cast<double>(segments.n);
}

double ehtSegmentParserParameters(const coder::array<double, 2>& sizes, double nbpscs, bool dcm,
                                  EhtSegmentParserLists& lists)
{
    return ehtSegmentParserParameters(sizes, nbpscs, dcm, lists.segmentSizes, lists.ratios, lists.beside,
                                      lists.fullSegments, lists.smallerSegment, lists.codedBits);
}

}  // namespace ZD::wlan::internal
