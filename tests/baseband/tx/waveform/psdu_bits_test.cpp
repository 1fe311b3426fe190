// The PSDU's bits taken from the input bits: the head of the input read in
// place when it holds them all, the input repeated otherwise (a copy); both
// the bits selectPSDUBits gives.
#include "baseband/tx/waveform/waveform_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ZD::coder::array;

TEST(PsduBits, HeadReadInPlaceOrRepeatedInput)
{
    struct Case {
        int have;
        double bitCount;
        bool inPlace;
    };
    const Case cases[] = {
        {24, 16.0, true}, {24, 24.0, true}, {24, 23.6, true},  // round(23.6) = 24
        {24, 40.0, false}, {24, 24.6, false},                  // more than the input: repeated
        {24, 0.4, false},  {0, 8.0, false},                    // none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.have << " bits for " << c.bitCount);
        array<signed char, 1> in;
        in.set_size(c.have);
        for (int i = 0; i < c.have; ++i) in[i] = static_cast<signed char>((i * 5 + i / 3) % 2);
        array<signed char, 1> expected;
        ZD::wlan::internal::selectPSDUBits(in, c.bitCount, expected);
        array<signed char, 1> view;
        array<signed char, 1> copy;
        const array<signed char, 1>& got = ZD::wlan::internal::psduBitsInPlace(in, c.bitCount, view, copy);
        EXPECT_EQ(&got == &view, c.inPlace);
        if (c.inPlace) {
            EXPECT_EQ(got.data(), in.data());
        }
        ASSERT_EQ(got.numel(), expected.numel());
        EXPECT_EQ(std::vector<signed char>(got.begin(), got.end()),
                  std::vector<signed char>(expected.begin(), expected.end()));
    }
}

}  // namespace
