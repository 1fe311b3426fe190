// The rows a data grid leaves idle: those neither list names, in rising
// order; a grid too tall for the list is reported as such. The grid itself:
// every value as the products of its point, rotation and phase give it.
#include "baseband/tx/data/data_field_common.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <span>
#include <stdexcept>
#include <vector>

#include "baseband/tx/fields/cyclic_shift.h"

namespace {

using ZD::wlan::internal::idleRows;
using ZD::wlan::internal::kMostListedRows;

TEST(IdleRows, RowsNeitherListNames)
{
    struct Case {
        int rows;
        std::vector<int> a, b, idle;
    };
    const Case cases[] = {
        {8, {1, 3}, {3, 6}, {0, 2, 4, 5, 7}},       // a row in both lists
        {5, {}, {}, {0, 1, 2, 3, 4}},               // nothing listed
        {4, {3, 2, 1, 0}, {}, {}},                  // every row listed, in any order
        {0, {}, {}, {}},                            // no rows
        {kMostListedRows, {0, kMostListedRows - 1}, {}, {}},  // the tallest grid listed (checked by count)
    };
    std::vector<int> idle(kMostListedRows);
    for (const Case& c : cases) {
        const int count = idleRows(c.rows, c.a, c.b, idle.data());
        if (c.rows == kMostListedRows) {
            EXPECT_EQ(count, kMostListedRows - 2);
            EXPECT_EQ(idle[0], 1);
            EXPECT_EQ(idle[static_cast<std::size_t>(count - 1)], kMostListedRows - 2);
            continue;
        }
        ASSERT_GE(count, 0) << c.rows << " rows";
        EXPECT_EQ(std::vector<int>(idle.begin(), idle.begin() + count), c.idle) << c.rows << " rows";
    }
    EXPECT_EQ(idleRows(kMostListedRows + 1, {}, {}, idle.data()), -1);
}

// Grids of point counts that are multiples of four, of two only and odd,
// data tones that repeat the points (duplicated subchannels), with and
// without phases, against the products written out value by value; the
// vector forms of the data tones must give the same bits. Rotations and
// phases of exactly 1 (imaginary parts zeros of both signs) with points of zero,
// subnormal, infinite and NaN parts: each part as the product gives it.
// Points told to be normal numbers, on rows in runs of consecutive rows
// (skipping the products by unit factors, the runs copied whole): the same.
// Normal points with rotations of +-1 (one product by the rotation times the
// phase), streams with an infinite phase among them (two products): the same.
TEST(FillDataGrid, EveryValueIsItsPointTimesRotationThenPhase)
{
    using ZD::wlan::internal::complexProduct;
    struct Case {
        int rows, nsd, dataTones, pilots, streams;
        bool phased;
        bool unitRotation = false;
        bool normalPoints = false;  // rows in rising order, points all normal numbers
        bool signRotation = false;  // rotations of +-1, imaginary parts zeros of both signs
        int infinitePhaseStream = -1;  // a stream with an infinite phase on a data row
    };
    const Case cases[] = {
        {64, 48, 48, 4, 1, true},  {64, 52, 52, 4, 1, true},    {128, 48, 96, 8, 1, false},
        {64, 50, 50, 4, 2, true},  {64, 51, 51, 4, 1, true},    {128, 54, 108, 6, 2, false},
        {64, 6, 6, 2, 1, true},    {256, 234, 234, 8, 1, true},    {64, 52, 52, 4, 1, false, true},
        {64, 52, 52, 4, 1, true, true},    {128, 48, 96, 8, 2, false, true}, {64, 50, 50, 4, 1, false, true},
        {128, 52, 52, 4, 1, true, true},
        {64, 52, 52, 4, 1, true, true, true},   {64, 48, 48, 4, 1, false, true, true},
        {64, 50, 50, 4, 2, true, true, true},   {128, 48, 96, 8, 1, false, true, true},
        {64, 52, 52, 4, 1, true, false, true},
        // Rotations of +-1 with normal points: rotation and phase as one factor.
        {256, 234, 234, 8, 2, true, false, true, true},     {128, 48, 96, 8, 2, true, false, true, true},
        {64, 50, 50, 4, 3, true, false, true, true, 1},     {64, 52, 52, 4, 2, true, false, true, true, 0},
        {64, 52, 52, 4, 1, false, false, true, true},
    };
    std::mt19937 random(3);
    std::uniform_real_distribution<double> u(-1.5, 1.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rows << " rows " << c.nsd << " points " << c.dataTones << " tones");
        const int nsym = 3;
        ZD::coder::array<creal_T, 3> points;
        points.set_size(c.nsd, nsym, c.streams);
        for (creal_T& v : points) v = {u(random), u(random)};
        if (!c.normalPoints) points[1] = {-0.0, 0.5};  // a signed zero in the lanes
        if (c.unitRotation && !c.normalPoints) {
            const double inf = std::numeric_limits<double>::infinity();
            const double nan = std::numeric_limits<double>::quiet_NaN();
            const double tiny = std::numeric_limits<double>::denorm_min();
            const creal_T edges[] = {{0.0, 0.0},   {-0.0, -0.0}, {0.0, -0.0}, {-0.0, 0.0},  {0.5, -0.0},
                                     {-0.0, -0.5}, {inf, 0.5},   {0.5, -inf}, {nan, 0.5},   {0.5, nan},
                                     {tiny, 0.5},  {0.5, -tiny}, {0.25, 1.0}, {-1.0, 0.75}};
            for (std::size_t k = 0; k < std::size(edges); ++k) points[static_cast<int>(5 + 3 * k)] = edges[k];
        }
        // Rows: data tones then pilots on distinct rows in a shuffled order.
        std::vector<int> order(static_cast<std::size_t>(c.rows));
        for (int r = 0; r < c.rows; ++r) order[static_cast<std::size_t>(r)] = r;
        if (c.normalPoints) {
            // Rows 0..5 idle, then the data rows with a pilot after every 13th.
            std::vector<int> dataOrder, pilotOrder;
            for (int r = 6; r < c.rows; ++r) {
                const bool pilot = (r - 6) % 14 == 13 && static_cast<int>(pilotOrder.size()) < c.pilots;
                if (static_cast<int>(dataOrder.size()) < c.dataTones && !pilot) {
                    dataOrder.push_back(r);
                } else if (static_cast<int>(pilotOrder.size()) < c.pilots) {
                    pilotOrder.push_back(r);
                }
            }
            ASSERT_EQ(static_cast<int>(dataOrder.size() + pilotOrder.size()), c.dataTones + c.pilots);
            std::copy(dataOrder.begin(), dataOrder.end(), order.begin());
            std::copy(pilotOrder.begin(), pilotOrder.end(), order.begin() + c.dataTones);
        } else {
            std::shuffle(order.begin(), order.end(), random);
        }
        ZD::coder::array<int, 1> dataRows, pilotRows;
        dataRows.set_size(c.dataTones);
        pilotRows.set_size(c.pilots);
        for (int d = 0; d < c.dataTones; ++d) dataRows[d] = order[static_cast<std::size_t>(d)];
        for (int p = 0; p < c.pilots; ++p) pilotRows[p] = order[static_cast<std::size_t>(c.dataTones + p)];
        ZD::coder::array<creal_T, 1> rotation;
        rotation.set_size(c.rows);
        for (creal_T& v : rotation) v = {u(random), u(random)};
        if (c.unitRotation) {
            for (int r = 0; r < c.rows; ++r) rotation[r] = {1.0, r % 3 == 0 ? -0.0 : 0.0};
        }
        if (c.signRotation) {
            for (int r = 0; r < c.rows; ++r) rotation[r] = {(r / 5) % 2 == 0 ? -1.0 : 1.0, r % 3 == 0 ? -0.0 : 0.0};
        }
        std::vector<creal_T> phase(static_cast<std::size_t>(c.rows * c.streams));
        for (creal_T& v : phase) v = {u(random), u(random)};
        if (c.infinitePhaseStream >= 0) {
            phase[static_cast<std::size_t>(c.infinitePhaseStream * c.rows + dataRows[7])] = {
                -std::numeric_limits<double>::infinity(), 0.5};
        }
        if (c.unitRotation && c.phased && c.rows == 64) {  // unit phases too
            for (std::size_t r = 0; r < phase.size(); ++r) phase[r] = {1.0, r % 2 == 0 ? -0.0 : 0.0};
        }
        std::vector<double> pilots(static_cast<std::size_t>(c.pilots * nsym * c.streams));
        for (double& v : pilots) v = u(random);

        const creal_T* rowPhase = c.phased ? phase.data() : nullptr;
        const auto expectProducts = [&](const ZD::coder::array<creal_T, 3>& grid) {
            ASSERT_EQ(grid.numel(), c.rows * nsym * c.streams);
            for (int s = 0; s < c.streams; ++s) {
                for (int n = 0; n < nsym; ++n) {
                    std::vector<creal_T> expected(static_cast<std::size_t>(c.rows), creal_T{0.0, 0.0});
                    for (int d = 0; d < c.dataTones; ++d) {
                        const int row = dataRows[d];
                        expected[static_cast<std::size_t>(row)] =
                            complexProduct(points.at(d % c.nsd, n, s), rotation[row]);
                    }
                    for (int p = 0; p < c.pilots; ++p) {
                        const int row = pilotRows[p];
                        const double v = pilots[static_cast<std::size_t>((s * nsym + n) * c.pilots + p)];
                        expected[static_cast<std::size_t>(row)] = {v * rotation[row].re, v * rotation[row].im};
                    }
                    for (int r = 0; r < c.rows; ++r) {
                        creal_T e = expected[static_cast<std::size_t>(r)];
                        if (c.phased) e = complexProduct(phase[static_cast<std::size_t>(s * c.rows + r)], e);
                        const creal_T got = grid.at(r, n, s);
                        ASSERT_EQ(std::memcmp(&got, &e, sizeof e), 0)
                            << "row " << r << " symbol " << n << " stream " << s;
                    }
                }
            }
        };
        ZD::coder::array<creal_T, 3> grid;
        ZD::wlan::internal::fillDataGrid(points, pilots.data(), dataRows, pilotRows, rotation, c.rows, grid, rowPhase,
                                         c.normalPoints);
        expectProducts(grid);

        // Where the data rows take their points as they are (the block-copy
        // case: normal points, unit rotations and phases, one tone a point),
        // the points put on them and the rest filled around them: the same
        // grid, whatever the other rows held.
        const bool unitPhases = !c.phased || (c.unitRotation && c.rows == 64);
        const bool takes = c.normalPoints && c.unitRotation && unitPhases && c.dataTones == c.nsd && c.nsd % 2 == 0;
        ASSERT_EQ(ZD::wlan::internal::dataRowsTakePoints(c.nsd, dataRows, rotation, c.rows, rowPhase, c.normalPoints),
                  takes);
        if (takes && c.streams == 1) {
            ZD::coder::array<creal_T, 3> placed;
            placed.set_size(c.rows, nsym, 1);
            for (creal_T& v : placed) v = {7.0, -7.0};
            for (int n = 0; n < nsym; ++n) {
                for (int d = 0; d < c.dataTones; ++d) placed.at(dataRows[d], n, 0) = points.at(d, n, 0);
            }
            ZD::wlan::internal::fillGridAroundData(pilots.data(), dataRows, pilotRows, rotation, c.rows, placed,
                                                   rowPhase);
            expectProducts(placed);
        }
    }
}

