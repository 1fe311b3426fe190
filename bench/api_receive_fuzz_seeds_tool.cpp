// Writes the HE and EHT seeds of the receive decoding fuzzer into the folder
// given as the only argument: packets of the transmit road on an int16 scale
// in the fuzzer's input layout, some of them damaged so that decoding reaches
// the training and data stages with signalling that does not match the rest
// of the packet. Prints what the receive road decodes of each seed.
//
// Input layout read by the fuzzer: shape (antennas - 1 in bits 0-1, bandwidth
// code in bits 2-4, bit 5 a hardware index from 0), options, LDPC method,
// sensitivity (int8, 1/8 dB), timing adjustment (int8), raw-signal lead,
// CFO (int16), then blocks of (rows - 1 as uint16, rows x antennas int16 I/Q).
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "baseband/api/baseband_wrapper.h"

namespace {

using Wave = std::vector<std::complex<double>>;

// Where the fields after the legacy preamble begin: L-STF, L-LTF, L-SIG and
// RL-SIG (8 + 8 + 4 + 4 us); the next field (HE-SIG-A, U-SIG) lasts 8 us, or
// 16 us for extended range.
constexpr int kAfterRLSIGMicroseconds = 24;

BasebandTxModulationParameters modulation(std::uint8_t format, std::uint16_t cbw, std::uint8_t mcs, std::uint8_t sts,
                                          std::uint8_t coding)
{
    BasebandTxModulationParameters p;
    p.frameFormat = format;
    p.cbw = cbw;
    p.samplingRate = cbw * 1e6;
    p.mcs = {mcs};
    p.numSTS = {sts};
    p.coding = {coding};
    p.numTxAntennas = sts;
    return p;
}

std::vector<std::uint8_t> payload(int octets)
{
    std::vector<std::uint8_t> m(static_cast<std::size_t>(octets));
    for (std::size_t i = 0; i < m.size(); ++i) m[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return m;
}

// One MPDU for each of the parameters' users.
Wave transmit(const BasebandWrapper& tx, const BasebandTxModulationParameters& p, int octets)
{
    std::string why;
    const std::vector<std::vector<std::vector<std::uint8_t>>> users(p.mcs.size(), {payload(octets)});
    Wave y = tx.frame2BasebandSignal(users, p, nullptr, nullptr, &why);
    if (y.empty()) {
        std::fprintf(stderr, "refused: %s\n", why.c_str());
        std::exit(1);
    }
    return y;
}

// Samples [first, first + count) of every chain of `from` copied into `to`
// (both column-major with the same number of chains).
void splice(const Wave& from, Wave& to, int chains, std::size_t first, std::size_t count)
{
    const std::size_t nf = from.size() / chains, nt = to.size() / chains;
    for (int c = 0; c < chains; ++c) {
        for (std::size_t i = first; i < first + count && i < nf && i < nt; ++i) to[c * nt + i] = from[c * nf + i];
    }
}

// Samples of every chain from `first` on replaced by noise of the signal's
// level, `count` of them.
void damage(Wave& y, int chains, std::size_t first, std::size_t count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> g(0.0, 0.05);
    const std::size_t n = y.size() / chains;
    for (int c = 0; c < chains; ++c) {
        for (std::size_t i = first; i < first + count && i < n; ++i) y[c * n + i] = {g(rng), g(rng)};
    }
}

int bandwidthCode(std::uint16_t cbw) { return cbw == 20 ? 0 : cbw == 40 ? 1 : cbw == 80 ? 2 : 3; }

// The seed decoded as the fuzzer reads it (its header's parameters, block by
// block): the decoded PPDUs' formats and MPDUs passing their check, printed.
void report(const char* name, const std::vector<std::uint8_t>& seed, int chains, std::uint16_t cbw)
{
    BasebandRxDecodingParameters p;
    p.cbw = cbw;
    p.samplingRate = cbw * 1e6;
    p.firstSampleHardwareIndex = 0;
    p.softDemapping = 1;
    p.rxSensitivity = 10.0;
    BasebandWrapper rx;
    std::string outcome;
    for (std::size_t at = 8; at < seed.size();) {
        const std::size_t rows = 1 + (seed[at] | seed[at + 1] << 8);
        std::vector<std::complex<std::int16_t>> block(rows * chains);
        std::memcpy(block.data(), seed.data() + at + 2, block.size() * 4);
        at += 2 + block.size() * 4;
        for (const auto& r : rx.basebandSignal2Frame(block.data(), static_cast<std::uint32_t>(rows),
                                                     static_cast<std::uint8_t>(chains), p)) {
            if (!r->decodingFinished) continue;
            int good = 0, all = 0;
            for (const auto& user : r->mpduFailed) {
                for (const auto failed : user) good += failed ? 0 : 1, ++all;
            }
            outcome += " format " + std::to_string(r->packetFormat) + " (" + std::to_string(good) + " of " +
                       std::to_string(all) + " MPDUs good)";
        }
        p.firstSampleHardwareIndex += static_cast<std::int64_t>(rows);
    }
    std::printf("%-24s %7zu octets:%s\n", name, seed.size(), outcome.empty() ? " nothing decoded" : outcome.c_str());
}

void write(const std::string& folder, const char* name, const Wave& y, int chains, std::uint16_t cbw)
{
    std::vector<std::uint8_t> out = {static_cast<std::uint8_t>((chains - 1) | bandwidthCode(cbw) << 2 | 0x20),
                                     0x02, 0x00, 0x50, 0x00, 0x00, 0x00, 0x00};
    // 16 us of noise before the packet, 40 us after it (the receive road looks
    // a few symbols past a packet before it reports it).
    const std::size_t lead = 16u * cbw, n = y.size() / chains, rows = lead + n + 40u * cbw;
    std::mt19937 rng(7);
    std::normal_distribution<double> g(0.0, 3.0);
    auto put16 = [&](int v) {
        const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(v, -32768, 32767)));
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    };
    // Blocks of at most 4096 rows, as the fuzzer reads them.
    for (std::size_t at = 0; at < rows; at += 4096) {
        const std::size_t count = std::min<std::size_t>(4096, rows - at);
        put16(static_cast<int>(count - 1));
        for (int c = 0; c < chains; ++c) {
            for (std::size_t r = at; r < at + count; ++r) {
                std::complex<double> v{g(rng), g(rng)};
                if (r >= lead && r - lead < n) v += 8000.0 * y[c * n + (r - lead)];
                put16(static_cast<int>(std::lround(v.real())));
                put16(static_cast<int>(std::lround(v.imag())));
            }
        }
    }
    std::ofstream(folder + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                                               static_cast<std::streamsize>(out.size()));
    report(name, out, chains, cbw);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    BasebandWrapper tx(0);
    auto us = [](std::uint16_t cbw, int t) { return static_cast<std::size_t>(t) * cbw; };

