// One decoding step as the wrapper hands it to a decoding engine: the receive
// options built from the public parameters, and the public result packaged
// from the engine's results.
#pragma once

#include <memory>
#include <string>

#include "baseband/api/baseband_rx_parameters.h"
#include "baseband/rx/road/rx_decoding_parameters.h"
#include "baseband/rx/road/rx_decoding_results.h"

// Why the parameters cannot be decoded (a bandwidth other than 20, 40, 80,
// 160 or 320 MHz, a sample rate or resampling ratio that is not finite and
// positive), or an empty text.
std::string receiveParametersRefusal(const BasebandRxDecodingParameters& parameters);

// The calling thread's LDPC decoding method text: "layered-bp" until the
// thread first names a method; codes 1..4 select "bp", "layered-bp",
// "norm-min-sum", "offset-min-sum", any other code keeps the thread's text.
const std::string& selectThreadLDPCMethod(std::uint8_t code);

// The options' fields that set the stream's history and step lengths
// (bandwidth, rates, channel merging, sampling offset); the texts, and so the
// heap, are left alone.
void buildRxStreamOptions(const BasebandRxDecodingParameters& parameters, RxDecodingParameters& options);

// Every field of the options from the parameters (the LDPC text through the
// calling thread's selection).
void buildRxDecodingParameters(const BasebandRxDecodingParameters& parameters, RxDecodingParameters& options);

// The public result of one step, in a new record.
std::shared_ptr<BasebandRxDecodingResult> packageRawDecodingResult(const RxDecodingParameters& options,
                                                                   const RxDecodingResults& results);

// The same into `result`, which must be as BasebandRxDecodingResult(true,
// results.numUsers) leaves it when the step finished a PPDU, else as
// BasebandRxDecodingResult(false); buffers its lists already have are reused.
void packageRawDecodingResult(const RxDecodingParameters& options, const RxDecodingResults& results,
                              BasebandRxDecodingResult& result);
