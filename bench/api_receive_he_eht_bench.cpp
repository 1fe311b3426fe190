// Busy-channel decoding of HE SU at 80 MHz, MCS 11 with LDPC (one stream, one
// antenna) and EHT SU at 160 MHz, MCS 13 with LDPC over two streams and two
// antennas, each decoded by layered belief propagation (the default) and by
// normalised min-sum (see busy_channel_decoding.h for what is reported; Msample/s and
// the real-time factor count samples per antenna). 320 MHz is absent: the
// transmit road refuses EHT at 320 MHz. The split per decoded PPDU: trigger
// to format, the signalling (to HE-SIG-A or EHT-SIG) and the training and
// data that follow.
#include "bench/busy_channel_decoding.h"

namespace {

struct Case {
    std::uint8_t format, mcs, streams;
    std::uint16_t cbw;
    int octets;
    std::uint8_t ldpcDecodingMethod;  // as the decoding parameters number them
};

constexpr Case kCases[] = {
    {3, 11, 1, 80, 4000, 2}, {5, 13, 2, 160, 8000, 2}, {3, 11, 1, 80, 4000, 3}, {5, 13, 2, 160, 8000, 3}};

void BusyChannelDecodingHEEHT(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    BasebandTxModulationParameters m;
    m.frameFormat = c.format;
    m.mcs = {c.mcs};
    m.numSTS = {c.streams};
    m.numTxAntennas = c.streams;
    m.coding = {1};
    m.cbw = c.cbw;
    m.samplingRate = c.cbw * 1e6;
    const busy_channel::Stream x = busy_channel::stream(m, c.octets);
    BasebandRxDecodingParameters b;
    b.ldpcDecodingMethod = c.ldpcDecodingMethod;
    if (c.format == 3) {
        busy_channel::run(state, x, c.cbw, {{"detect_us", 0, 3}, {"sig_us", 3, 11}, {"ltf_data_us", 11, 13}}, b);
    } else {
        busy_channel::run(state, x, c.cbw, {{"detect_us", 0, 3}, {"sig_us", 3, 16}, {"ltf_data_us", 16, 17}}, b);
    }
}

}  // namespace

BENCHMARK(BusyChannelDecodingHEEHT)
    ->ArgName("case")
    ->DenseRange(0, 3)
    ->Threads(1)
    ->Threads(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
