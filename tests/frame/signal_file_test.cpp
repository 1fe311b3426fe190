// The signal file: written burst by burst, read back by the frame library, and
// every damaged image refused with one clear error.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "frame/signal_file.h"
#include "tests/nic/scratch_folder.h"
#include "thrown_message.h"

namespace {

using thrown_message::messageOf;
using ci16 = std::complex<int16_t>;

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two bursts of two channels.
std::string writeSample(const std::string& path) {
    SignalFileWriter writer(path, {25e6, 5.18e9, 2});
    const std::vector<ci16> first = {{1, -1}, {2, -2}, {3, -3}, {-32768, 32767}, {5, 5}, {6, 6}};
    writer.appendBurst({0.0, 100}, first.data(), 3);
    const std::vector<ci16> second = {{7, 0}, {0, 7}};
    writer.appendBurst({0.5, 12600100}, second.data(), 1);
    writer.flush();
    return path;
}

TEST(SignalFile, BurstsReadBackWithTheirTimingAndChannels) {
    const auto path = writeSample(nic_test::scratchFolder().file("two-bursts.bbsignals"));
    const auto content = readSignalFile(path);
    EXPECT_EQ(content.info, (SignalFileInfo{25e6, 5.18e9, 2}));
    ASSERT_EQ(content.bursts.size(), 2U);
    EXPECT_EQ(content.bursts[0].timing, (SignalBurstTiming{0.0, 100}));
    EXPECT_EQ(content.bursts[0].signals.dimensions, (std::vector<int64_t>{3, 2}));
    // Column-major: channel 1 follows channel 0; int16 extremes survive.
    EXPECT_EQ(content.bursts[0].signals.values[3], std::complex<float>(-32768, 32767));
    EXPECT_EQ(content.bursts[1].timing, (SignalBurstTiming{0.5, 12600100}));
    EXPECT_EQ(content.bursts[1].signals.values[1], std::complex<float>(0, 7));
}

// The first segment's bytes, written out: length, name with its zero, version 1,
// rate, frequency and channel count, little-endian.
TEST(SignalFile, InformationSegmentLayout) {
    const SignalFileInfoSegment segment({20e6, 2.412e9, 1});
    const auto& bytes = segment.getSyncedRawBuffer();
    // segmentLength 36 = name length byte 1 + name 15 + version 2 + payload 18.
    const std::vector<uint8_t> head = {36, 0, 0, 0, 15, 'S', 'i', 'g', 'n', 'a', 'l',
                                       'F', 'i', 'l', 'e', 'I', 'n', 'f', 'o', 0, 1, 0};
    ASSERT_EQ(bytes.size(), head.size() + 18);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 22), head);
    double rate = 0;
    std::memcpy(&rate, bytes.data() + 22, 8);
    EXPECT_EQ(rate, 20e6);
    EXPECT_EQ(bytes[38], 1);
    EXPECT_EQ(bytes[39], 0);
}

TEST(SignalFile, DamagedImagesAreRefusedWithOneError) {
    const auto good = fileBytes(writeSample(nic_test::scratchFolder().file("damage.bbsignals")));
    const auto read = [](std::vector<uint8_t> image) {
        return messageOf<std::invalid_argument>([&] { readSignalFile(image.data(), image.size()); });
    };
    // Every cut short of the whole, as a heap block of exactly the cut length: refused, except
    // the two cuts after a whole burst (after the information, after the first burst), which
    // are shorter recordings.
    int shorterRecordings = 0;
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const std::vector<uint8_t> image(good.begin(), good.begin() + static_cast<long>(cut));
        try {
            EXPECT_LT(readSignalFile(image.data(), image.size()).bursts.size(), 2U);
            ++shorterRecordings;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()).rfind("signal file", 0), 0U) << cut << ": " << error.what();
        }
    }
    EXPECT_EQ(shorterRecordings, 2);
    auto wrongVersion = good;
    wrongVersion[20] = 9;
    EXPECT_EQ(read(wrongVersion),
              "signal file, segment at byte 0: the segment SignalFileInfo has the unsupported version 9");
    auto noChannels = good;
    noChannels[38] = 0;
    EXPECT_EQ(read(noChannels), "signal file, segment at byte 0: the file has no channels");
}

// What a damaged file is refused with: the file and the byte where the segment
// at fault begins, in the reader's words; the damaged bytes themselves (here a
// renamed segment, its name made of control characters and text) never appear.
TEST(SignalFile, ErrorsNameTheFileAndTheOffsetAndNoBytesOfIt) {
    const auto path = writeSample(nic_test::scratchFolder().file("named-errors.bbsignals"));
    const auto good = fileBytes(path);
    const std::size_t infoLength = 40;                    // 4 + 36
    const std::size_t timingLength = 4 + 1 + 18 + 2 + 16;  // "SignalBurstTiming"
    const auto damagedMessage = [&](std::vector<uint8_t> image) {
        const auto damaged = nic_test::scratchFolder().file("damaged.bbsignals");
        std::ofstream(damaged, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        return messageOf<std::invalid_argument>([&] { readSignalFile(damaged); });
    };
    const std::string file = "signal file " + nic_test::scratchFolder().file("damaged.bbsignals");
    struct Case {
        const char* what;
        std::size_t at;
        std::vector<uint8_t> bytes;
        std::string expected;
    };
    const std::size_t signalAt = infoLength + timingLength;
    const Case cases[] = {
        {"the second segment renamed", infoLength + 5, {0x1B, '[', '2', 'J'},
         file + ", segment at byte 40: expected the segment SignalBurstTiming, found one of another name"},
        {"the signal segment renamed", signalAt + 5, {'E', 'V', 'I', 'L'},
         file + ", segment at byte 81: expected the segment BasebandSignal, found one of another name"},
        {"a length beyond the end", signalAt, {0xFF, 0xFF, 0xFF, 0x7F},
         file + ", segment at byte 81: the segment is truncated or damaged (corrupted segment...)"},
        {"a negative start time", infoLength + 4 + 1 + 18 + 2 + 7, {0xBF},
         file + ", segment at byte 40: the burst's start time is not finite and non-negative"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto image = good;
        std::copy(c.bytes.begin(), c.bytes.end(), image.begin() + static_cast<long>(c.at));
        EXPECT_EQ(damagedMessage(image), c.expected);
    }
    // The cut right after a burst's timing.
    EXPECT_EQ(damagedMessage(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(signalAt))),
              file + ", segment at byte 81: the file ends after a burst's timing");
}

TEST(SignalFile, FilesThatCannotBeOpenedAreNamed) {
    EXPECT_EQ(messageOf<std::runtime_error>([] { readSignalFile(std::string("/nonexistent/x.bbsignals")); }),
              "cannot open the signal file /nonexistent/x.bbsignals");
    EXPECT_EQ(messageOf<std::runtime_error>([] { SignalFileWriter("/nonexistent/y.bbsignals", {}); }),
              "cannot create the signal file /nonexistent/y.bbsignals");
}

// A device that refuses every write: the writer says so at once, naming the file.
TEST(SignalFile, WriteErrorIsReported) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const auto message = messageOf<std::runtime_error>([] {
        SignalFileWriter writer("/dev/full", {});
        const std::vector<ci16> samples(1 << 16);
        writer.appendBurst({}, samples.data(), samples.size());
        writer.flush();
    });
    EXPECT_EQ(message, "cannot write to the signal file /dev/full");
}

}  // namespace
