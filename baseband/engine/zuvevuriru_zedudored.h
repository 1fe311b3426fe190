// One baseband engine. Every routine that keeps state between calls takes the
// engine first and reaches its persistent data through getStackData(). An
// engine is used by one thread at a time and is neither copied nor moved.
#pragma once

#include <cstdint>

#include "baseband/engine/zedudored_persistent_data.h"
#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/complex_types.h"

struct TxParameters;
struct TxConfigurationSet;
struct RxDecodingParameters;
struct RxDecodingResults;

class ZuvevuriruZedudored {
public:
    ZuvevuriruZedudored();
    ~ZuvevuriruZedudored();

    ZuvevuriruZedudored(const ZuvevuriruZedudored&) = delete;
    ZuvevuriruZedudored& operator=(const ZuvevuriruZedudored&) = delete;

    ZedudoredStackData* getStackData() { return &SD_; }

    // The transmit road: the MPDUs of each user into the PPDU waveform
    // (samples x transmit chains), conditioned; `configurations`, unless
    // null, receives the configurations it was built with. Defined with the
    // transmit road.
    void Frame2PPDUSignal(const ZD::coder::array<ZD::cell_wrap_2, 1>& mpdus,
                          const TxParameters* parameters, bool fcsIncluded,
                          ZD::coder::array<creal_T, 2>& waveform,
                          ZD::coder::array<creal32_T, 2>& waveformSingle,
                          ZD::coder::array<cint16_T, 2>& waveformInt16,
                          TxConfigurationSet* configurations);

    // The receive road: one step of the receive state machine on the next
    // block of samples (rows x antennas, possibly no rows). `parts`, when
    // given, are the same samples as 16-bit parts (re, im, row by row, column
    // by column), which the road may read instead; `runSums`, when given
    // with them, the sums of their magnitudes over whole runs of 32 parts
    // (as RxAccelerators::storeInt16SignalAsFloat gives them). Defined with
    // the receive road.
    void PPDUSignal2Frame(const ZD::coder::array<creal32_T, 2>& samples, const RxDecodingParameters* parameters,
                          RxDecodingResults* results, const std::int16_t* parts = nullptr,
                          const std::uint32_t* runSums = nullptr);

private:
    ZedudoredPersistentData pd_;
    ZedudoredStackData SD_;
};
