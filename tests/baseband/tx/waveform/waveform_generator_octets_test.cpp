// The Non-HT and HT generators fed with the PSDU's octets give, bit for bit,
// the waveform of the same PSDU fed as bits (each octet least significant bit
// first, unpacked here), on every path the data field takes: symbol tables
// into the grid or into points, the coded bits of two streams or of two
// encoders, LDPC, DSSS; and refuse too few octets.
#include "baseband/tx/waveform/waveform_generator.h"

#include "baseband/config/formats/config_text.h"
#include "baseband/engine/zuvevuriru_zedudored.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

using ZD::coder::array;
using ZD::config::makeText;

std::vector<std::uint8_t> randomOctets(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> octets(n);
    for (auto& o : octets) o = static_cast<std::uint8_t>(rng());
    return octets;
}

array<signed char, 1> bitsOfOctets(const std::vector<std::uint8_t>& octets)
{
    array<signed char, 1> bits;
    bits.set_size(static_cast<int>(8 * octets.size()));
    for (std::size_t k = 0; k < octets.size(); ++k) {
        for (int j = 0; j < 8; ++j) bits[static_cast<int>(8 * k) + j] = static_cast<signed char>((octets[k] >> j) & 1);
    }
    return bits;
}

ZD::wlanNonHTConfig nonHT(int mcs, const char* cbw, int chains, const char* modulation, double octets)
{
    ZD::wlanNonHTConfig cfg;
    cfg.init();
    cfg.MCS = mcs;
    ZD::config::assign(cfg.ChannelBandwidth, cbw);
    cfg.set_NumTransmitAntennas(chains);
    ZD::config::assign(cfg.Modulation, modulation);
    cfg.set_PSDULength(octets);
    return cfg;
}

ZD::wlanHTConfig ht(int mcs, int streams, const char* cbw, const char* coding, double octets)
{
    ZD::wlanHTConfig cfg;
    cfg.init();
    cfg.set_MCS(mcs);
    cfg.set_NumSpaceTimeStreams(streams);
    cfg.set_NumTransmitAntennas(streams);
    ZD::config::assign(cfg.ChannelBandwidth, cbw);
    cfg.set_ChannelCoding(makeText(coding));
    cfg.set_PSDULength(octets);
    return cfg;
}

struct Case {
    const char* name;
    std::variant<ZD::wlanNonHTConfig, ZD::wlanHTConfig> cfg;
    std::size_t octets;  // handed over; the configuration's PSDULength may be fewer
};

TEST(WaveformGeneratorOctets, GiveTheWaveformOfTheirBitsOnEveryDataPath)
{
    const Case cases[] = {
        {"Non-HT 54 Mbit/s, points into the grid", nonHT(7, "CBW20", 1, "OFDM", 1500), 1500},
        {"Non-HT 6 Mbit/s, points then the grid", nonHT(0, "CBW20", 1, "OFDM", 301), 301},
        {"Non-HT 24 Mbit/s duplicated over 40 MHz, two chains", nonHT(4, "CBW40", 2, "OFDM", 257), 257},
        {"Non-HT, octets past PSDULength left out", nonHT(5, "CBW20", 1, "OFDM", 200), 213},
        {"DSSS", nonHT(0, "CBW20", 1, "DSSS", 60), 60},
        {"HT MCS 7, points into the grid", ht(7, 1, "CBW20", "BCC", 1500), 1500},
        {"HT MCS 12, two streams", ht(12, 2, "CBW20", "BCC", 777), 777},
        {"HT MCS 31 at 40 MHz, two encoders", ht(31, 4, "CBW40", "BCC", 4000), 4000},
        {"HT MCS 5, LDPC", ht(5, 1, "CBW20", "LDPC", 999), 999},
        {"HT, octets past PSDULength left out", ht(3, 1, "CBW20", "BCC", 120), 128},
    };
    ZuvevuriruZedudored engine;
    array<creal_T, 2> fromOctets, fromBits;
    unsigned seed = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> octets = randomOctets(c.octets, seed++);
        const array<signed char, 1> bits = bitsOfOctets(octets);
        std::visit(
            [&](const auto& cfg) {
                ZD::wlanWaveformGenerator(&engine, std::span<const std::uint8_t>(octets), cfg, 2e-6, 93, fromOctets);
                ZD::wlanWaveformGenerator(&engine, bits, cfg, 2e-6, 93, fromBits);
            },
            c.cfg);
        ASSERT_GT(fromBits.numel(), 0);
        ASSERT_EQ(fromOctets.size(0), fromBits.size(0));
        ASSERT_EQ(fromOctets.size(1), fromBits.size(1));
        EXPECT_EQ(std::memcmp(fromOctets.data(), fromBits.data(), sizeof(creal_T) * fromBits.numel()), 0);
    }
}

TEST(WaveformGeneratorOctets, RefuseFewerOctetsThanPSDULength)
{
    ZuvevuriruZedudored engine;
    const std::vector<std::uint8_t> octets = randomOctets(99, 5);
    array<creal_T, 2> w;
    w.set_size(3, 1);
    try {
        ZD::wlanWaveformGenerator(&engine, std::span<const std::uint8_t>(octets), nonHT(7, "CBW20", 1, "OFDM", 100),
                                  0.0, 93, w);
        ADD_FAILURE() << "99 octets for a PSDU of 100 were taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("PSDU of 99 octets where PSDULength is 100"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(w.numel(), 0);
    EXPECT_THROW(ZD::wlanWaveformGenerator(&engine, std::span<const std::uint8_t>(octets),
                                           ht(7, 1, "CBW20", "BCC", 100), 0.0, 93, w),
                 std::invalid_argument);
    EXPECT_EQ(w.numel(), 0);
}

}  // namespace
