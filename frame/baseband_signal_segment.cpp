#include "frame/baseband_signal_segment.h"

#include <stdexcept>
#include <string>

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

void BasebandSignalSegment::exchangeSignals(std::vector<std::complex<float>>& values,
                                            std::span<const int64_t> dimensions, SignalMatrixStorageMajority majority) {
    if (majority == SignalMatrixStorageMajority::Undefined)
        throw std::invalid_argument("BasebandSignalSegment::exchangeSignals needs a storage majority.");
    int64_t product = 1;
    bool fits = !dimensions.empty();
    for (const auto d : dimensions) fits = fits && d >= 0 && !__builtin_mul_overflow(product, d, &product);
    if (!fits || product != static_cast<int64_t>(values.size()))
        throw std::invalid_argument("BasebandSignalSegment::exchangeSignals: the dimensions do not hold " +
                                    std::to_string(values.size()) + " values.");
    signals.values.swap(values);
    signals.dimensions.assign(dimensions.begin(), dimensions.end());
    signals.majority = majority;
    signals.appendBuffer(rewrittenPayload(kCurrentVersion), SignalMatrixStorageMajority::Undefined);
}

std::string BasebandSignalSegment::toString() const {
    std::string shape;
    for (std::size_t i = 0; i < signals.dimensions.size() && i < 2; ++i)
        shape += (i ? "x" : "") + std::to_string(signals.dimensions[i]);
    return segmentName + ":[(float) " + (shape.empty() ? "empty" : shape) + "]";
}
