#include "baseband/tx/data/data_grid_tones.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "baseband/numeric/kernel_registry.h"
#include "baseband/tx/fields/cyclic_shift.h"

namespace {

namespace wi = ZD::wlan::internal;
using ZD::numeric::InstructionSet;

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Every vector form of the data-tone fill gives each row the scalar products
// of its point with the row's rotation and then its phase, to the bit, with
// points and factors that take zeros of both signs, subnormals and
// infinities (so products that are NaN), and the points read again from the first once the symbol's are
// used up. Rows the kernel does not reach keep their value.
TEST(DataGridTones, VectorFormsGiveTheScalarProducts)
{
    struct Form {
        const char* name;
        InstructionSet isa;
        wi::FillDataQuads* fill;
    };
    const Form forms[] = {{"avx2", InstructionSet::avx2, &wi::fillDataQuadsAvx2},
                          {"avx512", InstructionSet::avx512, &wi::fillDataQuadsAvx512}};
    const double odd[] = {0.0,
                          -0.0,
                          std::numeric_limits<double>::denorm_min(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::infinity(),
                          1.0,
                          -1.0};
    std::mt19937 random(5);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    auto part = [&] { return random() % 5 == 0 ? odd[random() % 7] : value(random); };

    int ran = 0;
    for (const Form& form : forms) {
        if (!ZD::numeric::instructionSetEnabled(form.isa)) continue;
        ++ran;
        // Points read three times, two tones left to the caller; a symbol's
        // points, not whole quads, each read once.
        const int shapes[][3] = {{8, 22, 20}, {10, 10, 8}};  // points, tones, tones the kernel fills
        for (const auto& [nsd, dataTones, filled] : shapes) {
            for (const bool phased : {false, true}) {
                const int rows = 40;
                std::vector<creal_T> data(nsd);
                for (creal_T& p : data) p = {part(), part()};
                auto factors = std::make_unique<wi::ToneFactors>();
                std::vector<int> dataRows(dataTones);
                for (int d = 0; d < dataTones; ++d) {
                    dataRows[d] = (d * 7 + 3) % rows;  // rows out of order
                    factors->rotationRe[d] = part();
                    factors->rotationIm[d] = part();
                    factors->phaseRe[d] = part();
                    factors->phaseIm[d] = part();
                }
                std::vector<creal_T> column(rows, creal_T{9.0, 9.0});
                const int done =
                    form.fill(column.data(), data.data(), nsd, dataRows.data(), dataTones, *factors, phased);
                const std::string where =
                    std::string(form.name) + (phased ? ", phased, " : ", unphased, ") + std::to_string(nsd) + " points";
                ASSERT_EQ(done, filled) << where;
                std::vector<bool> written(rows, false);
                for (int d = 0; d < done; ++d) {
                    creal_T want = wi::complexProduct(data[d % nsd], {factors->rotationRe[d], factors->rotationIm[d]});
                    if (phased) want = wi::complexProduct({factors->phaseRe[d], factors->phaseIm[d]}, want);
                    const creal_T got = column[dataRows[d]];
                    EXPECT_TRUE(sameBits(got.re, want.re) && sameBits(got.im, want.im)) << where << ", tone " << d;
                    written[dataRows[d]] = true;
                }
                for (int r = 0; r < rows; ++r) {
                    if (!written[r]) {
                        EXPECT_TRUE(column[r].re == 9.0 && column[r].im == 9.0) << where << ", row " << r;
                    }
                }
            }
        }
    }
    if (ran == 0) GTEST_SKIP() << "no vector form runs here";
}

}  // namespace
