#include "baseband/tx/fields/sig_field_coding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "baseband/config/formats/config_text.h"
#include "baseband/config/tones/ofdm_info_legacy.h"

namespace {

namespace wi = ZD::wlan::internal;

std::vector<double> valuesOf(const ZD::coder::array<double, 1>& a) { return {a.data(), a.data() + a.numel()}; }

// g is the plan the tone plan works out for this bandwidth text.
template <class BandwidthText>
void expectThePlanOf(const BandwidthText& bandwidth, const wi::LegacySigGeometry& g)
{
    wi::LegacySigGeometry e;
    e.fftLength = wi::vhtOFDMInfo(bandwidth, e.active, e.bins, e.binsCopy, e.dataPositions, e.pilotPositions,
                                  e.sampleRate, e.cpLength, e.numSubchannels, e.numTones);
    EXPECT_EQ(g.fftLength, e.fftLength);
    EXPECT_EQ(g.sampleRate, e.sampleRate);
    EXPECT_EQ(g.cpLength, e.cpLength);
    EXPECT_EQ(g.numSubchannels, e.numSubchannels);
    EXPECT_EQ(g.numTones, e.numTones);
    EXPECT_EQ(valuesOf(g.active), valuesOf(e.active));
    EXPECT_EQ(valuesOf(g.bins), valuesOf(e.bins));
    EXPECT_EQ(valuesOf(g.dataPositions), valuesOf(e.dataPositions));
    EXPECT_EQ(valuesOf(g.pilotPositions), valuesOf(e.pilotPositions));
}

// The SIG plan of every bandwidth the legacy fields know is built once and
// is what the tone plan gives; another text is worked out into the caller's
// geometry every time.
TEST(LegacySigGeometry, KnownBandwidthsAreBuiltOnceAsThePlanGivesThem)
{
    for (const char* text : {"CBW20", "CBW40", "CBW80", "CBW160"}) {
        SCOPED_TRACE(text);
        const ZD::config::Text bandwidth = ZD::config::makeText(text);
        wi::LegacySigGeometry own;
        const wi::LegacySigGeometry& g = wi::legacySigGeometry(bandwidth, own);
        EXPECT_NE(&g, &own);
        wi::LegacySigGeometry again;
        EXPECT_EQ(&wi::legacySigGeometry(bandwidth, again), &g);

        expectThePlanOf(bandwidth, g);
        EXPECT_EQ(g.dataPositions.numel(), 48 * static_cast<int>(g.numSubchannels));
    }
    // Other texts are worked out into the caller's geometry: CBW320 with its
    // sixteen subchannels, a lower-case text (matched exactly) with one.
    for (const auto& [text, subchannels] : {std::pair{"CBW320", 16.0}, std::pair{"cbw20", 1.0}}) {
        wi::LegacySigGeometry own;
        const wi::LegacySigGeometry& g = wi::legacySigGeometry(ZD::config::makeText(text), own);
        EXPECT_EQ(&g, &own) << text;
        EXPECT_EQ(own.numSubchannels, subchannels) << text;
        EXPECT_EQ(own.dataPositions.numel(), 48 * static_cast<int>(subchannels)) << text;
    }
}

// A five-character text (the form HT configurations hold) takes the plan
// built once when it is a known bandwidth, the same plan the tone plan gives
// for those five characters; another is worked out into the caller's geometry.
TEST(LegacySigGeometry, FiveCharacterTextsOfKnownBandwidthsTakeThePlanBuiltOnce)
{
    for (const char* text : {"CBW20", "CBW40"}) {
        SCOPED_TRACE(text);
        char five[5];
        std::memcpy(five, text, 5);
        wi::LegacySigGeometry own;
        const wi::LegacySigGeometry& g = wi::legacySigGeometry(five, own);
        EXPECT_NE(&g, &own);
        wi::LegacySigGeometry other;
        EXPECT_EQ(&wi::legacySigGeometry(ZD::config::makeText(text), other), &g);

        expectThePlanOf(five, g);
    }
    const char lower[5] = {'c', 'b', 'w', '2', '0'};
    wi::LegacySigGeometry own;
    EXPECT_EQ(&wi::legacySigGeometry(lower, own), &own);
    EXPECT_EQ(own.dataPositions.numel(), 48);
}

}  // namespace
