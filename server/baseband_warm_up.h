// The baseband warm-up: a short HT frame encoded into a waveform and decoded
// again, so that the baseband library has run once end to end before real use.
#pragma once

#include <complex>
#include <cstdint>
#include <memory>
#include <vector>

#include "baseband/api/baseband_rx_parameters.h"
#include "baseband/api/baseband_tx_parameters.h"

class BasebandWrapper;

namespace baseband_warm_up {

// Idle samples after the PPDU, so that the decoder's data window reaches past
// its end.
constexpr std::size_t kIdleSamplesAfter = 800;

// One 100-octet PSDU, every octet 10.
std::vector<std::uint8_t> psdu();
// HT, MCS 0, one stream and antenna, 20 MHz, BCC, 4 us padding on both sides.
BasebandTxModulationParameters txParameters();
// 20 MHz decoding with hard demapping; takes the next decoding session id.
BasebandRxDecodingParameters rxParameters();

// Whether a PPDU of the results was decoded to its end.
bool anyDecoded(const std::vector<std::shared_ptr<BasebandRxDecodingResult>>& results);

// Encodes the PSDU, decodes its int16 waveform followed by idle samples with
// `rx`, and logs success when a frame was decoded to its end and failure
// otherwise. Returns whether a frame was decoded.
bool run(BasebandWrapper& wrapper, const BasebandRxDecodingParameters& rx);

}  // namespace baseband_warm_up
