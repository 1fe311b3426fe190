// What a warm engine takes from the heap for a PPDU through the whole receive
// road: once the engine has decoded a stream, decoding the same stream again
// into the same results must make no more allocations than the case's
// ceiling (the data recovery itself makes none). Non-HT, BCC-coded HT and VHT
// PPDUs take nothing; the other ceilings count the per-call temporaries the
// signalling, training and decoding stages of those formats still build; they
// are lowered as those move into the receive state, down to zero. The PPDU's MPDU must come back
// whole both times; its FCS is the 802.11 CRC-32 computed bit by bit.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <vector>

#include "baseband/api/receive_call.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "receive_test_support.h"
#include "tests/baseband/support/allocation_count.h"

namespace {

using cf = std::complex<float>;

struct WarmCase {
    const char* name;
    std::uint8_t format, mcs, coding;
    std::uint16_t cbw;
    int octets;
    long ceiling;  // allocations a warm decode may still make
};

// One PPDU (the transmitter closes the MPDU with its FCS) between stretches of idle noise, samples x 1 antenna.
std::vector<cf> stream(const WarmCase& c, const std::vector<std::uint8_t>& mpdu)
{
    BasebandWrapper tx(0);
    BasebandTxModulationParameters m = tx_test::params(c.format, c.mcs);
    m.coding = {c.coding};
    m.cbw = c.cbw;
    m.samplingRate = c.cbw * 1e6;
    std::vector<cf> ppdu;
    tx.frame2BasebandSignal(std::vector<std::vector<std::vector<std::uint8_t>>>{{mpdu}}, m, &ppdu, nullptr);
    rx_api_test::Stream s;
    s.idle(16u * c.cbw);
    for (cf& v : ppdu) v *= rx_api_test::kPeak;
    s.ppdu(ppdu);
    s.idle(400u * c.cbw);
    return s.samples;
}

// What decoding the stream to its end gave: the MPDUs of the decoded PPDUs
// and the allocations made inside the engine's calls.
struct Decoded {
    std::vector<std::vector<std::uint8_t>> mpdus;
    long engineAllocations = 0;
};

// `first` is the hardware index of the stream's first sample.
Decoded decode(ZuvevuriruZedudored& engine, std::vector<cf>& x, std::int64_t first, std::uint16_t cbw,
               RxDecodingResults& r)
{
    RxDecodingParameters p;
    buildRxDecodingParameters(rx_api_test::rxParams(cbw, first), p);
    ZD::coder::array<creal32_T, 2> block;
    block.set(reinterpret_cast<creal32_T*>(x.data()), static_cast<int>(x.size()), 1);
    ZD::coder::array<creal32_T, 2> none;
    none.set_size(0, 1);
    Decoded d;
    const ZD::coder::array<creal32_T, 2>* input = &block;
    for (;;) {
        {
            const zdtest::AllocationCount count;
            engine.PPDUSignal2Frame(*input, &p, &r);
            d.engineAllocations += count.value();
        }
        if (r.decodingFinished != 0 && r.mpdus.numel() > 0) {
            for (int j = 0; j < r.mpdus[0].f1.numel(); ++j) {
                const auto& octets = r.mpdus[0].f1[j].f1;
                d.mpdus.emplace_back(octets.begin(), octets.end());
            }
        }
        if (r.hasSignalsRemain == 0) break;
        input = &none;
    }
    return d;
}

TEST(WarmReceiveAllocations, SecondDecodeOfAStreamStaysWithinItsCeiling)
{
    const WarmCase cases[] = {
        {"NonHT 54 Mbit/s", 0, 7, 0, 20, 1500, 0},
        {"HT MCS7 BCC", 1, 7, 0, 20, 1500, 0},
        {"HT MCS3 LDPC", 1, 3, 1, 20, 600, 4},
        {"VHT MCS9 LDPC 80 MHz", 2, 9, 1, 80, 4000, 0},
        {"VHT MCS4 BCC 40 MHz", 2, 4, 0, 40, 700, 0},
        {"HE SU MCS7 LDPC", 3, 7, 1, 20, 1000, 45},
    };
    for (const WarmCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> mpdu = tx_test::mpdu(c.octets, 3);
        const std::vector<std::uint8_t> sent = rx_api_test::withFCS(mpdu);
        std::vector<cf> x = stream(c, mpdu);
        ZuvevuriruZedudored engine;
        RxDecodingResults r;
        const Decoded cold = decode(engine, x, 0, c.cbw, r);
        EXPECT_EQ(cold.mpdus, std::vector<std::vector<std::uint8_t>>{sent});
        const Decoded warm = decode(engine, x, static_cast<std::int64_t>(x.size()), c.cbw, r);
        EXPECT_EQ(warm.mpdus, std::vector<std::vector<std::uint8_t>>{sent});
        EXPECT_LE(warm.engineAllocations, c.ceiling);
    }
}

}  // namespace
