#include "frame/baseband_signal_segment.h"

BasebandSignalSegment::BasebandSignalSegment() : AbstractZuvevuriruFrameSegment(kName, kCurrentVersion) {}

BasebandSignalSegment::BasebandSignalSegment(const Signals& signals) : BasebandSignalSegment() {
    setSignals(signals);
}

BasebandSignalSegment::BasebandSignalSegment(Signals&& signals) : BasebandSignalSegment() {
    setSignals(std::move(signals));
}

BasebandSignalSegment::BasebandSignalSegment(const uint8_t* buffer, uint32_t bufferLength)
    : AbstractZuvevuriruFrameSegment(buffer, bufferLength) {
    requireSegmentName("BasebandSignalSegment", kName);
    const uint8_t* begin = segmentPayload.data();
    const uint8_t* end = begin + segmentPayload.size();
    switch (segmentVersion) {
        case 1:
            signals = SignalMatrix<std::complex<double>>::fromBuffer(begin, end, SignalMatrixStorageMajority::ColumnMajor)
                          .convertTo();
            break;
        case 2:
            signals = Signals::fromBuffer(begin, end, SignalMatrixStorageMajority::ColumnMajor);
            break;
        default:
            throwUnsupportedVersion("BasebandSignalSegment");
    }
}

void BasebandSignalSegment::setSignals(const Signals& newSignals) {
    auto bytes = newSignals.toBuffer(SignalMatrixStorageMajority::Undefined);
    signals = newSignals;
    replacePayload(std::move(bytes), kCurrentVersion);
}

void BasebandSignalSegment::setSignals(Signals&& newSignals) {
    auto bytes = newSignals.toBuffer(SignalMatrixStorageMajority::Undefined);
    signals = std::move(newSignals);
    replacePayload(std::move(bytes), kCurrentVersion);
}

std::string BasebandSignalSegment::toString() const {
    std::string shape;
    for (std::size_t i = 0; i < signals.dimensions.size() && i < 2; ++i)
        shape += (i ? "x" : "") + std::to_string(signals.dimensions[i]);
    return segmentName + ":[(float) " + (shape.empty() ? "empty" : shape) + "]";
}
