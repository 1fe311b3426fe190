/*
 * Helpers that stages decoding a PPDU call on a shared receive step: they convert nominal lengths
 * to input samples, record the packet's end, cut rows out of windows and pass PSDU bits on to MPDU
 * storage. The holder supplies the bandwidth, CFO and packet start, so these must be set
 * beforehand. Several helpers leave intermediate results in the step's work arrays, which later
 * calls overwrite; whatever is needed from there has to be used first.
 */
#include "baseband/rx/road/data_stage_tools.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/rx/frontend/sample_history.h"

std::int64_t fieldLast(const ZD::FieldRows& rows) { return rows.numel() == 0 ? 0 : rows[rows.numel() - 1]; }

std::int64_t fieldFirst(const ZD::FieldRows& rows) { return rows.numel() == 0 ? 0 : rows[0]; }

std::int64_t inputSamples(const ReceiveStep& step, std::int64_t nominal)
{
    // With a divisor of 0.8, 4000 nominal samples become 5000 input samples; halves round away
    // from zero.
    return static_cast<std::int64_t>(std::round(static_cast<double>(nominal) / step.rateDivisor));
}

std::int64_t dataLookAhead(const ReceiveStep& step) { return 5 * step.symbol; }

bool setPPDULengthAndCheckLimit(ReceiveStep& step, std::int64_t ppduLength)
{
    RxStateHolder& h = step.holder;
    h.packetLength = ppduLength;
    // The end is inclusive, hence the - 1: a start of 1001 and 4000 input samples end at 5000. It
    // is recorded even when the length limit is switched off.
    h.hwPacketEnd = h.hwPacketStart + inputSamples(step, ppduLength) - 1;
    if (step.options.skipLongPPDUs == 0) {
        return false;
    }
    const float limit = step.options.maxPPDUDuration;
    // Samples over hertz give seconds, so the limit is in seconds too: 80000 samples at 20 MHz
    // last 0.004 s. A duration equal to the limit is still decoded.
    const float duration = static_cast<float>(ppduLength) / static_cast<float>(static_cast<double>(h.channelBandwidth) * 1e6);
    return limit == 0.0F || limit < duration;
}

void readRotatedWindow(ReceiveStep& step, coder::array<creal32_T, 2>& out, WindowRows read)
{
    readRotatedWindowAfter(step, 0, out, read);
}

void readRotatedWindowAfter(ReceiveStep& step, int head, coder::array<creal32_T, 2>& out, WindowRows read)
{
    RxStateHolder& h = step.holder;
    getShiftedFilledSymbolBuffer(step.instance, h, step.options.resampleRatio, step.options.bypassFIR != 0,
                                 step.merge, static_cast<double>(h.channelBandwidth) * 1e6,
                                 static_cast<float>(-h.cfo), head, step.work.window, out, read);
}

std::int64_t trackedRowsEnd(std::int64_t start, std::int64_t symbols, std::int64_t symbolLength)
{
    // Two symbols of 80 samples from row 1 end at 161: 160 rows plus one for the window's possible
    // move between the symbols.
    return symbols < 1 ? 0 : start - 1 + symbols * symbolLength + symbols - 1;
}

void copyRows(const coder::array<creal32_T, 2>& in, std::int64_t first, std::int64_t last,
              coder::array<creal32_T, 2>& out)
{
    const std::int64_t rows = in.size(0);
    const std::int64_t a = std::max<std::int64_t>(first, 1);
    const std::int64_t b = std::min<std::int64_t>(last, rows);
    const int n = b >= a ? static_cast<int>(b - a + 1) : 0;
    const int cols = in.size(1);
    // A range that misses the signal gives zero rows but keeps the column count. Since out is
    // resized before in is read, they must be different arrays.
    out.set_size(n, cols);
    for (int c = 0; c < cols; ++c) {
        std::copy_n(in.data() + static_cast<std::ptrdiff_t>(c) * rows + (a - 1), n,
                    out.data() + static_cast<std::ptrdiff_t>(c) * n);
    }
}

const coder::array<creal32_T, 2>& rowsOf(const coder::array<creal32_T, 2>& in, std::int64_t first, std::int64_t last,
                                         coder::array<creal32_T, 2>& view, coder::array<creal32_T, 2>& copy)
{
    if (in.size(1) != 1) {
        copyRows(in, first, last, copy);
        return copy;
    }
    const std::int64_t a = std::max<std::int64_t>(first, 1);
    const std::int64_t b = std::min<std::int64_t>(last, in.size(0));
    const int n = b >= a ? static_cast<int>(b - a + 1) : 0;
    // The cast only satisfies set(); writing through the view would change `in`, and the view
    // holds only while `in` keeps its storage. An empty range points at the start, so the offset
    // cannot run past the data.
    view.set(const_cast<creal32_T*>(in.data()) + (n > 0 ? a - 1 : 0), n, 1);
    return view;
}

void zeroBasedIndices(const ZD::FieldRows& rows, coder::array<std::uint32_t, 2>& out)
{
    out.set_size(rows.size(0), rows.size(1));
    for (int k = 0; k < rows.numel(); ++k) {
        // Rows must be at least 1, since a 0 would wrap to 4294967295 in the unsigned result.
        out[k] = rows[k] - 1;
    }
}

void roundedSubcarriers(const coder::array<double, 1>& indices, coder::array<std::int16_t, 2>& out)
{
    out.set_size(1, indices.numel());
    for (int k = 0; k < indices.numel(); ++k) {
        out[k] = static_cast<std::int16_t>(std::round(indices[k]));
    }
}

void htVHTCSISubcarriers(ReceiveStep& step, coder::array<std::int16_t, 2>& out)
{
    RxRoadWork& w = step.work;
    double fs = 0, cp = 0, subchannels = 0, tones = 0;
    ZD::wlanHTOFDMInfo(step.holder.channelBandwidthText, w.active, w.bins, w.binsCopy, w.dataPositions,
                       w.pilotPositions, fs, cp, subchannels, tones);
    roundedSubcarriers(w.active, out);
}

void legacyCSISubcarriers(ReceiveStep& step, coder::array<std::int16_t, 2>& out)
{
    RxRoadWork& w = step.work;
    ZD::wlan::internal::nonHTToneIndices(step.holder.numSubchannels, w.active, w.pilotPositions);
    roundedSubcarriers(w.active, out);
}

std::int16_t guardIntervalNsOf(const coder::array<char, 2>& text)
{
    // The length is tested first so that memcmp cannot read past a shorter text.
    return text.numel() == 5 && std::memcmp(text.data(), "Short", 5) == 0 ? 400 : 800;
}

void storeUserMPDUs(ReceiveStep& step, DecodedUser& user, const coder::array<signed char, 1>& psdu, bool aggregated,
                    DelimiterVariant variant)
{
    MacFramingState& framing = macFramingState(step.instance);
    RxRoadWork& w = step.work;
    if (!aggregated) {
        storeSingleMPDU(framing, psdu, user, w.octets);
        return;
    }
    // A negative result means the delimiter walk found nothing; w.octets then holds the whole PSDU
    // and the user's count is 0, so the append makes it the sole MPDU. A result of 0 is different:
    // MPDUs were stored, but all failed.
    if (storeAggregatedMPDUs(framing, psdu, variant, user, w.octets, w.extents) < 0) {
        appendMPDU(user, w.octets, true);
    }
}
