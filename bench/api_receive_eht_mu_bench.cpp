// Busy-channel decoding of EHT MU PPDUs (see busy_channel_decoding.h for what
// is reported): nine 26-tone users at 20 MHz (BCC, MCS 0 to 7), four 242-tone
// users at 80 MHz (LDPC, MCS 7 to 11) and eight 242-tone users at 160 MHz
// (LDPC, MCS 9), one antenna, 400 octets per user; the LDPC cases decoded by
// layered belief propagation (the default) and again by normalised min-sum.
// The split per decoded
// PPDU: trigger to format, the EHT-SIG, and the EHT-LTF and data of every
// user.
#include "bench/busy_channel_decoding.h"

namespace {

struct Case {
    std::uint16_t cbw;
    std::vector<std::uint8_t> allocation, mcs;
    std::uint8_t coding;
    std::uint8_t ldpcDecodingMethod;  // as the decoding parameters number them
};

const Case kCases[] = {{20, {0}, {0, 1, 2, 3, 4, 5, 6, 7, 0}, 0, 2},
                       {80, {64, 64, 64, 64}, {7, 9, 10, 11}, 1, 2},
                       {160, {64, 64, 64, 64, 64, 64, 64, 64}, {9, 9, 9, 9, 9, 9, 9, 9}, 1, 2},
                       {80, {64, 64, 64, 64}, {7, 9, 10, 11}, 1, 3},
                       {160, {64, 64, 64, 64, 64, 64, 64, 64}, {9, 9, 9, 9, 9, 9, 9, 9}, 1, 3}};

void BusyChannelDecodingEHTMU(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    BasebandTxModulationParameters m;
    m.frameFormat = 6;
    m.cbw = c.cbw;
    m.samplingRate = c.cbw * 1e6;
    m.allocationIndex = c.allocation;
    m.mcs = c.mcs;
    m.numSTS.assign(c.mcs.size(), 1);
    m.coding.assign(c.mcs.size(), c.coding);
    std::vector<std::vector<std::vector<std::uint8_t>>> users;
    for (std::size_t u = 0; u < c.mcs.size(); ++u) {
        users.push_back({std::vector<std::uint8_t>(400, static_cast<std::uint8_t>(0x5a + u))});
    }
    const busy_channel::Stream x = busy_channel::stream(m, users);
    BasebandRxDecodingParameters b;
    b.ldpcDecodingMethod = c.ldpcDecodingMethod;
    busy_channel::run(state, x, c.cbw, {{"detect_us", 0, 3}, {"sig_us", 3, 16}, {"ltf_data_us", 16, 18}}, b);
}

}  // namespace

BENCHMARK(BusyChannelDecodingEHTMU)
    ->ArgName("case")
    ->DenseRange(0, 4)
    ->Threads(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
