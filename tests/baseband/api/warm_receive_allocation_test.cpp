// What a warm engine takes from the heap for a PPDU through the whole receive
// road: once the engine has decoded a stream, decoding the same stream again
// into the same results must make no more allocations than the case's
// ceiling (the data recovery itself makes none). The ceilings count the
// per-call temporaries the stages still build; they are lowered as those move
// into the receive state and its caches, down to zero. Every user's MPDU must
// come back whole both times; its FCS is the 802.11 CRC-32 computed bit by
// bit. The allocation codes are the standard's: HE 20 MHz code 15 is the RUs
// 52 52 26 52 52 (five users), HE code 192 one 242-tone RU with one user
// (one per 20 MHz at 80 MHz), code 96 two 106-tone RUs, code 194 one
// 242-tone RU shared by three users, EHT code 0 nine 26-tone RUs, EHT code 15
// (like HE code 15) the RUs 52 52 26 52 52, EHT code 64 one
// 242-tone RU with one user, EHT code 65 one 242-tone RU with two users, and
// at 80 MHz the codes 64 28 96 29 a 242-tone RU and a 484+242-tone MRU.
// An engine that goes from one format and
// layout to the next must give each PPDU what a fresh engine gives it, to
// the bit: nothing it keeps from one PPDU may leak into the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "baseband/api/baseband_wrapper.h"
#include "baseband/api/receive_call.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/frontend/rx_stream_state.h"
#include "receive_test_support.h"
#include "tests/baseband/support/allocation_count.h"

