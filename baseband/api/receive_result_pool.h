// The results a decoding instance hands out, taken again once their holders
// have let them go: a result whose lists keep their buffers, so that a warm
// instance packages a step without going to the heap for what the caller
// does not keep.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "baseband/api/baseband_rx_parameters.h"

class ReceiveResultPool {
public:
    // A result equal to BasebandRxDecodingResult(true, users) or (false), in
    // a record no one else holds; a finished one's raw signal excepted, which
    // packageRawDecodingResult writes over or clears. A record still held elsewhere is never
    // touched; when all are held, a new one is made (and kept, up to a few).
    std::shared_ptr<BasebandRxDecodingResult> take(bool decodingFinished, std::uint8_t users);

private:
    // Finished and unfinished results apart: an unfinished one has empty
    // lists, a finished one keeps its users' inner buffers.
    std::vector<std::shared_ptr<BasebandRxDecodingResult>> finished, unfinished;
};
