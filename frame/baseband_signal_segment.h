#pragma once
// Complex baseband samples carried by the segment "BasebandSignal": version 1 holds a double
// "BBv2"/"BBv1" matrix (converted to float on reading), version 2, the one written, a float matrix.

#include "frame/frame_segment.h"
#include "frame/signal_matrix.h"

#include <complex>
#include <cstdint>
#include <span>

class BasebandSignalSegment : public AbstractZuvevuriruFrameSegment {
public:
    static constexpr const char* kName = "BasebandSignal";
    static constexpr uint16_t kCurrentVersion = 2;
    using Signals = SignalMatrix<std::complex<float>>;

    BasebandSignalSegment();
    explicit BasebandSignalSegment(const Signals& signals);
    explicit BasebandSignalSegment(Signals&& signals);
    // The held matrix is column-major whatever order the payload stored.
    BasebandSignalSegment(const uint8_t* buffer, uint32_t bufferLength);

    const Signals& getSignals() const { return signals; }
    // The payload becomes the matrix's "BBv2" form in the matrix's own order.
    void setSignals(const Signals& newSignals);
    void setSignals(Signals&& newSignals);
    // Takes `values` (of the non-negative `dimensions`, stored in `majority`
    // order) as the signals' values, `values` getting the memory of the
    // former ones (its contents of no use), and writes the payload over its
    // own; throws std::invalid_argument when the dimensions do not hold the
    // values or the majority is undefined, leaving both as they were.
    void exchangeSignals(std::vector<std::complex<float>>& values, std::span<const int64_t> dimensions,
                         SignalMatrixStorageMajority majority);

    std::string toString() const override;

private:
    Signals signals;
};