namespace {

using cf = std::complex<float>;
using Mpdus = std::vector<std::vector<std::uint8_t>>;

struct WarmCase {
    const char* name;
    std::uint8_t format;  // 0 Non-HT, 1 HT, 2 VHT, 3 HE SU, 4 HE MU, 5 EHT SU, 6 EHT MU
    std::uint16_t cbw;
    std::vector<std::uint8_t> allocation, mcs, coding, sts;  // per user
    int antennas;
    int octets;                // the first user's MPDU; user u sends 9 u octets more
    std::uint8_t ldpcMethod;   // 2 layered belief propagation, 3 normalised min-sum
    long ceiling;              // allocations a warm decode may still make
    bool extendedRange = false;  // HE SU only
    bool highDoppler = false;    // HE only: a midamble every 10 data symbols
};

// Each user's MPDU (without its FCS).
std::vector<Mpdus> mpdus(const WarmCase& c)
{
    std::vector<Mpdus> users;
    for (std::size_t u = 0; u < c.mcs.size(); ++u) {
        users.push_back({tx_test::mpdu(c.octets + 9 * static_cast<int>(u), static_cast<std::uint8_t>(5 + 13 * u))});
    }
    return users;
}

// One PPDU between stretches of idle noise, samples x antennas in column-major
// order (every antenna sees its own transmit chain).
std::vector<cf> stream(const WarmCase& c, const std::vector<Mpdus>& users)
{
    BasebandWrapper tx(0);
    BasebandTxModulationParameters m = tx_test::params(c.format, c.mcs[0]);
    m.cbw = c.cbw;
    m.samplingRate = c.cbw * 1e6;
    m.mcs = c.mcs;
    m.coding = c.coding;
    m.numSTS = c.sts;
    m.allocationIndex = c.allocation;
    m.numTxAntennas = static_cast<std::uint8_t>(c.antennas);
    m.txHEExtendedRange = c.extendedRange ? 1 : 0;
    m.heHighDoppler = c.highDoppler ? 1 : 0;
    std::vector<cf> ppdu;
    tx.frame2BasebandSignal(users, m, &ppdu, nullptr);
    const std::size_t n = ppdu.size() / static_cast<std::size_t>(c.antennas);
    std::vector<cf> out;
    for (int a = 0; a < c.antennas; ++a) {
        std::vector<cf> chain(ppdu.begin() + static_cast<std::ptrdiff_t>(a * n),
                              ppdu.begin() + static_cast<std::ptrdiff_t>((a + 1) * n));
        for (cf& v : chain) v *= rx_api_test::kPeak;
        rx_api_test::Stream s;
        s.rng.seed(7 + static_cast<unsigned>(a));
        s.idle(16u * c.cbw);
        s.ppdu(chain);
        s.idle(400u * c.cbw);
        out.insert(out.end(), s.samples.begin(), s.samples.end());
    }
    return out;
}

// What decoding the stream to its end gave: every user's MPDUs of the decoded
// PPDUs, their channel estimates and EVM values in the order reported, and the
// allocations made inside the engine's calls.
struct Decoded {
    std::vector<Mpdus> users;
    std::vector<float> csi, evm;
    long engineAllocations = 0;
};

// `first` is the hardware index of the stream's first sample.
Decoded decode(ZuvevuriruZedudored& engine, std::vector<cf>& x, int antennas, std::int64_t first,
               const WarmCase& c, RxDecodingResults& r)
{
    BasebandRxDecodingParameters b = rx_api_test::rxParams(c.cbw, first);
    b.ldpcDecodingMethod = c.ldpcMethod;
    RxDecodingParameters p;
    buildRxDecodingParameters(b, p);
    const int rows = static_cast<int>(x.size()) / antennas;
    ZD::coder::array<creal32_T, 2> block;
    block.set(reinterpret_cast<creal32_T*>(x.data()), rows, antennas);
    ZD::coder::array<creal32_T, 2> none;
    none.set_size(0, antennas);
    Decoded d;
    const ZD::coder::array<creal32_T, 2>* input = &block;
    for (;;) {
        {
            // The history grows with the stream, up to its length, whatever
            // the PPDUs: each growth is one allocation, not counted here.
            const auto& history = rxStreamState(&engine).holder.historyBuffer;
            const int rowsBefore = history.size(0);
            const zdtest::AllocationCount count;
            engine.PPDUSignal2Frame(*input, &p, &r);
            d.engineAllocations += count.value() - (history.size(0) != rowsBefore ? 1 : 0);
        }
        if (r.decodingFinished != 0) {
            for (int u = 0; u < r.mpdus.numel(); ++u) {
                Mpdus user;
                for (int j = 0; j < r.mpdus[u].f1.numel(); ++j) {
                    const auto& octets = r.mpdus[u].f1[j].f1;
                    user.emplace_back(octets.begin(), octets.end());
                }
                d.users.push_back(user);
            }
            for (int u = 0; u < r.csi.numel(); ++u) {
                for (const auto& block : r.csi[u].f1) {
                    for (const creal32_T& v : block.f1) {
                        d.csi.push_back(v.re);
                        d.csi.push_back(v.im);
                    }
                }
            }
            d.evm.insert(d.evm.end(), r.evm.begin(), r.evm.end());
        }
        if (r.hasSignalsRemain == 0) break;
        input = &none;
    }
    return d;
}

// The users' MPDUs sorted: the order of reported users follows the signalling's
// content channels, which the MU receive tests check.
std::vector<Mpdus> inAnyOrder(std::vector<Mpdus> users)
{
    std::sort(users.begin(), users.end());
    return users;
}

// One PPDU of every format, the EHT ones in several layouts, with the
// allocations a warm decode of each may still make.
const std::vector<WarmCase>& warmCases()
{
    static const std::vector<WarmCase> cases = {
        {"NonHT 54 Mbit/s", 0, 20, {}, {7}, {0}, {1}, 1, 1500, 2, 0},
        {"HT MCS7 BCC", 1, 20, {}, {7}, {0}, {1}, 1, 1500, 2, 0},
        {"HT MCS3 LDPC", 1, 20, {}, {3}, {1}, {1}, 1, 600, 2, 0},
        {"VHT MCS9 LDPC 80 MHz", 2, 80, {}, {9}, {1}, {1}, 1, 4000, 2, 0},
        {"VHT MCS4 BCC 40 MHz", 2, 40, {}, {4}, {0}, {1}, 1, 700, 2, 0},
        {"HE SU MCS7 LDPC 20 MHz", 3, 20, {}, {7}, {1}, {1}, 1, 1000, 2, 0},
        {"HE SU MCS11 LDPC 80 MHz min-sum", 3, 80, {}, {11}, {1}, {1}, 1, 4000, 3, 0},
        {"HE MU 52 52 26 52 52", 4, 20, {15}, {1, 2, 3, 4, 5}, {0, 1, 0, 1, 1}, {1, 1, 1, 1, 1}, 1, 60, 2, 0},
        {"HE extended-range SU MCS0 BCC", 3, 20, {}, {0}, {0}, {1}, 1, 300, 2, 0, true},
        {"HE SU MCS3 LDPC with midambles", 3, 20, {}, {3}, {1}, {1}, 1, 3000, 2, 0, false, true},
        {"HE SU MCS5 LDPC 2x2 40 MHz", 3, 40, {}, {5}, {1}, {2}, 2, 800, 2, 0},
        {"HE MU 80 MHz four 242-tone users", 4, 80, {192, 192, 192, 192}, {3, 4, 5, 6}, {1, 1, 0, 1}, {1, 1, 1, 1}, 1,
         300, 2, 0},
        {"HE MU 40 MHz 242 + 106 + 106", 4, 40, {192, 96}, {5, 2, 8}, {0, 1, 0}, {1, 1, 1}, 1, 200, 2, 0},
        {"HE MU compressed full-band MU-MIMO 3x3", 4, 20, {194}, {2, 4, 1}, {1, 0, 1}, {1, 1, 1}, 3, 200, 2, 0},
        {"EHT SU MCS13 2x2 160 MHz min-sum", 5, 160, {}, {13}, {1}, {2}, 2, 8000, 3, 0},
        {"EHT MU nine 26-tone users", 6, 20, {0}, {0, 1, 2, 3, 4, 5, 6, 7, 0}, std::vector<std::uint8_t>(9, 0),
         std::vector<std::uint8_t>(9, 1), 1, 200, 2, 0},
        {"EHT MU eight 242-tone users 160 MHz", 6, 160, {64, 64, 64, 64, 64, 64, 64, 64},
         std::vector<std::uint8_t>(8, 9), std::vector<std::uint8_t>(8, 1), std::vector<std::uint8_t>(8, 1), 1, 400,
         3, 0},
        {"EHT SU MCS0 BCC 20 MHz", 5, 20, {}, {0}, {0}, {1}, 1, 300, 2, 0},
        {"EHT SU MCS15 (DCM BPSK) LDPC 20 MHz", 5, 20, {}, {15}, {1}, {1}, 1, 100, 2, 0},
        {"EHT MU 52 52 26 52 52", 6, 20, {15}, {3, 5, 1, 7, 9}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, 1, 200, 2, 0},
        {"EHT MU 242-tone RU and 484+242-tone MRU 80 MHz", 6, 80, {64, 28, 96, 29}, {5, 8}, {1, 1}, {1, 1}, 1, 300, 2,
         0},
        {"EHT MU two users sharing a 242-tone RU 2x2", 6, 20, {65}, {4, 2}, {1, 1}, {1, 1}, 2, 300, 2, 0},
    };
    return cases;
}

TEST(WarmReceiveAllocations, SecondDecodeOfAStreamStaysWithinItsCeiling)
{
    for (const WarmCase& c : warmCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<Mpdus> users = mpdus(c);
        std::vector<Mpdus> sent;
        for (const Mpdus& u : users) sent.push_back({rx_api_test::withFCS(u[0])});
        std::vector<cf> x = stream(c, users);
        const std::int64_t rows = static_cast<std::int64_t>(x.size()) / c.antennas;
        ZuvevuriruZedudored engine;
        RxDecodingResults r;
        const Decoded cold = decode(engine, x, c.antennas, 0, c, r);
        EXPECT_EQ(inAnyOrder(cold.users), inAnyOrder(sent));
        const Decoded warm = decode(engine, x, c.antennas, rows, c, r);
        EXPECT_EQ(inAnyOrder(warm.users), inAnyOrder(sent));
        EXPECT_LE(warm.engineAllocations, c.ceiling);
    }
}

TEST(WarmReceive, AnEngineGivesEachPPDUInTurnWhatAFreshEngineGives)
{
    // The cases in order, then in reverse: each follows both its neighbours.
    const std::vector<WarmCase>& cases = warmCases();
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < cases.size(); ++k) order.push_back(k);
    for (std::size_t k = cases.size(); k-- > 0;) order.push_back(k);
    ZuvevuriruZedudored kept;
    RxDecodingResults keptResults;
    std::int64_t first = 0;
    for (const std::size_t k : order) {
        const WarmCase& c = cases[k];
        SCOPED_TRACE(c.name);
        const std::vector<Mpdus> users = mpdus(c);
        std::vector<Mpdus> sent;
        for (const Mpdus& u : users) sent.push_back({rx_api_test::withFCS(u[0])});
        std::vector<cf> x = stream(c, users);
        ZuvevuriruZedudored fresh;
        RxDecodingResults freshResults;
        const Decoded reference = decode(fresh, x, c.antennas, 0, c, freshResults);
        const Decoded got = decode(kept, x, c.antennas, first, c, keptResults);
        first += static_cast<std::int64_t>(x.size()) / c.antennas;
        EXPECT_EQ(inAnyOrder(got.users), inAnyOrder(sent));
        EXPECT_EQ(got.users, reference.users);
        EXPECT_FALSE(reference.csi.empty());
        EXPECT_EQ(got.csi, reference.csi);
        EXPECT_EQ(got.evm, reference.evm);
    }
}

