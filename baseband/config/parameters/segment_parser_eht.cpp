#include "baseband/config/parameters/segment_parser_eht.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZD::wlan::internal {

namespace {

void store(coder::array<double, 2>& out, const std::vector<double>& v)
{
    out.set_size(1, static_cast<int>(v.size()));
    for (std::size_t k = 0; k < v.size(); ++k) out[static_cast<int>(k)] = v[k];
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
    const std::vector<double> list(sizes.begin(), sizes.end());
    const auto is = [&](std::initializer_list<double> p) { return std::equal(list.begin(), list.end(), p.begin(), p.end()); };

    // The segments: a 726-tone segment is a 242-tone and a 484-tone RU of one
    // 80 MHz subblock.
    std::vector<double> segments;
    bool found = true;
    switch (list.size()) {
    case 2:
        segments = is({484, 996}) ? std::vector<double>{484, 996} : std::vector<double>{996, 484};
        break;
    case 3:
        if (is({242, 484, 996}) || is({484, 242, 996})) {
            segments = {726, 996};
        } else if (is({996, 242, 484}) || is({996, 484, 242})) {
            segments = {996, 726};
        } else if (is({484, 996, 996}) || is({996, 484, 996}) || is({996, 996, 484})) {
            segments = list;
        } else {
            segments = {996, 996, 996};
        }
        break;
    case 4:
        found = is({484, 996, 996, 996}) || is({996, 484, 996, 996}) || is({996, 996, 484, 996}) ||
                is({996, 996, 996, 484});
        segments = list;
        break;
    default: {
        const bool all1992 = !list.empty() && std::all_of(list.begin(), list.end(), [](double v) { return v == 1992.0; });
        segments = all1992 ? std::vector<double>{996, 996} : std::vector<double>{996, 996, 996, 996};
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
    std::vector<double> r, flags, full, bits;
    double smaller = 0.0;
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const double tones = dataTones(segments[k]);
        // Ratios in units of s: 1 per 484 tones, 2 per 996, 3 and 4 beside a 726.
        double ratio = 1.0;
        if (mixed) {
            const bool with726 = std::find(segments.begin(), segments.end(), 726.0) != segments.end();
            ratio = segments[k] == 996.0 ? (with726 ? 4.0 : 2.0) : (segments[k] == 726.0 ? 3.0 : 1.0);
        }
        r.push_back(ratio * s);
        flags.push_back(mixed && segments[k] == 996.0 ? 1.0 : 0.0);
        if (segments[k] == 996.0) {
            full.push_back(static_cast<double>(k + 1));
        } else {
            smaller = static_cast<double>(k + 1);
        }
        bits.push_back(tones * b);
    }
    store(segmentSizes, segments);
    store(ratios, r);
    store(beside, flags);
    store(fullSegments, full);
    store(smallerSegment, {smaller});
    store(codedBits, bits);
    return static_cast<double>(segments.size());
}

}  // namespace ZD::wlan::internal
