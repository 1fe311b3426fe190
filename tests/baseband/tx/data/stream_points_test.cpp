#include "baseband/tx/data/stream_points.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "baseband/tx/data/constellation_map.h"
#include "baseband/tx/data/stream_parse.h"

namespace {

namespace wi = ZD::wlan::internal;

// Every stream count and order the straight mapping takes, with point counts
// that end inside a packed word and on its end: the points, parts compared to
// the bit, are those of stream parsing and then mapping each stream. Some 1s
// are other non-zero values, which both ways read as 1.
TEST(StreamPoints, StraightPointsAreTheParsedStreamsMapped)
{
    std::mt19937 random(37);
    std::vector<std::uint64_t> words;  // one work area for every case, as a warm caller keeps it
    for (const int nss : {1, 2, 3, 4, 5, 6, 7, 8}) {
        for (const int nbpscs : {1, 2, 4, 6, 8}) {
            for (const int perStream : {1, 7, 32, 234 * 3 + 5}) {
                const std::string where = std::to_string(nss) + " streams, " + std::to_string(nbpscs) +
                                          " bits a point, " + std::to_string(perStream) + " points";
                const int rows = nss * nbpscs * perStream;
                std::vector<signed char> coded(static_cast<std::size_t>(rows));
                for (signed char& b : coded) {
                    const unsigned r = random() % 8;
                    b = static_cast<signed char>(r < 4 ? 0 : r == 4 ? -3 : r == 5 ? 2 : 1);
                }
                std::vector<signed char> parsed(coded.size());
                wi::parseStreams(coded, rows, 1, nss, rows, nbpscs, parsed);
                std::vector<creal_T> expected(static_cast<std::size_t>(nss) * perStream);
                wi::mapConstellation(parsed, nbpscs, expected);

                std::vector<creal_T> points(expected.size(), creal_T{7.0, 7.0});
                ASSERT_TRUE(wi::mapOneEncoderStreams(coded, nss, nbpscs, points, words)) << where;
                for (std::size_t k = 0; k < points.size(); ++k) {
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(points[k].re), std::bit_cast<std::uint64_t>(expected[k].re))
                        << where << ", point " << k;
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(points[k].im), std::bit_cast<std::uint64_t>(expected[k].im))
                        << where << ", point " << k;
                }
            }
        }
    }
}

// What the straight mapping does not take is refused with nothing written.
TEST(StreamPoints, RefusesWhatItDoesNotMapAndWritesNothing)
{
    struct Case {
        const char* what;
        int nss, nbpscs, bits, room;
    };
    const Case cases[] = {
        {"1024-QAM", 1, 10, 100, 10},
        {"nine streams", 9, 2, 180, 90},
        {"no stream", 0, 2, 0, 0},
        {"bits ending inside a point", 2, 4, 17, 4},
        {"too little room for the points", 2, 4, 32, 3},
    };
    std::vector<std::uint64_t> words;
    for (const Case& c : cases) {
        const std::vector<signed char> coded(static_cast<std::size_t>(c.bits), 1);
        std::vector<creal_T> points(static_cast<std::size_t>(c.room), creal_T{7.0, 7.0});
        EXPECT_FALSE(wi::mapOneEncoderStreams(coded, c.nss, c.nbpscs, points, words)) << c.what;
        for (const creal_T& p : points) EXPECT_TRUE(p.re == 7.0 && p.im == 7.0) << c.what;
    }
}

}  // namespace
