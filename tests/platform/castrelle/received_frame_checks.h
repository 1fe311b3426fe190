/*
 * Walks two frames in parallel from the frame down through segments and CSI to matrices, and
 * reports each difference as a test failure. The helpers return nothing: a failed ASSERT leaves
 * only the helper it stands in, and the caller carries on. Callers therefore check pointers again
 * before they look inside a segment.
 */
#pragma once
// Field-by-field comparison of two received frames, down to the bytes of every
// segment and the bits of every sample (a segment's stored form is compared as
// it reads, whether or not it was cached).

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frame/rx_frame.h"

namespace received_frame_checks {

// Comparing bytes instead of elements lets a NaN match an identical NaN and tells 0.0 from -0.0,
// which == on floating-point values would not. T must be trivially copyable.
template <typename T>
std::vector<uint8_t> bytesOf(const std::vector<T>& values) {
    std::vector<uint8_t> bytes(values.size() * sizeof(T));
    // data() of an empty vector may be null, which memcpy must not be given even for zero bytes.
    if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// Compares the whole object including any padding, so two values with equal fields still differ if
// their padding does.
template <typename T>
bool sameImage(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <typename Element>
void expectSameMatrix(const SignalMatrix<Element>& a, const SignalMatrix<Element>& b) {
    // The shape is checked apart from the values, since a 2x3 and a 3x2 matrix can hold the same
    // six elements.
    EXPECT_EQ(a.dimensions, b.dimensions);
    EXPECT_EQ(a.majority, b.majority);
    EXPECT_EQ(bytesOf(a.values), bytesOf(b.values));
}

inline void expectSameSegment(const AbstractZuvevuriruFrameSegment* a, const AbstractZuvevuriruFrameSegment* b) {
    // Past this line both pointers are null or neither is, so testing one is enough.
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (!a) return;
    SCOPED_TRACE(a->segmentName);
    EXPECT_EQ(a->segmentName, b->segmentName);
    EXPECT_EQ(a->segmentVersion, b->segmentVersion);
    EXPECT_EQ(a->segmentPayload, b->segmentPayload);
    EXPECT_EQ(a->getSyncedRawBuffer(), b->getSyncedRawBuffer());
    EXPECT_EQ(a->toString(), b->toString());
}

inline void expectSameCSI(const CSISegment* a, const CSISegment* b) {
    expectSameSegment(a, b);
    // A null mismatch was already reported by the call above, but that only ended the call, so
    // both pointers are tested again here.
    if (!a || !b) return;
    const auto& x = a->getCSI();
    const auto& y = b->getCSI();
    // A segment can be present while its CSI pointer is null; two such segments count as equal.
    ASSERT_EQ(x == nullptr, y == nullptr);
    if (!x) return;
    EXPECT_EQ(x->deviceType, y->deviceType);
    EXPECT_EQ(x->rawFormatRevision, y->rawFormatRevision);
    EXPECT_EQ(x->packetFormat, y->packetFormat);
    EXPECT_EQ(x->cbw, y->cbw);
    EXPECT_EQ(x->carrierFreq, y->carrierFreq);
    EXPECT_EQ(x->carrierFreq2, y->carrierFreq2);
    EXPECT_EQ(x->carrierFreq2Valid, y->carrierFreq2Valid);
    EXPECT_EQ(x->samplingRate, y->samplingRate);
    EXPECT_EQ(x->subcarrierBandwidth, y->subcarrierBandwidth);
    EXPECT_EQ(x->numTones, y->numTones);
    EXPECT_EQ(x->numTx, y->numTx);
    EXPECT_EQ(x->numRx, y->numRx);
    EXPECT_EQ(x->numESS, y->numESS);
    EXPECT_EQ(x->numCSI, y->numCSI);
    EXPECT_EQ(x->antSel, y->antSel);
    EXPECT_EQ(x->subcarrierOffset, y->subcarrierOffset);
    EXPECT_EQ(x->subcarrierIndices, y->subcarrierIndices);
    EXPECT_EQ(x->timingOffsets, y->timingOffsets);
    EXPECT_EQ(x->rawCSIData, y->rawCSIData);
    expectSameMatrix(x->CSIArray, y->CSIArray);
    expectSameMatrix(x->magnitudeArray, y->magnitudeArray);
    expectSameMatrix(x->phaseArray, y->phaseArray);
    expectSameMatrix(x->phaseSlopeArray, y->phaseSlopeArray);
    expectSameMatrix(x->phaseInterceptArray, y->phaseInterceptArray);
}

template <typename Segments>
void expectSameSegments(const Segments& a, const Segments& b) {
    // The loop below tests only y against its end, so equal sizes are what keep x in range.
    ASSERT_EQ(a.size(), b.size());
    auto x = a.begin();
    for (auto y = b.begin(); y != b.end(); ++x, ++y) {
        // Map-like containers have entries with a key and a pointer, others hold the pointer
        // directly. Entries are paired by position in iteration order, so the same segments in
        // another order are reported as different.
        if constexpr (requires { x->first; }) {
            EXPECT_EQ(x->first, y->first);
            expectSameSegment(x->second.get(), y->second.get());
        } else {
            expectSameSegment(x->get(), y->get());
        }
    }
}

// Every member of `a` as `b` holds it.
inline void expectSameFrame(const ModularZuvevuriruRxFrame& a, const ModularZuvevuriruRxFrame& b) {
    EXPECT_TRUE(sameImage(a.rxFrameHeader, b.rxFrameHeader));
    expectSameSegment(a.rxSBasicSegment.get(), b.rxSBasicSegment.get());
    // Guards the dereference only; a segment present on one side was already reported by the line
    // above.
    if (a.rxSBasicSegment && b.rxSBasicSegment) {
        EXPECT_TRUE(sameImage(a.rxSBasicSegment->getBasic(), b.rxSBasicSegment->getBasic()));
    }
    expectSameSegment(a.rxExtraInfoSegment.get(), b.rxExtraInfoSegment.get());
    expectSameCSI(a.csiSegment.get(), b.csiSegment.get());
    expectSameSegment(a.mvmExtraSegment.get(), b.mvmExtraSegment.get());
    expectSameSegment(a.sdrExtraSegment.get(), b.sdrExtraSegment.get());
    if (a.sdrExtraSegment && b.sdrExtraSegment) {
        EXPECT_TRUE(sameImage(a.sdrExtraSegment->getSdrExtra(), b.sdrExtraSegment->getSdrExtra()));
    }
    expectSameCSI(a.legacyCSISegment.get(), b.legacyCSISegment.get());
    expectSameSegment(a.basebandSignalSegment.get(), b.basebandSignalSegment.get());
    if (a.basebandSignalSegment && b.basebandSignalSegment)
        expectSameMatrix(a.basebandSignalSegment->getSignals(), b.basebandSignalSegment->getSignals());
    expectSameSegments(a.rxUnknownSegments, b.rxUnknownSegments);
    EXPECT_TRUE(sameImage(a.standardHeader, b.standardHeader));
    EXPECT_EQ(a.mpdus, b.mpdus);
    EXPECT_EQ(a.isNDP, b.isNDP);
    // A header on one side only ends the comparison here, so the members below go unchecked in
    // that case.
    ASSERT_EQ(a.frameHeader.has_value(), b.frameHeader.has_value());
    if (a.frameHeader) {
        EXPECT_TRUE(sameImage(*a.frameHeader, *b.frameHeader));
    }
    expectSameSegment(a.txExtraInfoSegment.get(), b.txExtraInfoSegment.get());
    expectSameSegments(a.payloadSegments, b.payloadSegments);
    expectSameSegments(a.cargoSegments, b.cargoSegments);
    expectSameSegments(a.txUnknownSegments, b.txUnknownSegments);
    EXPECT_EQ(a.rawBuffer, b.rawBuffer);
    EXPECT_EQ(a.toString(), b.toString());
}

}  // namespace received_frame_checks
