#pragma once
// Complex baseband samples carried by the segment "BasebandSignal": version 1 holds a double
// "BBv2"/"BBv1" matrix (converted to float on reading), version 2, the one written, a float matrix.

#include "frame/frame_segment.h"
#include "frame/signal_matrix.h"

#include <complex>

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

    std::string toString() const override;

private:
    Signals signals;
};
