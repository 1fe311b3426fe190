// A decoded PSDU's MPDUs as the receive road keeps them: every MPDU found is
// kept, and one whose FCS fails (or that was salvaged behind a damaged
// delimiter) is flagged, never dropped with its neighbours.
#include <gtest/gtest.h>

#include <vector>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/road/decoded_ppdu.h"

namespace {

using Octets = std::vector<std::uint8_t>;

// The 802.11 FCS, bit by bit: CRC-32 (reflected 0xEDB88320), ones' complement,
// low octet first.
Octets closed(Octets mpdu)
{
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::uint8_t o : mpdu) {
        crc ^= o;
        for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ ((crc & 1U) != 0 ? 0xEDB88320U : 0U);
    }
    crc = ~crc;
    for (int k = 0; k < 4; ++k) mpdu.push_back(static_cast<std::uint8_t>(crc >> (8 * k)));
    return mpdu;
}

// HT delimiter of a length (CRC-8 x^8 + x^2 + x + 1 over the 16 header bits).
Octets delimiter(std::size_t length)
{
    Octets d = {static_cast<std::uint8_t>((length & 15) << 4), static_cast<std::uint8_t>(length >> 4), 0, 0x4E};
    unsigned c = 0xFF;
    for (int k = 0; k < 16; ++k) {
        const unsigned top = ((c >> 7) & 1U) ^ ((d[k / 8] >> (k % 8)) & 1U);
        c = ((c << 1) & 0xFF) ^ (top ? 0x07 : 0);
    }
    c = ~c & 0xFF;
    for (int j = 0; j < 8; ++j) d[2] |= static_cast<std::uint8_t>(((c >> (7 - j)) & 1U) << j);
    return d;
}

coder::array<signed char, 1> bitsOf(const Octets& o)
{
    coder::array<signed char, 1> bits;
    bits.set_size(static_cast<int>(8 * o.size()));
    for (int k = 0; k < bits.numel(); ++k) bits[k] = static_cast<signed char>((o[k / 8] >> (k % 8)) & 1);
    return bits;
}

Octets stored(const DecodedUser& u, int k) { return Octets(u.mpdus[k].f1.data(), u.mpdus[k].f1.data() + u.mpdus[k].f1.numel()); }

TEST(DecodedPPDU, AnAMPDUWithOneFailedMPDUKeepsTheGoodOnesAndFlagsTheBadOne)
{
    ZuvevuriruZedudored engine;
    const Octets a = closed(Octets(20, 0x11)), c = closed(Octets(36, 0x33));
    Octets b = closed(Octets(24, 0x22));
    b[3] ^= 0x40;  // damaged on the air
    Octets psdu;
    for (const Octets* m : {&a, static_cast<const Octets*>(&b), &c}) {
        const Octets d = delimiter(m->size());
        psdu.insert(psdu.end(), d.begin(), d.end());
        psdu.insert(psdu.end(), m->begin(), m->end());
    }
    DecodedPPDU decoded;
    decoded.start(1);
    DecodedUser& user = decoded.users[0];
    std::vector<std::uint8_t> octets;
    std::vector<MPDUExtent> found;
    EXPECT_EQ(storeAggregatedMPDUs(macFramingState(&engine), bitsOf(psdu), DelimiterVariant::HT, user, octets, found),
              2);
    ASSERT_EQ(user.mpduCount, 3);
    EXPECT_EQ(stored(user, 0), a);
    EXPECT_EQ(stored(user, 1), b);
    EXPECT_EQ(stored(user, 2), c);
    EXPECT_EQ(user.mpduFailed[0], 0);
    EXPECT_EQ(user.mpduFailed[1], 1);
    EXPECT_EQ(user.mpduFailed[2], 0);

    // The next PPDU's single MPDU replaces the list.
    EXPECT_FALSE(storeSingleMPDU(macFramingState(&engine), bitsOf(b), user, octets));
    ASSERT_EQ(user.mpduCount, 1);
    EXPECT_EQ(stored(user, 0), b);
    EXPECT_EQ(user.mpduFailed[0], 1);
    EXPECT_TRUE(storeSingleMPDU(macFramingState(&engine), bitsOf(a), user, octets));
    EXPECT_EQ(user.mpduFailed[0], 0);
}

}  // namespace
