#include "frame/baseband_signal_segment.h"

#include "test_bytes.h"

#include <gtest/gtest.h>

namespace {

using namespace test_bytes;
using CF = std::complex<float>;
using CD = std::complex<double>;
using Majority = SignalMatrixStorageMajority;

BasebandSignalSegment read(const Bytes& wire) {
    return BasebandSignalSegment(wire.data(), static_cast<uint32_t>(wire.size()));
}

std::string errorOf(const Bytes& wire) {
    try {
        read(wire);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

// A double 4x2 matrix stored row-major in "BBv2": element (r, c) = r + 0.1 + (c * 10 + 0.3)i.
Bytes doubleRowMajor4x2() {
    Bytes b;
    putText(b, "BBv2");
    b.push_back(2);
    put64(b, 4);
    put64(b, 2);
    b.insert(b.end(), {'C', 'D', 0x40, 'R'});
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c) {
            putF64(b, r + 0.1);
            putF64(b, c * 10 + 0.3);
        }
    return b;
}

TEST(BasebandSignalSegment, VersionTwoLargeMatrix) {
    std::vector<CF> values(2000);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = CF(static_cast<float>(i), -static_cast<float>(i));
    const BasebandSignalSegment written(SignalMatrix<CF>(values, std::vector<int64_t>{1000, 2}, Majority::ColumnMajor));
    const auto segment = read(written.getSyncedRawBuffer());
    EXPECT_EQ(segment.getSignals().values.size(), 2000u);
    EXPECT_EQ(segment.getSignals().dimensions, (std::vector<int64_t>{1000, 2}));
    EXPECT_EQ(segment.getSignals().values, values);
    EXPECT_EQ(segment.toString(), "BasebandSignal:[(float) 1000x2]");
}

TEST(BasebandSignalSegment, VersionOneDoubleIsConvertedAndKept) {
    const Bytes payload = doubleRowMajor4x2();
    const Bytes wire = segmentBytes("BasebandSignal", 1, payload);
    const auto segment = read(wire);
    const auto& m = segment.getSignals();
    EXPECT_EQ(m.majority, Majority::ColumnMajor);
    ASSERT_EQ(m.values.size(), 8u);
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(m.values[c * 4 + r], CF(static_cast<float>(r + 0.1), static_cast<float>(c * 10 + 0.3)));
    EXPECT_EQ(segment.segmentVersion, 1);
    EXPECT_EQ(segment.segmentPayload, payload);
    EXPECT_EQ(segment.getSyncedRawBuffer(), wire);

    BasebandSignalSegment edited = segment;
    edited.setSignals(m);
    EXPECT_EQ(edited.segmentVersion, 2);
    EXPECT_EQ(edited.segmentPayload[5 + 16 + 1], 'F');
    EXPECT_EQ(read(edited.getSyncedRawBuffer()).getSignals(), m);
}

TEST(BasebandSignalSegment, RowMajorMatrixWrittenRowMajorReadColumnMajor) {
    const std::vector<CF> rowOrder = {CF(0, 0), CF(0, 1), CF(0, 2), CF(1, 0), CF(1, 1), CF(1, 2)};
    const SignalMatrix<CF> row(rowOrder, std::vector<int64_t>{2, 3}, Majority::RowMajor);
    BasebandSignalSegment segment(row);
    EXPECT_EQ(segment.segmentPayload[5 + 16 + 3], 'R');
    const auto back = read(segment.getSyncedRawBuffer()).getSignals();
    EXPECT_EQ(back.majority, Majority::ColumnMajor);
    EXPECT_EQ(back.values, (std::vector<CF>{CF(0, 0), CF(1, 0), CF(0, 1), CF(1, 1), CF(0, 2), CF(1, 2)}));
    SignalMatrix<CF> moved = row;
    segment.setSignals(std::move(moved));
    EXPECT_EQ(segment.getSignals(), row);
}

TEST(BasebandSignalSegment, Rejections) {
    const Bytes floatPayload = SignalMatrix<CF>({CF(1, 1)}, std::vector<int64_t>{1, 1}, Majority::ColumnMajor).toBuffer();
    Bytes cut = floatPayload;
    cut.pop_back();
    const std::pair<Bytes, const char*> cases[] = {
        {segmentBytes("BasebandSignal", 2, doubleRowMajor4x2()), "Incompatible SignalMatrix value type"},
        {segmentBytes("BasebandSignal", 1, floatPayload), "Incompatible SignalMatrix value type"},
        {segmentBytes("BasebandSignal", 3, floatPayload), "BasebandSignalSegment cannot parse the segment with version v3."},
        {segmentBytes("BasebandSignals", 2, floatPayload), "BasebandSignalSegment cannot parse the segment named BasebandSignals."},
        {segmentBytes("BasebandSignal", 2, cut), "Inconsistent SignalMatrix data buffer"},
        {segmentBytes("BasebandSignal", 2, {}), "Incompatible SignalMatrix format"},
    };
    for (const auto& [wire, message] : cases)
        EXPECT_EQ(errorOf(wire), message);
}

TEST(BasebandSignalSegment, DefaultSegment) {
    const BasebandSignalSegment segment;
    EXPECT_TRUE(segment.segmentPayload.empty());
    EXPECT_EQ(segment.getSignals().majority, Majority::Undefined);
    EXPECT_EQ(segment.toString(), "BasebandSignal:[(float) empty]");
}

}  // namespace
