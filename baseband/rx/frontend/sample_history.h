// The receive stream state's operations on its sample stream: appending
// blocks to the circular history (optionally merging two half-band captures),
// reading stream indices back, the demand / fill / consume protocol of the
// receive stages, bringing a window to the nominal rate, the hardware
// coordinates of the packet start and the per-antenna signal strength.
// Stream indices are 1-based counts of the samples appended since the last
// shallow reset.
#pragma once

#include <cstdint>

#include "baseband/dsp/resample_filter_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/frontend/rx_state_holder.h"

class ZuvevuriruZedudored;

// History row (1-based) of a stream index.
std::int64_t historyRow(const RxStateHolder& holder, std::int64_t streamIndex);
// The oldest stream index the history still holds (1 before it has filled).
std::int64_t oldestHeldIndex(const RxStateHolder& holder);

// Appends a samples x columns block. A block longer than the history keeps its
// newest historyLength rows. A block whose column count differs from the
// stream's (with the merge flag: from twice the stream's) is refused and false
// is returned. With the merge flag, antenna k is the capture pair in columns
// 2k-1 and 2k: both are resampled (by rateRatio when it is not 1, then by 2)
// with filter states that run on across blocks, shifted by -5 and +5 MHz with
// the quarter-rate cycle running on across blocks, and summed.
bool appendSignal2HistoryCache(ResampleFilterState& filters, RxStateHolder& holder,
                               const coder::array<creal32_T, 2>& block, double rateRatio, bool merge);
bool appendSignal2HistoryCache(ZuvevuriruZedudored* instance, RxStateHolder& holder,
                               const coder::array<creal32_T, 2>& block, double rateRatio, bool merge);

// out = stream samples first..last, all antennas. Indices that the history no
// longer holds (older than the newest historyLength) or does not hold yet
// (below 1 or above numSamplesAppended) read as zeros.
void accessHistoryBuffer(const RxStateHolder& holder, std::int64_t first, std::int64_t last,
                         coder::array<creal32_T, 2>& out);

// view = stream samples first..last, all antennas, as accessHistoryBuffer
// gives them: seen in place in the history when they are one run of its rows
// of a single antenna, else copied into `kept` and seen there. The view never
// owns its samples and holds them until the history takes its next block.
void viewHistoryBuffer(RxStateHolder& holder, std::int64_t first, std::int64_t last,
                       coder::array<creal32_T, 2>& kept, coder::array<creal32_T, 2>& view);

// The demanded window is consumed: the stage goes on after its last row.
void consumeDemandedWindow(RxStateHolder& holder);
// The demanded window into out; the window is consumed.
void getFilledSymbolBuffer(RxStateHolder& holder, coder::array<creal32_T, 2>& out);
// The block appended last as its caller holds it: stream samples first ..
// first + count - 1, every column count rows long, as samples from `rows` on
// or, where the block went in unchanged from 16-bit samples, as their parts
// from `parts` on. The history holds the same values; the caller's copy is the
// one still in the caches (the history's copy of a long block is written
// around them). Valid only while the caller's block is.
struct AppendedRows {
    const creal32_T* rows = nullptr;
    const std::int16_t* parts = nullptr;
    std::int64_t first = 0;
    std::int64_t count = 0;
    // With the parts, where measured: the sums of their magnitudes over whole
    // runs (RxAccelerators::storeInt16SignalAsFloat of the block's parts).
    const std::uint32_t* runSums = nullptr;
};

// RxAcceleratorsShimming::fastPowerComputation of the demanded window (all
// antennas, as getFilledSymbolBuffer would give it), read in place: its rows
// of the appended block from there, the others from the history; the window
// is consumed.
double demandedWindowLevel(RxStateHolder& holder, const AppendedRows& appended = {});
// The levels demandedWindowLevel would give `count` windows of `rows` rows
// from stream samples firsts[w] on, taken from the appended block's 16-bit
// parts where they can be: one antenna, and every window wholly among them.
// False (nothing done) otherwise.
bool appendedWindowLevels(const RxStateHolder& holder, const AppendedRows& appended, const std::int64_t* firsts,
                          int count, std::int64_t rows, double* levels);
// The same, brought to the nominal rate (see resampleSignals; unchanged with
// the merge flag or a ratio of exactly 1).
void getResampledFilledSymbolBuffer(ResampleFilterState& filters, RxStateHolder& holder, double rateRatio,
                                    bool bypassFilter, bool merge, coder::array<creal32_T, 2>& out);
void getResampledFilledSymbolBuffer(ZuvevuriruZedudored* instance, RxStateHolder& holder, double rateRatio,
                                    bool bypassFilter, bool merge, coder::array<creal32_T, 2>& out);

// Rows first .. end - 1 (0-based) of a window: the rows a stage reads.
struct WindowRows {
    std::int64_t first = 0;
    std::int64_t end = INT64_MAX;
};

// The window of getResampledFilledSymbolBuffer shifted by df at rate fs (as
// frequencyOffset would shift it) into rows head .. of out, which is sized
// head + window rows x antennas. Only the window rows in `read` are shifted,
// each to the value it has in the whole shifted window; the other rows are
// zero. A window that needs no resampling and lies wholly in the history is
// shifted in place from it; any other goes through `window`. The window is
// consumed.
void getShiftedFilledSymbolBuffer(ResampleFilterState& filters, RxStateHolder& holder, double rateRatio,
                                  bool bypassFilter, bool merge, double fs, float df, int head,
                                  coder::array<creal32_T, 2>& window, coder::array<creal32_T, 2>& out,
                                  WindowRows read = {});
void getShiftedFilledSymbolBuffer(ZuvevuriruZedudored* instance, RxStateHolder& holder, double rateRatio,
                                  bool bypassFilter, bool merge, double fs, float df, int head,
                                  coder::array<creal32_T, 2>& window, coder::array<creal32_T, 2>& out,
                                  WindowRows read = {});

bool isDemandInputLengthReset(const RxStateHolder& holder);
bool isSymbolBufferFilled(const RxStateHolder& holder);
bool checkHasInputSignalsRemain(const RxStateHolder& holder);

// Hardware index of the packet start (0 before detection); time in seconds.
std::int64_t computeHWPacketStart(const RxStateHolder& holder, double sampleRate, double& time);

// Brings samples to the nominal rate in place: a ratio of exactly 1 leaves
// them; 1/q with bypassFilter keeps every q-th row; anything else goes
// through the cached-filter resampler.
void resampleSignals(ResampleFilterState& filters, coder::array<creal32_T, 2>& samples, double rateRatio,
                     bool bypassFilter);
void resampleSignals(ZuvevuriruZedudored* instance, coder::array<creal32_T, 2>& samples, double rateRatio,
                     bool bypassFilter);

// Per-antenna level, 20 log10 of the mean absolute I/Q amplitude, optionally
// relative to the int16 full scale.
void computeRSSviaLLTF(const coder::array<creal32_T, 2>& samples, bool relativeToFullScale,
                       coder::array<float, 2>& levels);
