#include "baseband/tx/data/stream_points.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "baseband/numeric/kernel_registry.h"
#include "baseband/tx/data/constellation_map.h"
#include "baseband/tx/data/stream_parse.h"
#include "baseband/tx/fields/cyclic_shift.h"

namespace {

namespace wi = ZD::wlan::internal;
using ZD::numeric::InstructionSet;

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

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

// Every form of the straight placement puts point first + d of a stream on
// rows[d] as the mapped array holds it, or times its rotation and then its
// phase to the bit (factors with zeros of both signs, subnormals and
// infinities, so some products are NaN), for every order and several stream
// counts, runs that start inside a packed word and end short of a quad.
// Rows not named keep their value.
TEST(StreamPoints, PlacedPointsAreTheMappedPointsTimesTheirFactors)
{
    struct Form {
        const char* name;
        InstructionSet isa;
        wi::PlaceStreamPoints* place;
    };
    const Form forms[] = {{"generic", InstructionSet::generic, &wi::placeStreamPointsGeneric},
                          {"avx2", InstructionSet::avx2, &wi::placeStreamPointsAvx2}};
    const double odd[] = {0.0, -0.0, std::numeric_limits<double>::denorm_min(),
                          -std::numeric_limits<double>::infinity(), 1.0, -1.0};
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    auto part = [&] { return random() % 5 == 0 ? odd[random() % 6] : value(random); };
    auto factors = std::make_unique<wi::ToneFactors>();
    for (int d = 0; d < wi::kMostFactoredTones; ++d) {
        factors->rotationRe[d] = part();
        factors->rotationIm[d] = part();
        factors->phaseRe[d] = part();
        factors->phaseIm[d] = part();
    }
    const int rows = 300;
    std::vector<int> placeRows(rows);
    for (int d = 0; d < rows; ++d) placeRows[d] = (d * 7 + 3) % rows;  // rows out of order

    std::vector<std::uint64_t> words;
    for (const int nss : {1, 2, 3, 8}) {
        for (const int nbpscs : {1, 2, 4, 6, 8}) {
            const int perStream = 234 * 2 + 5;
            std::vector<signed char> coded(static_cast<std::size_t>(nss * nbpscs * perStream));
            for (signed char& b : coded) b = static_cast<signed char>(random() % 2);
            wi::PackedStreams packed;
            ASSERT_TRUE(wi::packOneEncoderStreams(coded, nss, nbpscs, words, packed));
            std::vector<creal_T> points(static_cast<std::size_t>(nss * perStream));
            wi::mapPackedStreams(packed, points);
            // (first point, count): whole quads from a word's start, runs
            // from inside a word ending one to three short of a quad.
            const int runs[][2] = {{0, 234}, {234, 234}, {3, 7}, {1, 1}, {perStream - 6, 6}};
            for (const Form& form : forms) {
                if (!ZD::numeric::instructionSetEnabled(form.isa)) continue;
                for (int mode = 0; mode < 3; ++mode) {  // as they are, times rotation, then phase too
                    for (const auto& [first, count] : runs) {
                        const int stream = (first + count) % nss;
                        const std::string where = std::string(form.name) + ", " + std::to_string(nss) +
                                                  " streams, " + std::to_string(nbpscs) + " bits, mode " +
                                                  std::to_string(mode) + ", points " + std::to_string(first) +
                                                  " + " + std::to_string(count);
                        std::vector<creal_T> column(rows, creal_T{9.0, 9.0});
                        form.place(packed, stream, static_cast<std::size_t>(first), count, placeRows.data(),
                                   mode == 0 ? nullptr : factors.get(), mode == 2, column.data());
                        std::vector<bool> written(rows, false);
                        for (int d = 0; d < count; ++d) {
                            creal_T want = points[static_cast<std::size_t>(stream) * perStream + first + d];
                            if (mode > 0) want = wi::complexProduct(want, {factors->rotationRe[d], factors->rotationIm[d]});
                            if (mode == 2) want = wi::complexProduct({factors->phaseRe[d], factors->phaseIm[d]}, want);
                            const creal_T got = column[placeRows[d]];
                            ASSERT_TRUE(sameBits(got.re, want.re) && sameBits(got.im, want.im)) << where << ", tone " << d << ": " << got.re << " " << got.im << " for " << want.re << " " << want.im;
                            written[placeRows[d]] = true;
                        }
                        for (int r = 0; r < rows; ++r) {
                            if (!written[r]) {
                                ASSERT_TRUE(column[r].re == 9.0 && column[r].im == 9.0) << where << ", row " << r;
                            }
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
