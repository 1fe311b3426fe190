// Looks for PPDUs lost with several decoding lanes, two ways, and prints what it
// counted (run by hand; long runs):
//   blocks FORMAT COUNT   one decoding instance fed blocks as a lane gets them:
//                         one burst with the radio's idle air before and after
//                         it, the hardware index jumping by eight blocks from
//                         each to the next, a fresh noise draw every block;
//                         prints every block whose PPDU did not come back.
//   radio FORMAT LANES RUNS
//                         the busy channel of the decoding lanes bench through
//                         two virtual radios: RUNS runs of 48 PPDUs, each run
//                         awaited; prints every run that came up short, with
//                         the dropped and decoding-error counts.
// FORMAT: ht20 (HT MCS 7, 1500 octets), he80 (HE SU MCS 11 LDPC, 4000 octets),
// eht160 (EHT SU MCS 11 LDPC, 4000 octets).
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>

#include "baseband/api/baseband_wrapper.h"
#include "nic_busy_channel.h"
#include "platform/castrelle/virtual_rx_decoding.h"
#include "platform/castrelle/virtual_tx_mapping.h"

namespace {

using bench_support::Channel;

bool channelNamed(const std::string& name, Channel& c) {
    if (name == "ht20") c = {PacketFormatEnum::PacketFormat_HT, 7, ChannelBandwidthEnum::CBW_20, ChannelCodingEnum::BCC, 1500};
    else if (name == "he80")
        c = {PacketFormatEnum::PacketFormat_HESU, 11, ChannelBandwidthEnum::CBW_80, ChannelCodingEnum::LDPC, 4000};
    else if (name == "eht160")
        c = {PacketFormatEnum::PacketFormat_EHTSU, 11, ChannelBandwidthEnum::CBW_160, ChannelCodingEnum::LDPC, 4000};
    else
        return false;
    return true;
}

double rateOf(const Channel& c) { return static_cast<double>(c.cbw) * 1e6; }

int16_t clipped(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }

int lanesBlocks(const Channel& c, long count) {
    constexpr int64_t kLanes = 8;
    const auto sender = bench_support::busyChannelRadio("virtualsdr990", c);
    const auto frame = bench_support::busyChannelFrame(*sender, c);
    BasebandWrapper baseband;
    std::vector<std::complex<int16_t>> burst;
    baseband.frame2BasebandSignal(frame.toBuffer(), basebandTxParameters(frame.txParameters, sender->getSettings(), 1),
                                  nullptr, &burst);
    if (burst.empty()) return std::fprintf(stderr, "the baseband refuses the frame\n"), 1;
    const double rate = rateOf(c);
    const auto before = static_cast<std::size_t>(std::ceil(rate * VirtualSDR::kIdleTimeBefore));
    const std::size_t total = before + burst.size() + static_cast<std::size_t>(std::ceil(rate * VirtualSDR::kIdleTimeAfter));
    std::vector<std::complex<int16_t>> block(total);
    std::mt19937_64 noise(37);
    std::normal_distribution<float> floor(0.0F, VirtualSDR::kNoiseSigma);
    const auto draw = [&] { return static_cast<int32_t>(std::lround(floor(noise))); };
    long missed = 0;
    for (long b = 0; b < count; ++b) {
        for (std::size_t k = 0; k < total; ++k) {
            const auto air = k >= before && k - before < burst.size() ? burst[k - before] : std::complex<int16_t>{};
            block[k] = {clipped(air.real() + draw()), clipped(air.imag() + draw())};
        }
        BasebandRxDecodingParameters p = basebandRxParameters(sender->getSettings(), 0, true);
        p.resetDecoderState = b == 0 ? 1 : 0;
        p.firstSampleHardwareIndex = b * kLanes * static_cast<int64_t>(total);
        p.firstSampleHardwareTime = static_cast<double>(p.firstSampleHardwareIndex) / rate;
        std::size_t passed = 0;
        for (const auto& r : baseband.basebandSignal2Frame(block.data(), static_cast<uint32_t>(total), 1, p)) {
            if (!r || !r->decodingFinished || r->mpdus.empty()) continue;
            for (std::size_t k = 0; k < r->mpdus[0].size(); ++k) passed += r->mpduFailed[0][k] ? 0 : 1;
        }
        if (passed != 1) {
            ++missed;
            std::printf("block %ld: %zu MPDUs passed\n", b, passed);
        }
    }
    std::printf("%ld blocks of %zu samples (%zu before the burst), %ld without their PPDU\n", count, total, before,
                missed);
    return missed == 0 ? 0 : 2;
}

int busyRadio(const Channel& c, uint8_t lanes, long runs) {
    constexpr uint32_t kRun = 48;
    const auto sender = bench_support::busyChannelRadio("virtualsdr992", c);
    const auto receiver = bench_support::busyChannelRadio("virtualsdr993", c);
    receiver->setNumRxDecodingThreads(lanes);
    receiver->setNoiseSeed(11);
    struct Count {
        std::mutex mutex;
        std::condition_variable reached;
        uint64_t frames = 0;
    };
    auto count = std::make_shared<Count>();
    receiver->registerRxHandle([count](const ModularZuvevuriruRxFrame&) {
        std::lock_guard lock(count->mutex);
        ++count->frames;
        count->reached.notify_all();
    });
    sender->startTxService();
    receiver->startRxService();
    const auto frame = bench_support::busyChannelFrame(*sender, c);
    const std::vector<const ModularZuvevuriruTxFrame*> batch{&frame};
    uint64_t sent = 0;
    long shortRuns = 0;
    for (long run = 0; run < runs; ++run) {
        if (sender->transmitFramesInBatch(batch, kRun) == 0) sent += kRun;
        std::unique_lock lock(count->mutex);
        if (count->reached.wait_for(lock, std::chrono::seconds(30), [&] { return count->frames >= sent; })) continue;
        std::printf("run %ld: %llu of %llu PPDUs handed on (%llu dropped, %llu decoding errors)\n", run,
                    static_cast<unsigned long long>(count->frames), static_cast<unsigned long long>(sent),
                    static_cast<unsigned long long>(receiver->getDroppedTransmissionCount()),
                    static_cast<unsigned long long>(receiver->getDecodingErrorCount()));
        sent = count->frames;  // the next run counts from what came
        ++shortRuns;
    }
    receiver->stopRxService();
    sender->stopTxService();
    std::printf("%u lanes: %ld runs of %u PPDUs, %ld short\n", unsigned{lanes}, runs, kRun, shortRuns);
    return shortRuns == 0 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    Channel c{};
    if (argc < 4 || !channelNamed(argv[2], c) || (mode != "blocks" && mode != "radio") ||
        (mode == "radio" && argc < 5)) {
        std::fprintf(stderr, "usage: %s blocks ht20|he80|eht160 COUNT | radio ht20|he80|eht160 LANES RUNS\n", argv[0]);
        return 1;
    }
    if (mode == "blocks") return lanesBlocks(c, std::atol(argv[3]));
    return busyRadio(c, static_cast<uint8_t>(std::clamp(std::atoi(argv[3]), 1, 64)), std::atol(argv[4]));
}