// Points told normal but not one tone each, or rotations or phases not 1 on
// a data row, or a grid too tall for the idle list: the data rows do not take
// the points as they are. Filling around data refuses more than one stream.
TEST(FillDataGrid, DataRowsTakePointsOnlyWhenEveryFactorIsOne)
{
    ZD::coder::array<int, 1> dataRows;
    dataRows.set_size(4);
    for (int d = 0; d < 4; ++d) dataRows[d] = 2 + d;
    ZD::coder::array<creal_T, 1> unit;
    unit.set_size(kMostListedRows + 8);
    for (creal_T& v : unit) v = {1.0, -0.0};
    std::vector<creal_T> phase(static_cast<std::size_t>(kMostListedRows + 8), creal_T{1.0, 0.0});
    using ZD::wlan::internal::dataRowsTakePoints;
    EXPECT_TRUE(dataRowsTakePoints(4, dataRows, unit, 8, phase.data(), true));
    EXPECT_FALSE(dataRowsTakePoints(4, dataRows, unit, 8, phase.data(), false));
    EXPECT_FALSE(dataRowsTakePoints(2, dataRows, unit, 8, phase.data(), true));  // two tones a point
    EXPECT_FALSE(dataRowsTakePoints(4, dataRows, unit, kMostListedRows + 1, nullptr, true));
    phase[5] = {1.0, 1e-300};
    EXPECT_FALSE(dataRowsTakePoints(4, dataRows, unit, 8, phase.data(), true));
    EXPECT_TRUE(dataRowsTakePoints(4, dataRows, unit, 8, nullptr, true));
    unit[3] = {-1.0, 0.0};
    EXPECT_FALSE(dataRowsTakePoints(4, dataRows, unit, 8, nullptr, true));

    ZD::coder::array<int, 1> pilotRows;
    ZD::coder::array<creal_T, 3> twoStreams;
    twoStreams.set_size(8, 1, 2);
    EXPECT_THROW(ZD::wlan::internal::fillGridAroundData(nullptr, dataRows, pilotRows, unit, 8, twoStreams),
                 std::invalid_argument);
}

