// The recovery that closes the data stage of one HE or EHT user once its
// data tones are equalised: the EVM, the data bits (decoded with the tracking
// options' LDPC method, scaling, offset, iterations and termination), the
// scrambler state, the MPDU split with every FCS checked, and the residual
// carrier and sampling offsets from the pilot phase and slope of the user's
// symbols.
#pragma once

#include <cstdint>

#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/config/parameters/field_indices.h"
#include "baseband/engine/rx_decoding_performance_timer.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/road/decoded_ppdu.h"
#include "baseband/rx/road/receive_step.h"

// Residual offsets of a data field: carrier (Hz) and sampling (ppm).
struct ResidualOffsets {
    float cfo = 0;
    float sfo = 0;
};

// `equalised` holds the user's data tones [data tones x symbols x streams]
// and `snr` the weight of each of them (the same shape): the equaliser's CSI
// over the noise variance it was given, the tone's SNR after equalisation
// (plus one under MMSE), by which every soft value of the tone is scaled at
// unit noise; `phase` and `slope` one entry per symbol. The user's EVM,
// scrambler state and MPDUs are written; the offsets are returned for the
// caller to report.
ResidualOffsets recoverUserData(ReceiveStep& step, const ZD::wlanHERecoveryConfig& cfg, DecodedUser& user,
                                ZD::coder::array<creal32_T, 3>& equalised, const ZD::coder::array<float, 3>& snr,
                                const ZD::coder::array<float, 1>& phase, const ZD::coder::array<float, 1>& slope);
ResidualOffsets recoverUserData(ReceiveStep& step, const ZD::wlanEHTRecoveryConfig& cfg, DecodedUser& user,
                                ZD::coder::array<creal32_T, 3>& equalised, const ZD::coder::array<float, 3>& snr,
                                const ZD::coder::array<float, 1>& phase, const ZD::coder::array<float, 1>& slope);

// The weights of the data tones (1-based `positions` among the CSI's rows
// [tones x streams]): their CSI over the noise variance the equaliser was
// given (at least 1e-10), a tone's CSI taken at most at twice the stream's
// mean over the data tones, for symbols offset .. offset + symbols - 1 of `out`
// [data tones x its symbols x streams], which the caller has sized.
void placeDataToneWeights(const ZD::coder::array<float, 2>& csi, float noiseVar,
                          const ZD::coder::array<double, 1>& positions, int offset, int symbols,
                          ZD::coder::array<float, 3>& out);

// The user's MCS, space-time streams and CSI tone numbers (the active tones
// of its RU).
void describeUser(DecodedUser& user, double mcs, double streams, const ZD::coder::array<double, 1>& activeTones);

// The close of an HE or EHT data stage once its users are recovered: the
// guard interval (us), the zero-based LTF field indices, the stage's milestone
// (`mark`, its slot of the decoding timer), then the PPDU collected as a result.
StageOutcome closeDecodedPPDU(ReceiveStep& step, double guardInterval, const ZD::FieldRows& ltf,
                              void (RxDecodingPerformanceTimer::*mark)(std::uint64_t));
// The same with the field indices already in the decoded PPDU.
StageOutcome closeDecodedPPDU(ReceiveStep& step, double guardInterval,
                              void (RxDecodingPerformanceTimer::*mark)(std::uint64_t));