    // HE SU at 80 MHz, MCS 11 with LDPC; and with data symbols replaced by noise.
    {
        const auto p = modulation(3, 80, 11, 1, 1);
        Wave y = transmit(tx, p, 1200);
        write(folder, "hesu80_mcs11_ldpc", y, 1, 80);
        damage(y, 1, y.size() - us(80, 40), us(80, 20), 1);
        write(folder, "hesu80_data_corrupt", y, 1, 80);
    }
    // HE SU at 40 MHz, two streams over two chains.
    {
        const auto p = modulation(3, 40, 7, 2, 1);
        write(folder, "hesu40_2x2", transmit(tx, p, 800), 2, 40);
    }
    // HE SU at 20 MHz with the HE-SIG-A of another packet: its MCS, coding,
    // streams and guard interval do not match the data that follows, but the
    // field passes its check.
    {
        auto p = modulation(3, 20, 4, 1, 0);
        Wave y = transmit(tx, p, 400);
        auto other = modulation(3, 20, 9, 1, 1);
        other.guardInterval = 1600;
        other.heLTFType = 2;
        splice(transmit(tx, other, 100), y, 1, us(20, kAfterRLSIGMicroseconds), us(20, 8));
        write(folder, "hesu20_siga_swapped", y, 1, 20);
    }
    // Extended-range SU at 20 MHz; its second HE-SIG-A half swapped with one of
    // another packet; its data symbols damaged.
    {
        auto p = modulation(3, 20, 0, 1, 0);
        p.txHEExtendedRange = 1;
        Wave y = transmit(tx, p, 200);
        write(folder, "heersu20", y, 1, 20);
        Wave swapped = y;
        auto other = modulation(3, 20, 2, 1, 1);
        other.txHEExtendedRange = 1;
        splice(transmit(tx, other, 50), swapped, 1, us(20, kAfterRLSIGMicroseconds + 8), us(20, 8));
        write(folder, "heersu20_siga_swapped", swapped, 1, 20);
        damage(y, 1, y.size() - us(20, 60), us(20, 30), 2);
        write(folder, "heersu20_data_corrupt", y, 1, 20);
    }
    // EHT SU at 80 MHz, MCS 13; and with data symbols replaced by noise.
    {
        const auto p = modulation(5, 80, 13, 1, 1);
        Wave y = transmit(tx, p, 1500);
        write(folder, "ehtsu80_mcs13", y, 1, 80);
        damage(y, 1, y.size() - us(80, 50), us(80, 25), 3);
        write(folder, "ehtsu80_data_corrupt", y, 1, 80);
    }
    // EHT SU at 40 MHz, two streams over two chains.
    {
        const auto p = modulation(5, 40, 9, 2, 1);
        write(folder, "ehtsu40_2x2", transmit(tx, p, 900), 2, 40);
    }
    // EHT SU at 20 MHz with the U-SIG and EHT-SIG of another packet (other MCS
    // and guard interval): every field checks, the data does not match.
    {
        const auto p = modulation(5, 20, 3, 1, 1);
        Wave y = transmit(tx, p, 500);
        auto other = modulation(5, 20, 12, 1, 1);
        other.guardInterval = 3200;
        splice(transmit(tx, other, 60), y, 1, us(20, kAfterRLSIGMicroseconds), us(20, 12));
        write(folder, "ehtsu20_sig_swapped", y, 1, 20);
    }
    // HE MU and EHT MU at 20 MHz: their HE-SIG-B and EHT-SIG user fields.
    {
        auto p = modulation(4, 20, 3, 1, 0);
        p.allocationIndex = {112};
        p.mcs = {0, 3, 5, 7};
        p.numSTS = {1, 1, 1, 1};
        p.coding = {0, 0, 1, 1};
        write(folder, "hemu20", transmit(tx, p, 200), 1, 20);
    }
    {
        // Nine 26-tone RUs, one user each.
        auto p = modulation(6, 20, 3, 1, 1);
        p.allocationIndex = {0};
        p.mcs = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        p.numSTS.assign(9, 1);
        p.coding.assign(9, 1);
        write(folder, "ehtmu20", transmit(tx, p, 200), 1, 20);
    }
    return 0;
}
