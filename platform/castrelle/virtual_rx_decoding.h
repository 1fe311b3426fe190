// The receive side of the virtual radio's baseband: the decoding parameters of
// its receive settings, and the received-frame records of a decoded PPDU.
#pragma once

#include <cstdint>
#include <vector>

#include "baseband/api/baseband_rx_parameters.h"
#include "frame/rx_frame.h"
#include "platform/castrelle/virtual_rx_frame_builder.h"
#include "platform/castrelle/virtual_rx_record_buffers.h"
#include "platform/castrelle/virtual_rx_segment_pool.h"
#include "platform/castrelle/virtual_sdr_settings.h"

// The radio's Rx rate (its setting, else the Rx bandwidth's nominal rate), Rx
// bandwidth (20 MHz unless set), resampling, FIR bypass, merge mode,
// sensitivity (the front ends' default unless set), simulated Rx impairments,
// and whether to return the raw signal.
BasebandRxDecodingParameters basebandRxParameters(const VirtualSDRSettings& radio, std::uint8_t decoderId,
                                                  bool includeRawSignal);

// One record per user of a decoded PPDU (none for a result without a PPDU),
// appended to `frames`: the receive summary (the result's, with the radio's
// clock, frequency and chain count), CSI and legacy CSI, the SDR extra
// information, the baseband signal when the result carries it, and the user's
// MPDUs. Each record is what its own stored form reads back as; the stored
// forms are written into buffers from `buffers`, the Rx segments taken from
// `segments`. The records take the result's CSI and raw signal lists over,
// which then hold the memory of earlier records' (their contents of no use).
void appendDecodedRxFrames(BasebandRxDecodingResult& result, const VirtualReception& reception,
                           RxRecordBuffers& buffers, RxSegmentPool& segments,
                           std::vector<ModularZuvevuriruRxFrame>& frames);
