// The spatial-mapping matrix of the RU of an HE single-user PPDU: the 20 MHz
// occupied subcarriers are -122..-2, 2..122 (242 rows of a per-subcarrier
// matrix); the upper 106-tone RU of the extended-range PPDU is 17..122,
// positions 137..242 of that list.
#include "baseband/tx/data_he_eht/he_ru_spatial_mapping.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/baseband/config/config_test_util.h"

namespace {

using ZD::wlan::internal::heExtractRUFromSpatialMappingMatrix;
using zdtest::text;

// Entry (r, c, p) = r + 1000 c + 100000 p, so every copied row is traceable.
coder::array<creal_T, 3> matrix(int rows, int d2, int d3)
{
    coder::array<creal_T, 3> m;
    m.set_size(rows, d2, d3);
    for (int p = 0; p < d3; ++p) {
        for (int c = 0; c < d2; ++c) {
            // Rows stay below 1000 and columns below 100 in these tests, so no two entries share a
            // real part: row 5, column 1, page 1 is 101005. The imaginary part -r makes a
            // conjugated copy show.
            for (int r = 0; r < rows; ++r) m.at(r, c, p) = {r + 1000.0 * c + 100000.0 * p, -1.0 * r};
        }
    }
    return m;
}

ZD::wlanHESUConfig config(const char* bandwidth, bool extendedRange, const char* mapping,
                          const coder::array<creal_T, 3>& m, bool upper106 = false)
{
    ZD::wlanHESUConfig cfg;
    cfg.init();
    cfg.ChannelBandwidth = text(bandwidth);
    cfg.ExtendedRange = extendedRange;
    cfg.Upper106ToneRU = upper106;
    cfg.SpatialMapping = text(mapping);
    cfg.SpatialMappingMatrix = m;
    return cfg;
}

// Q must equal rows first..first+count-1 (0-based) of m, every column and page.
void expectRows(const coder::array<creal_T, 3>& Q, const coder::array<creal_T, 3>& m, int first, int count)
{
    // A fatal failure here leaves only this helper, so the calling test goes on to its next case.
    // The sizes come first because the loops index Q with them.
    ASSERT_EQ(Q.size(0), count);
    ASSERT_EQ(Q.size(1), m.size(1));
    ASSERT_EQ(Q.size(2), m.size(2));
    for (int p = 0; p < m.size(2); ++p) {
        for (int c = 0; c < m.size(1); ++c) {
            for (int t = 0; t < count; ++t) {
                ASSERT_EQ(Q.at(t, c, p).re, m.at(first + t, c, p).re) << t << "," << c << "," << p;
                ASSERT_EQ(Q.at(t, c, p).im, m.at(first + t, c, p).im);
            }
        }
    }
}

TEST(HeRUSpatialMapping, KeepsTheRowsOfTheRUsSubcarriers)
{
    struct Case {
        const char* name;
        const char* bandwidth;
        bool extendedRange;
        const char* mapping;
        int rows, d2, d3;
        bool upper106;
        // first counts from 0, so position 137 is 136 and 136 + 106 ends at row 242. Position 137
        // is subcarrier 17: the 121 rows of -122..-2 come first, then 2..16 take 15 more.
        int first, count;
    };
    // Rows are cut only for an extended-range PPDU at CBW20 with a Custom matrix that has more
    // rows than the RU has tones. At or below that size, as with 25 rows for 242 tones or 106 rows
    // for 106, the matrix passes unchanged; 484 rows for 242 tones keep the first 242.
    const Case cases[] = {
        {"HE SU keeps any matrix (Custom)", "CBW20", false, "Custom", 484, 2, 3, false, 0, 484},
        {"HE SU keeps any matrix (Direct)", "CBW80", false, "Direct", 4, 2, 2, false, 0, 4},
        {"extended range at 40 MHz is HE SU", "CBW40", true, "Custom", 300, 1, 2, false, 0, 300},
        {"Custom single matrix", "CBW20", true, "Custom", 1, 2, 2, false, 0, 1},
        {"Custom, 25 rows: one matrix", "CBW20", true, "Custom", 25, 1, 1, false, 0, 25},
        {"Custom, rows equal to the 242-tone RU", "CBW20", true, "Custom", 242, 2, 2, false, 0, 242},
        {"Custom, 484 rows, 242-tone RU: rows 1..242", "CBW20", true, "Custom", 484, 2, 2, false, 0, 242},
        {"Custom, 242 rows, upper 106-tone RU: rows 137..242", "CBW20", true, "Custom", 242, 2, 2, true, 136, 106},
        {"Custom, 106 rows, upper 106-tone RU: as given", "CBW20", true, "Custom", 106, 1, 2, true, 0, 106},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto m = matrix(c.rows, c.d2, c.d3);
        coder::array<creal_T, 3> Q;
        heExtractRUFromSpatialMappingMatrix(config(c.bandwidth, c.extendedRange, c.mapping, m, c.upper106), Q);
        expectRows(Q, m, c.first, c.count);
    }
}

TEST(HeRUSpatialMapping, ExtendedRangeWithoutCustomMatrixIsTheScalarOne)
{
    // The lower-case "custom" belongs here because the mapping name is matched with its case; only
    // "Custom" selects the matrix.
    for (const char* mapping : {"Direct", "Hadamard", "Fourier", "custom"}) {
        SCOPED_TRACE(mapping);
        coder::array<creal_T, 3> Q;
        // The configuration still carries a full 242 x 2 x 2 matrix, so a 1 x 1 x 1 result shows
        // that it was ignored.
        heExtractRUFromSpatialMappingMatrix(config("CBW20", true, mapping, matrix(242, 2, 2)), Q);
        ASSERT_EQ(Q.size(0), 1);
        ASSERT_EQ(Q.size(1), 1);
        ASSERT_EQ(Q.size(2), 1);
        EXPECT_EQ(Q[0].re, 1.0);
        EXPECT_EQ(Q[0].im, 0.0);
    }
}

TEST(HeRUSpatialMapping, CopyIsIndependentOfTheConfiguration)
{
    auto cfg = config("CBW20", false, "Custom", matrix(2, 2, 1));
    coder::array<creal_T, 3> Q;
    heExtractRUFromSpatialMappingMatrix(cfg, Q);
    // Entry (0, 0, 0) started as 0 and no real part made by matrix() is negative, so reading -7
    // from Q would mean that it shares storage with the configuration.
    cfg.SpatialMappingMatrix.at(0, 0, 0) = {-7.0, 0.0};
    EXPECT_EQ(Q.at(0, 0, 0).re, 0.0);
}

TEST(HeRUSpatialMapping, RefusesAPerSubcarrierMatrixShorterThanTheRUsLastRow)
{
    coder::array<creal_T, 3> Q;
    try {
        // 200 rows exceed the 106 tones of the RU, so the matrix counts as per-subcarrier and rows
        // 137..242 are wanted. It ends at row 200, and copying without the refusal would read past
        // its end.
        heExtractRUFromSpatialMappingMatrix(config("CBW20", true, "Custom", matrix(200, 1, 1), true), Q);
        ADD_FAILURE() << "not refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("200 rows has no row 242"), std::string::npos) << e.what();
    }
}

}  // namespace