// What a wrapper's steps through the stream gave: the decoded PPDUs' MPDUs in
// the order reported and the allocations made inside the steps. Each step's
// result is let go before the next step, as a caller that has read it does.
struct WrapperPass {
    std::vector<Mpdus> users;
    long allocations = 0;
};

WrapperPass wrapperPass(BasebandWrapper& wrapper, const std::vector<cf>& x, std::uint8_t antennas,
                        std::int64_t first, const WarmCase& c)
{
    BasebandRxDecodingParameters b = rx_api_test::rxParams(c.cbw, first);
    b.ldpcDecodingMethod = c.ldpcMethod;
    const auto rows = static_cast<std::uint32_t>(x.size() / antennas);
    const std::uint32_t perStep = BasebandWrapper::rowsPerDecodingStep(b, antennas);
    std::vector<cf> piece;
    WrapperPass pass;
    for (std::uint32_t at = 0; at < rows; at += perStep) {
        const std::uint32_t count = std::min(perStep, rows - at);
        piece.resize(std::size_t{count} * antennas);
        for (std::size_t a = 0; a < antennas; ++a) {
            std::copy_n(x.begin() + static_cast<std::ptrdiff_t>(a * rows + at), count,
                        piece.begin() + static_cast<std::ptrdiff_t>(a * count));
        }
        b.firstSampleHardwareIndex = first + at;
        bool remain = true;
        for (std::uint32_t n = count; remain; n = 0) {
            std::pair<std::shared_ptr<BasebandRxDecodingResult>, bool> step;
            {
                const zdtest::AllocationCount counted;
                step = wrapper.basebandSignal2FrameOnce(piece.data(), n, antennas, b);
                pass.allocations += counted.value();
            }
            remain = step.second;
            if (step.first->decodingFinished) {
                for (const auto& user : step.first->mpdus) pass.users.push_back(user);
            }
        }
    }
    return pass;
}