// Points left packed and placed straight onto the grid: the grid of the same
// points mapped into an array first, to the bit, for BPSK (points with zero
// parts, never folded) and normal points, with unit, sign and other rotations,
// without phases, with unit phases (the points kept as they are) and with
// shifts, one stream's phase infinite on a data row (the fold refused, the
// next stream's rotations restored). What does not take one tone a point of
// an even count in whole symbols is refused.
TEST(FillDataGrid, PackedPointsGiveTheGridOfTheirPointsMapped)
{
    namespace wi = ZD::wlan::internal;
    enum class Rotation { unit, sign, other };
    enum class Phase { none, unit, shifted, infiniteOnFirst };
    struct Case {
        int rows, nsd, nss, nbpscs;
        Rotation rotation;
        Phase phase;
    };
    const Case cases[] = {
        {256, 234, 2, 8, Rotation::sign, Phase::shifted},  {256, 234, 2, 8, Rotation::sign, Phase::infiniteOnFirst},
        {256, 234, 1, 6, Rotation::unit, Phase::unit},     {256, 234, 1, 6, Rotation::unit, Phase::none},
        {64, 52, 3, 4, Rotation::other, Phase::shifted},   {64, 52, 2, 1, Rotation::sign, Phase::shifted},
        {64, 52, 1, 2, Rotation::unit, Phase::shifted},    {128, 108, 4, 8, Rotation::other, Phase::none},
    };
    std::mt19937 random(37);
    std::uniform_real_distribution<double> u(-1.5, 1.5);
    std::vector<std::uint64_t> words;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rows << " rows, " << c.nss << " streams of " << c.nbpscs
                                          << " bits, rotation " << static_cast<int>(c.rotation) << ", phase "
                                          << static_cast<int>(c.phase));
        const int nsym = 3;
        std::vector<signed char> coded(static_cast<std::size_t>(c.nsd * nsym * c.nss * c.nbpscs));
        for (signed char& b : coded) b = static_cast<signed char>(random() % 2);
        wi::PackedStreams packed;
        ASSERT_TRUE(wi::packOneEncoderStreams(coded, c.nss, c.nbpscs, words, packed));
        ZD::coder::array<creal_T, 3> points;
        points.set_size(c.nsd, nsym, c.nss);
        wi::mapPackedStreams(packed, std::span<creal_T>(points.data(), static_cast<std::size_t>(points.numel())));

        // Data rows shuffled among the rows, then four pilots.
        std::vector<int> order(static_cast<std::size_t>(c.rows));
        for (int r = 0; r < c.rows; ++r) order[static_cast<std::size_t>(r)] = r;
        std::shuffle(order.begin(), order.end(), random);
        ZD::coder::array<int, 1> dataRows, pilotRows;
        dataRows.set_size(c.nsd);
        pilotRows.set_size(4);
        for (int d = 0; d < c.nsd; ++d) dataRows[d] = order[static_cast<std::size_t>(d)];
        for (int p = 0; p < 4; ++p) pilotRows[p] = order[static_cast<std::size_t>(c.nsd + p)];
        ZD::coder::array<creal_T, 1> rotation;
        rotation.set_size(c.rows);
        for (int r = 0; r < c.rows; ++r) {
            const double zero = r % 3 == 0 ? -0.0 : 0.0;
            rotation[r] = c.rotation == Rotation::unit   ? creal_T{1.0, zero}
                          : c.rotation == Rotation::sign ? creal_T{(r / 5) % 2 == 0 ? -1.0 : 1.0, zero}
                                                         : creal_T{u(random), u(random)};
        }
        std::vector<creal_T> phase(static_cast<std::size_t>(c.rows * c.nss));
        for (creal_T& v : phase) v = c.phase == Phase::unit ? creal_T{1.0, 0.0} : creal_T{u(random), u(random)};
        if (c.phase == Phase::infiniteOnFirst) phase[static_cast<std::size_t>(dataRows[7])] = {0.5, -INFINITY};
        const creal_T* rowPhase = c.phase == Phase::none ? nullptr : phase.data();
        std::vector<double> pilots(static_cast<std::size_t>(4 * nsym * c.nss));
        for (double& v : pilots) v = u(random);
        const bool normal = c.nbpscs >= 2;

        ZD::coder::array<creal_T, 3> expected, grid;
        wi::fillDataGrid(points, pilots.data(), dataRows, pilotRows, rotation, c.rows, expected, rowPhase, normal);
        wi::fillDataGrid(packed, c.nsd, pilots.data(), dataRows, pilotRows, rotation, c.rows, grid, rowPhase, normal);
        ASSERT_EQ(grid.numel(), expected.numel());
        for (int k = 0; k < grid.numel(); ++k) {
            ASSERT_EQ(std::memcmp(&grid[k], &expected[k], sizeof(creal_T)), 0) << "value " << k;
        }
        // The same bits read as other shapes: not whole symbols, an odd
        // count, more tones than points.
        ZD::coder::array<int, 1> fewer, more;
        fewer.set_size(c.nsd - 1);
        for (int d = 0; d + 1 < c.nsd; ++d) fewer[d] = dataRows[d];
        more.set_size(c.nsd + 2);
        for (int d = 0; d < c.nsd + 2; ++d) more[d] = order[static_cast<std::size_t>(c.nsd + 4 + d) % order.size()];
        EXPECT_THROW(wi::fillDataGrid(packed, c.nsd + 2, pilots.data(), more, {}, rotation, c.rows, grid),
                     std::invalid_argument);
        EXPECT_THROW(wi::fillDataGrid(packed, c.nsd - 1, pilots.data(), fewer, pilotRows, rotation, c.rows, grid),
                     std::invalid_argument);
        EXPECT_THROW(wi::fillDataGrid(packed, c.nsd - 2, pilots.data(), dataRows, pilotRows, rotation, c.rows, grid),
                     std::invalid_argument);
    }
}

}  // namespace
