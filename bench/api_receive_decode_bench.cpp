// Busy-channel decoding of Non-HT 54 Mbit/s with 1500 octets, HT MCS 7 at
// 20 MHz and VHT MCS 9 at 80 MHz with LDPC, decoded by layered belief
// propagation (the default) and by normalised min-sum (see
// busy_channel_decoding.h for what is reported). The split per decoded PPDU:
// trigger to format, the signalling, the training (VHT-SIG-A to VHT-SIG-B) and the data.
#include "bench/busy_channel_decoding.h"

namespace {

struct Case {
    std::uint8_t format, mcs;
    std::uint16_t cbw;
    int octets;
    std::uint8_t coding;
    std::uint8_t ldpcDecodingMethod;  // as the decoding parameters number them
};

constexpr Case kCases[] = {
    {0, 7, 20, 1500, 0, 2}, {1, 7, 20, 1500, 0, 2}, {2, 9, 80, 4000, 1, 2}, {2, 9, 80, 4000, 1, 3}};

void BusyChannelDecoding(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    BasebandTxModulationParameters m;
    m.frameFormat = c.format;
    m.mcs = {c.mcs};
    m.numSTS = {1};
    m.coding = {c.coding};
    m.cbw = c.cbw;
    m.samplingRate = c.cbw * 1e6;
    const busy_channel::Stream x = busy_channel::stream(m, c.octets);
    BasebandRxDecodingParameters b;
    b.ldpcDecodingMethod = c.ldpcDecodingMethod;
    switch (c.format) {
    case 0:
        busy_channel::run(state, x, c.cbw, {{"detect_us", 0, 3}, {"sig_us", 3, 4}, {"ltf_us", 0, 0}, {"data_us", 4, 5}},
                          b);
        break;
    case 1:
        busy_channel::run(state, x, c.cbw, {{"detect_us", 0, 3}, {"sig_us", 3, 6}, {"ltf_us", 0, 0}, {"data_us", 6, 7}},
                          b);
        break;
    default:
        busy_channel::run(state, x, c.cbw,
                          {{"detect_us", 0, 3}, {"sig_us", 3, 8}, {"ltf_us", 8, 9}, {"data_us", 9, 10}}, b);
        break;
    }
}

}  // namespace

BENCHMARK(BusyChannelDecoding)
    ->ArgName("case")
    ->DenseRange(0, 3)
    ->Threads(1)
    ->Threads(2)
    ->Threads(4)
    ->Threads(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