TEST(WarmReceiveAllocations, AWarmWrapperPackagesResultsItsCallerLetGoWithoutTheHeap)
{
    // The wrapper's own share on top of the engine's (none for these cases
    // once warm): its result records and their lists are taken again.
    for (const WarmCase& c : warmCases()) {
        const std::string name = c.name;
        if (name != "HT MCS7 BCC" && name != "HE MU 52 52 26 52 52" &&
            name != "EHT MU two users sharing a 242-tone RU 2x2") {
            continue;
        }
        SCOPED_TRACE(name);
        const std::vector<Mpdus> users = mpdus(c);
        std::vector<Mpdus> sent;
        for (const Mpdus& u : users) sent.push_back({rx_api_test::withFCS(u[0])});
        const std::vector<cf> x = stream(c, users);
        const auto antennas = static_cast<std::uint8_t>(c.antennas);
        BasebandWrapper wrapper(1);
        const WrapperPass cold = wrapperPass(wrapper, x, antennas, 0, c);
        EXPECT_EQ(inAnyOrder(cold.users), inAnyOrder(sent));
        const WrapperPass warm =
            wrapperPass(wrapper, x, antennas, static_cast<std::int64_t>(x.size()) / c.antennas, c);
        EXPECT_EQ(inAnyOrder(warm.users), inAnyOrder(sent));
        EXPECT_EQ(warm.allocations, 0);
    }
}

TEST(WarmReceiveAllocations, PPDUsTakingTurnsAtOneConfigurationAllocateNothingOnceEachWasSeen)
{
    // Every 20 MHz single-antenna case in turn, twice: the second round finds
    // each format's and layout's arrays, allocations and sequences kept.
    std::vector<const WarmCase*> turn;
    for (const WarmCase& c : warmCases()) {
        if (c.cbw == 20 && c.antennas == 1) turn.push_back(&c);
    }
    ASSERT_GE(turn.size(), 6U);
    std::vector<std::vector<cf>> streams;
    for (const WarmCase* c : turn) streams.push_back(stream(*c, mpdus(*c)));
    ZuvevuriruZedudored engine;
    RxDecodingResults r;
    std::int64_t first = 0;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t k = 0; k < turn.size(); ++k) {
            SCOPED_TRACE(turn[k]->name);
            const Decoded d = decode(engine, streams[k], 1, first, *turn[k], r);
            first += static_cast<std::int64_t>(streams[k].size());
            EXPECT_EQ(d.users.size(), turn[k]->mcs.size());
            if (round == 1) {
                EXPECT_EQ(d.engineAllocations, 0);
            }
        }
    }
}

}  // namespace
