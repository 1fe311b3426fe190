// One transmission as the wrapper hands it to the transmit engine: the MPDUs
// in the engine's cell form, the transmit parameters translated from the public
// record, and the engine's three output arrays.
#pragma once

#include <complex>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "baseband/api/baseband_tx_parameters.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/road/tx_parameters.h"

struct TxRoadCall {
    ZD::coder::array<ZD::cell_wrap_2, 1> mpdus;
    TxParameters parameters;
    ZD::coder::array<creal_T, 2> waveform;
    ZD::coder::array<creal32_T, 2> waveformSingle;
    ZD::coder::array<cint16_T, 2> waveformInt16;
    // The peak `waveform` is still to be divided by: the road leaves the
    // division to the delivery, which divides straight into the outputs.
    std::optional<double> peakLeft;
    // What the PPDU carries otherwise than asked (lastTransmitNote); empty when as asked.
    std::string note;
};

// One user's MPDUs, read where the caller holds them.
using TxUserMpdus = std::span<const std::vector<std::uint8_t>>;

// Fills the call from the users' MPDUs; returns why the request is refused (an
// inconsistent precoding source), or an empty text.
std::string buildTxRoadCall(std::span<const TxUserMpdus> userMpdus, const BasebandTxModulationParameters& parameters,
                            bool floatRequested, bool int16Requested, TxRoadCall& call);

// Runs the transmit road on the engine; returns its refusal reason, or an empty text.
std::string runTxRoadCall(ZuvevuriruZedudored* engine, TxRoadCall& call);

// Empties the outputs (a refusal before the engine ran leaves none).
void clearTxRoadCall(TxRoadCall& call);

// The double waveform, and the requested copies (cleared, then filled), in
// column-major order; the division the road left is done here, and when its
// quotients cannot be repaired into finite samples, the request is refused:
// the reason goes to `refusal`. After a refusal all outputs are empty.
std::vector<std::complex<double>> deliverTxRoadCall(const TxRoadCall& call, std::vector<std::complex<float>>* floatOut,
                                                    std::vector<std::complex<std::int16_t>>* int16Out,
                                                    std::string& refusal);
