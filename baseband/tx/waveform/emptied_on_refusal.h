// A refused request leaves no samples. The generators keep the caller's
// waveform buffer as it is until they size it for the packet (emptying it
// first would make the next sizing zero the whole buffer again); a refusal,
// which leaves by an exception, empties it on the way out.
#pragma once

#include <exception>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

class EmptiedOnRefusal {
public:
    explicit EmptiedOnRefusal(coder::array<creal_T, 2>& waveform)
        : waveform_(waveform), exceptionsOnEntry_(std::uncaught_exceptions())
    {
    }
    EmptiedOnRefusal(const EmptiedOnRefusal&) = delete;
    EmptiedOnRefusal& operator=(const EmptiedOnRefusal&) = delete;

    ~EmptiedOnRefusal()
    {
        if (std::uncaught_exceptions() > exceptionsOnEntry_) waveform_.set_size(0, 0);
    }

private:
    coder::array<creal_T, 2>& waveform_;
    int exceptionsOnEntry_;
};

}  // namespace ZD::wlan::internal
