// EHT-SIG equalisation with the content-channel copies combined, against the
// layout of the standard's EHT-SIG: 52 data tones per 20 MHz subchannel;
// with OFDMA each 80 MHz subblock carries its own content channels 1 and 2
// (subchannels 1, 3 and 2, 4 of it), so its 40 MHz halves are copies of one
// another; non-OFDMA MU-MIMO repeats the two content channels in every
// 40 MHz; a single-user PPDU repeats its one content channel in every
// 20 MHz. Through a flat channel of gain 1 on every tone, zero forcing
// gives the mean of the copies, MMSE their sum over (copies + noise).
#include "baseband/rx/signalling_eht/sig_equalise_eht.h"

#include <gtest/gtest.h>

#include <random>

#include "baseband/config/formats/config_text.h"

namespace {

using ZD::coder::array;

struct Case {
    const char* bandwidth;
    double compressionMode;
    int antennas;
    int rows;    // of the result
    int copies;  // of each row, per receive antenna
};

TEST(EHTSIGEqualise, CopiesOfTheContentChannelsCombine)
{
    const Case cases[] = {
        {"CBW20", 0, 1, 52, 1},  {"CBW40", 0, 1, 104, 1}, {"CBW80", 0, 1, 104, 2}, {"CBW80", 0, 2, 104, 2},
        {"CBW160", 0, 1, 208, 2}, {"CBW320", 0, 1, 416, 2}, {"CBW80", 2, 1, 104, 2}, {"CBW160", 2, 1, 104, 4},
        {"CBW80", 1, 1, 52, 4},  {"CBW80", 1, 2, 52, 4},  {"CBW20", 1, 1, 52, 1},
    };
    for (const Case& c : cases) {
        for (const float noise : {0.0F, 0.5F}) {
            SCOPED_TRACE(std::string(c.bandwidth) + " mode " + std::to_string(c.compressionMode) + " antennas " +
                         std::to_string(c.antennas) + " noise " + std::to_string(noise));
            ZD::wlanEHTRecoveryConfig cfg;
            cfg.init(ZD::config::makeText(c.bandwidth));
            cfg.CompressionMode = c.compressionMode;
            const int mhz = std::stoi(std::string(c.bandwidth).substr(3));
            const int tones = 52 * mhz / 20, symbols = 3;
            std::mt19937 rng(9);
            std::uniform_real_distribution<float> u(-1.0F, 1.0F);
            array<creal32_T, 3> x, h, out;
            x.set_size(tones, symbols, c.antennas);
            h.set_size(tones, 1, c.antennas);
            for (creal32_T& v : x) v = {u(rng), u(rng)};
            for (creal32_T& v : h) v = {1.0F, 0.0F};
            ZD::wlanEHTEqualize(x, h, noise, cfg, out);
            ASSERT_EQ(out.size(0), c.rows);
            ASSERT_EQ(out.size(1), symbols);
            ASSERT_EQ(out.size(2), 1);
            // Subblocks of `block` input rows give `width` result rows each.
            const int blocks = c.compressionMode == 0 ? (mhz + 79) / 80 : 1;
            const int width = c.rows / blocks, block = tones / blocks;
            const float branches = static_cast<float>(c.copies * c.antennas);
            for (int b = 0; b < blocks; ++b) {
                for (int i = 0; i < width; ++i) {
                    for (int n = 0; n < symbols; ++n) {
                        creal32_T sum{0, 0};
                        for (int r = 0; r < c.antennas; ++r) {
                            for (int g = 0; g < c.copies; ++g) {
                                const creal32_T v = x[b * block + g * width + i + tones * (n + symbols * r)];
                                sum.re += v.re;
                                sum.im += v.im;
                            }
                        }
                        const creal32_T got = out[b * width + i + c.rows * n];
                        ASSERT_NEAR(got.re, sum.re / (branches + noise), 1e-5) << b << " " << i << " " << n;
                        ASSERT_NEAR(got.im, sum.im / (branches + noise), 1e-5) << b << " " << i << " " << n;
                    }
                }
            }
        }
    }
}

}  // namespace
