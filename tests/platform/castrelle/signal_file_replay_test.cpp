// Replaying signal files through the virtual radio: samples that are not
// numbers, infinite or beyond the int16 range reach the medium as defined
// values and are reported once per replay; a file without bursts and a burst
// recorded long after the one before it are each reported in one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "baseband/api/baseband_wrapper.h"
#include "frame/signal_file.h"
#include "platform/castrelle/front_end_factory.h"
#include "platform/castrelle/virtual_sdr.h"
#include "tests/nic/scratch_folder.h"
#include "tests/platform/collector.h"
#include "tests/platform/log_capture.h"

namespace {

using namespace std::chrono_literals;
using cf = std::complex<float>;

std::shared_ptr<VirtualSDR> radio(const std::string& name, double frequencyHz) {
    auto sdr = std::dynamic_pointer_cast<VirtualSDR>(FrontEndFactory::getFrontEndInstance(name));
    sdr->setCarrierFrequency(frequencyHz);
    return sdr;
}

// A one-channel file of the given bursts, each with its start time.
std::string signalFile(const std::string& name, const std::vector<std::pair<double, std::vector<cf>>>& bursts) {
    const auto path = nic_test::scratchFolder().file(name);
    SignalFileWriter writer(path, {20e6, 5200e6, 1});
    for (const auto& [start, samples] : bursts) writer.appendBurst({start, 0}, samples.data(), samples.size());
    writer.flush();
    return path;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
// Eight values that do not convert as they stand (3 NaN, 2 infinite, 2 beyond
// the range, one part of the last sample too) beside ordinary ones.
const std::vector<cf> kDamaged = {{100.0F, -100.0F}, {kNaN, kNaN}, {kInf, -kInf}, {4e4F, -4e4F}, {kNaN, 0.4F}};
const std::vector<cf> kClean = {{1.0F, 2.0F}, {-32768.0F, 32767.0F}};
const char* const kDamagedCounts =
    "sample values: 3 not numbers (made 0), 2 infinite and 2 beyond the int16 range (saturated)";

TEST(SignalFileReplay, RxReplayHearsDefinedValuesAndReportsTheDamagedOnesOnce) {
    test_support::LogCapture log;
    const auto path = signalFile("damaged-rx.bbsignals", {{0.0, kDamaged}, {0.001, kClean}});
    const auto recording = nic_test::scratchFolder().file("damaged-heard.bbsignals");
    auto sdr = radio("virtualsdr880", 5200e6);
    // A recording radio keeps what it hears instead of decoding it.
    sdr->setRxSignalDumpFilePath(recording);
    sdr->rxSignalReplayFilePath = path;
    sdr->startRxService();
    const std::string line = "virtualsdr880: Rx replay of " + path + ": " + kDamagedCounts;
    ASSERT_TRUE(log.waitForCount("Rx replay of", 1));
    EXPECT_TRUE(log.contains(line));
    sdr->stopRxService();
    sdr->rxSignalReplayFilePath.reset();
    EXPECT_EQ(log.count("Rx replay of"), 1U);

    // What the radio heard: its noise floor plus the converted samples, after
    // the idle time it hears before each transmission.
    const auto heard = readSignalFile(recording);
    ASSERT_EQ(heard.bursts.size(), 2U);
    const auto& values = heard.bursts[0].signals.values;
    const auto before = static_cast<std::size_t>(std::ceil(20e6 * VirtualSDR::kIdleTimeBefore));
    ASSERT_GE(values.size(), before + kDamaged.size());
    const std::vector<cf> expected = {{100, -100}, {0, 0}, {32767, -32768}, {32767, -32768}, {0, 0}};
    const float noise = 8 * VirtualSDR::kNoiseSigma;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(values[before + i].real(), expected[i].real(), noise) << i;
        EXPECT_NEAR(values[before + i].imag(), expected[i].imag(), noise) << i;
    }
}

// What a radio hears of a burst is its noise floor plus the samples, clamped
// to the int16 range: against a radio of the same noise seed that hears the
// same length of silence, value for value, over a burst longer than the noise
// table (so that the floor wraps within it, and the silent radio's floor
// shows whether it runs on unbroken) with values at and near the ends of the
// range.
TEST(SignalFileReplay, RxHearsTheNoiseFloorPlusTheSamplesClamped) {
    // The noise table holds 65536 samples.
    constexpr std::size_t kLength = 65536 + 4099;
    std::vector<cf> loud(kLength), silent(kLength);
    const float levels[] = {32767.0F, -32768.0F, 32760.0F, -32761.0F, 0.0F, 1234.0F, -20000.0F};
    for (std::size_t i = 0; i < kLength; ++i) loud[i] = {levels[i % 7], levels[(i / 7 + 3) % 7]};
    std::vector<std::vector<cf>> recorded;
    int next = 0;
    for (const auto* burst : {&silent, &loud}) {
        test_support::LogCapture log;
        const std::string name = "floor" + std::to_string(next);
        // The damaged burst after it ends the replay with a report.
        const auto path = signalFile(name + ".bbsignals", {{0.0, *burst}, {0.001, kDamaged}});
        const auto recording = nic_test::scratchFolder().file(name + "-heard.bbsignals");
        auto sdr = radio("virtualsdr88" + std::to_string(5 + next), 5240e6 + 10e6 * next);
        ++next;
        sdr->setNoiseSeed(11);
        sdr->setRxSignalDumpFilePath(recording);
        sdr->rxSignalReplayFilePath = path;
        sdr->startRxService();
        ASSERT_TRUE(log.waitForCount("Rx replay of", 1));
        sdr->stopRxService();
        sdr->rxSignalReplayFilePath.reset();
        const auto heard = readSignalFile(recording);
        ASSERT_EQ(heard.bursts.size(), 2U);
        recorded.push_back(heard.bursts[0].signals.values);
    }
    ASSERT_EQ(recorded[0].size(), recorded[1].size());
    const auto before = static_cast<std::size_t>(std::ceil(20e6 * VirtualSDR::kIdleTimeBefore));
    ASSERT_GE(recorded[0].size(), before + kLength);
    // The floor is one cyclic read of the table across the idle time before,
    // the burst and the idle time after: it repeats with the table's period.
    std::size_t seams = 0;
    for (std::size_t k = 0; k + 65536 < recorded[0].size(); ++k) seams += recorded[0][k] != recorded[0][k + 65536];
    EXPECT_EQ(seams, 0U);
    const auto clamped = [](float v) { return std::clamp(v, -32768.0F, 32767.0F); };
    std::size_t mismatches = 0;
    for (std::size_t k = 0; k < recorded[0].size(); ++k) {
        const bool during = k >= before && k < before + kLength;
        const cf signal = during ? loud[k - before] : cf{};
        const cf expected{clamped(recorded[0][k].real() + signal.real()), clamped(recorded[0][k].imag() + signal.imag())};
        if (recorded[1][k] != expected && mismatches++ < 5)
            ADD_FAILURE() << "sample " << k << ": " << recorded[1][k] << " heard, " << expected << " expected";
    }
    EXPECT_EQ(mismatches, 0U);
}

// A replayed file's bursts are decoded, its last one too, whose PPDU ends on
// the file's last sample: the end of the file ends the receiver's input.
TEST(SignalFileReplay, EveryBurstIsDecodedTheLastOneToo) {
    BasebandTxModulationParameters tx;
    tx.frameFormat = 0;
    tx.mcs = {0};
    tx.numSTS = {1};
    tx.coding = {0};
    tx.cbw = 20;
    tx.samplingRate = 20e6;
    std::vector<std::pair<double, std::vector<cf>>> bursts;
    std::vector<std::vector<std::vector<uint8_t>>> sent;
    BasebandWrapper baseband;
    for (uint16_t task : {31, 32}) {
        ModularZuvevuriruTxFrame frame;
        frame.setTaskId(task).setDeviceType(ZuvevuriruDeviceType::VirtualSDR);
        sent.push_back(frame.toBuffer());
        std::vector<std::complex<int16_t>> wave;
        baseband.frame2BasebandSignal(sent.back(), tx, nullptr, &wave);
        ASSERT_FALSE(wave.empty());
        std::vector<cf> values;
        for (const auto& v : wave) values.emplace_back(v.real(), v.imag());
        bursts.push_back({0.001 * task, values});
    }
    test_support::Collector<std::vector<std::vector<uint8_t>>> decoded;
    auto sdr = radio("virtualsdr884", 5250e6);
    sdr->registerRxHandle([&](const ModularZuvevuriruRxFrame& frame) { decoded.add(frame.mpdus); });
    sdr->rxSignalReplayFilePath = signalFile("two-ppdus.bbsignals", bursts);
    sdr->startRxService();
    EXPECT_TRUE(decoded.waitForCount(2));
    sdr->stopRxService();
    sdr->rxSignalReplayFilePath.reset();
    EXPECT_EQ(decoded.snapshot(), sent);
}

TEST(SignalFileReplay, TxReplayReportsTheDamagedValuesOnce) {
    test_support::LogCapture log;
    const auto path = signalFile("damaged-tx.bbsignals", {{0.0, kDamaged}, {0.5, kClean}});
    auto sdr = radio("virtualsdr881", 5210e6);
    sdr->transmitSignalsFromFile(path, 3);
    EXPECT_EQ(log.count("virtualsdr881: Tx replay of " + path + ": " + kDamagedCounts), 1U);
}

TEST(SignalFileReplay, AFileWithoutBurstsIsReportedInOneLine) {
    test_support::LogCapture log;
    const auto path = signalFile("empty.bbsignals", {});
    auto sdr = radio("virtualsdr882", 5220e6);
    sdr->transmitSignalsFromFile(path, 1);
    EXPECT_EQ(log.count("virtualsdr882: Tx replay of " + path + ": the file holds no bursts, nothing to send"), 1U);
    sdr->rxSignalReplayFilePath = path;
    sdr->startRxService();
    EXPECT_TRUE(log.waitForCount(
        "virtualsdr882: Rx replay of " + path + ": the file holds no bursts, nothing to replay", 1));
    sdr->stopRxService();
    sdr->rxSignalReplayFilePath.reset();
}

// The replay keeps the recorded timing, so it waits for the late burst; it says
// so when the wait begins, and stopping the receive service ends the wait. A
// time too far off for the clock waits as long as the clock allows.
TEST(SignalFileReplay, ABurstFarLaterThanTheOneBeforeIsAnnouncedAndTheWaitEndsWithTheService) {
    const std::vector<cf> quiet(64, cf{10.0F, -10.0F});
    const std::pair<double, const char*> cases[] = {{5.0 + 1e6, "1e+06"}, {1e300, "1e+300"}};
    int next = 0;
    for (const auto& [late, gap] : cases) {
        SCOPED_TRACE(gap);
        test_support::LogCapture log;
        const auto path = signalFile("late" + std::to_string(next++) + ".bbsignals", {{5.0, quiet}, {late, quiet}});
        auto sdr = radio("virtualsdr883", 5230e6);
        sdr->rxSignalReplayFilePath = path;
        sdr->startRxService();
        EXPECT_TRUE(log.waitForCount("virtualsdr883: Rx replay of " + path + ": burst 2 of 2 starts " + gap +
                                         " s after the one before it; the replay waits for it until the receive "
                                         "service stops",
                                     1));
        const auto stopping = std::chrono::steady_clock::now();
        sdr->stopRxService();
        EXPECT_LT(std::chrono::steady_clock::now() - stopping, 1s);
        sdr->rxSignalReplayFilePath.reset();
        EXPECT_EQ(log.count("Rx replay of"), 1U);
    }
}

}  // namespace
