// The PSDU's bits taken from the input bits: the head of the input read in
// place when it holds them all, the input repeated otherwise (a copy); both
// the bits selectPSDUBits gives.
#include "baseband/tx/waveform/waveform_frame.h"

#include <gtest/gtest.h>

#include <stdexcept>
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

namespace {

using ZD::cell_wrap_10;

std::vector<signed char> bitsOf(const array<signed char, 1>& a) { return std::vector<signed char>(a.begin(), a.end()); }

array<cell_wrap_10, 1> vectorsOf(const std::vector<int>& lengths, int seed)
{
    array<cell_wrap_10, 1> bits;
    bits.set_size(static_cast<int>(lengths.size()));
    for (int v = 0; v < bits.numel(); ++v) {
        bits[v].f1.set_size(lengths[static_cast<std::size_t>(v)]);
        for (int i = 0; i < bits[v].f1.numel(); ++i) bits[v].f1[i] = static_cast<signed char>((i * 7 + v + seed) % 3 % 2);
    }
    return bits;
}

}  // namespace

// Every user's PSDU: the bits selectPSDUBits gives, read in place where the
// given vector holds them, whether one vector serves all users or each has
// its own; the kept arrays reused from packet to packet, so that a view left
// from one packet must never be written through in the next.
TEST(PsduBits, EveryUserReadInPlaceOrCopiedAcrossPackets)
{
    struct Packet {
        std::vector<int> lengths;      // the given vectors' bit counts
        std::vector<double> octets;    // per user
        std::vector<bool> inPlace;     // per user
    };
    const Packet packets[] = {
        {{64}, {8.0, 5.0, 2.0}, {true, true, true}},      // one vector for three users
        {{40, 80}, {5.0, 10.0}, {true, true}},            // one each
        {{40, 16}, {5.0, 4.0}, {true, false}},            // the second repeated
        {{8}, {3.0, 1.0}, {false, true}},
        {{64, 64, 64}, {8.0, 8.0, 8.0}, {true, true, true}},
    };
    array<cell_wrap_10, 2> psdus, copies;
    int seed = 0;
    for (const Packet& p : packets) {
        SCOPED_TRACE(::testing::Message() << "packet " << seed);
        const array<cell_wrap_10, 1> bits = vectorsOf(p.lengths, seed++);
        const array<cell_wrap_10, 1> before = bits;
        array<double, 2> octets;
        octets.set_size(1, static_cast<int>(p.octets.size()));
        for (int u = 0; u < octets.numel(); ++u) octets[u] = p.octets[static_cast<std::size_t>(u)];
        const int users = octets.numel();
        ZD::wlan::internal::userPSDUBitsInPlace(bits, octets, users, psdus, copies);
        ASSERT_EQ(psdus.numel(), users);
        for (int u = 0; u < users; ++u) {
            const array<signed char, 1>& given = bits[bits.numel() == 1 ? 0 : u].f1;
            array<signed char, 1> expected;
            ZD::wlan::internal::selectPSDUBits(given, 8.0 * octets[u], expected);
            EXPECT_EQ(bitsOf(psdus[u].f1), bitsOf(expected)) << "user " << u;
            EXPECT_EQ(psdus[u].f1.data() == given.data(), p.inPlace[static_cast<std::size_t>(u)]) << "user " << u;
        }
        for (int v = 0; v < bits.numel(); ++v) EXPECT_EQ(bitsOf(bits[v].f1), bitsOf(before[v].f1));
    }
    // A single user's PSDU after a multi-user packet: the further cells hold
    // [1], written into cells of their own, not into the last packet's bits.
    const array<cell_wrap_10, 1> multi = vectorsOf({32, 32}, 8);
    array<double, 2> octets;
    octets.set_size(1, 2);
    octets[0] = octets[1] = 4.0;
    ZD::wlan::internal::userPSDUBitsInPlace(multi, octets, 2, psdus, copies);
    const std::vector<signed char> second = bitsOf(multi[1].f1);
    const array<cell_wrap_10, 1> single = vectorsOf({24, 24}, 4);
    ZD::wlan::internal::singleUserPSDUBitsInPlace(single, 16.0, psdus, copies);
    EXPECT_EQ(bitsOf(multi[1].f1), second);
    ASSERT_EQ(psdus.numel(), 2);
    EXPECT_EQ(psdus[0].f1.data(), single[0].f1.data());
    EXPECT_EQ(psdus[0].f1.numel(), 16);
    EXPECT_EQ(bitsOf(psdus[1].f1), std::vector<signed char>{1});
}

// Fewer vectors than users (and not one for all), or fewer PSDU lengths than
// users: refused.
TEST(PsduBits, TooFewVectorsOrLengthsRefused)
{
    array<cell_wrap_10, 2> psdus, copies;
    array<double, 2> octets;
    octets.set_size(1, 3);
    octets[0] = octets[1] = octets[2] = 2.0;
    EXPECT_THROW(ZD::wlan::internal::userPSDUBitsInPlace(vectorsOf({16, 16}, 0), octets, 3, psdus, copies),
                 std::invalid_argument);
    EXPECT_THROW(ZD::wlan::internal::userPSDUBitsInPlace(vectorsOf({16}, 0), octets, 4, psdus, copies),
                 std::invalid_argument);
}
