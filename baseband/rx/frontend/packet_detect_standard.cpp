#include "baseband/rx/frontend/packet_detect_standard.h"

#include <algorithm>
#include <cmath>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/numeric/option_words.h"
#include "baseband/rx/frontend/lstf_autocorrelation.h"

namespace ZD {

namespace {

// Completes the text in place: a whole or unique word, four blanks for no
// match, unchanged when ambiguous.
void completeBandwidthWord(coder::array<char, 2>& cbw)
{
    // The longest bandwidth word fits on the stack: completing takes nothing from the heap.
    char matchChars[8];
    coder::array<char, 2> match;
    match.set(matchChars, 1, 8);
    const int matches = e_get_match(cbw, match);
    if (matches == 1) {
        cbw = match;
    } else if (matches == 0 || cbw.numel() == 0) {
        cbw.set_size(1, 4);
        std::fill(cbw.begin(), cbw.end(), ' ');
    }
}

// The first flag, from `first` on, whose next M - 1 flags (M = lag) all lie
// within 3 L of it; -1 for none. A flag of the noise ahead of an L-STF, more
// than 3 L before the L-STF's flags, is passed over (and the L-STF's flags
// from there on must pass the count alone) rather than taken to mean that
// the window holds no L-STF: giving the window up left the L-STF's
// start to the next window, a detection step later and by then up to about
// 25 samples into the L-STF, and the fine timing, which looks only a few
// samples either side of where the detection puts the L-LTF, then timed the
// PPDU 20-25 samples late. The L-LTF search around the detection is not
// widened instead: before the CFO is known, a wider window lets the L-STF's
// correlation with the L-LTF reference beat the L-LTF's own peak, which a
// CFO of 100-200 kHz spreads over the 8 us of the field.
int firstClusteredFlag(const coder::array<float, 1>& metric, int first, int lag, double period)
{
    const int count = metric.size(0);
    while (first >= 0) {
        int seen = 1;
        int next = -1;
        bool apart = false;
        for (int i = first + 1; i < count && seen < lag && !apart; ++i) {
            if (metric[i] > 0.5F) {
                if (next < 0) next = i;
                ++seen;
                apart = static_cast<double>(i - first) > 3.0 * period;
            }
        }
        if (!apart) return first;
        first = next;
    }
    return -1;
}

}  // namespace

namespace wlan::internal {

void detectPackets(const coder::array<creal32_T, 3>& block, double period, double length,
                   coder::array<double, 1>& startOffsets, coder::array<float, 1>& metric)
{
    (void)length;  // the block's rows are the detection length
    startOffsets.set_size(0);
    const int lag = static_cast<int>(period);
    const std::span<const creal32_T> samples(block.data(), static_cast<std::size_t>(block.numel()));
    const int cols = block.size(1) * block.size(2);
    // The metric buffers stay with the thread: once grown, a call takes
    // nothing from the heap.
    thread_local LstfMetricWorkspace work;
    thread_local LstfMetricWorkspace halfWork;
    lstfAutocorrelationMetric(samples, block.size(0), cols, lag, static_cast<float>(period), work);
    metric.set_size(work.metric.size(0));
    std::copy_n(work.metric.data(), work.metric.size(0), metric.data());
    const int count = metric.size(0);
    subtractHalfLagMetric(samples, block.size(0), cols, lag, static_cast<float>(period), 0.0F, halfWork, metric);
    int flagged = 0;
    int first = -1;
    for (int i = 0; i < count; ++i) {
        if (metric[i] > 0.5F) {
            if (first < 0) {
                first = i;
            }
            ++flagged;
        }
    }
    if (static_cast<double>(flagged) < 1.5 * period || first < 0) {
        return;
    }
    if (period >= 2.0) {
        first = firstClusteredFlag(metric, first, lag, period);
        if (first < 0) {
            return;
        }
        // The flags passed over do not count towards the L-STF's.
        int from = 0;
        for (int i = first; i < count; ++i) from += metric[i] > 0.5F ? 1 : 0;
        if (static_cast<double>(from) < 1.5 * period) {
            return;
        }
    }
    startOffsets.set_size(1);
    startOffsets[0] = first;
}

}  // namespace wlan::internal

void wlanPacketDetect(coder::array<creal32_T, 2>& window, coder::array<char, 2>& cbw, double oversampling,
                      coder::array<double, 2>& offsets)
{
    offsets.set_size(0, 0);
    const int rows = window.size(0);
    const int cols = window.size(1);
    if (rows == 0 || cols == 0) {
        return;
    }
    completeBandwidthWord(cbw);
    double subchannels = 1.0;
    wlan::internal::cbw2nfft(cbw, subchannels);
    const double period = oversampling * 8e-7 * subchannels * 2e7;
    const double length = 10.0 * period;
    const double hop = 0.5 * length;
    const int lengthRows = static_cast<int>(length);
    const int hopRows = static_cast<int>(hop);
    if (hopRows < 1 || lengthRows < 1) {
        return;
    }
    const int padded = hop >= rows ? lengthRows : static_cast<int>(std::ceil(rows / hop) * hop);
    if (padded > rows) {
        coder::array<creal32_T, 2> grown;
        grown.set_size(padded, cols);
        for (int c = 0; c < cols; ++c) {
            std::copy_n(window.data() + c * rows, rows, grown.data() + c * padded);
            std::fill_n(grown.data() + c * padded + rows, padded - rows, creal32_T{0.0F, 0.0F});
        }
        window = std::move(grown);
    }
    const int blocks = static_cast<int>(static_cast<double>(padded) / hop - 1.0);
    thread_local coder::array<creal32_T, 3> block;
    thread_local coder::array<double, 1> starts;
    thread_local coder::array<float, 1> metric;
    for (int k = 0; k < blocks; ++k) {
        const int first = k * hopRows;
        const int take = std::min(lengthRows, padded - first);
        block.set_size(take, 1, cols);
        for (int c = 0; c < cols; ++c) {
            std::copy_n(window.data() + c * padded + first, take, block.data() + c * take);
        }
        wlan::internal::detectPackets(block, period, length, starts, metric);
        if (starts.size(0) > 0) {
            offsets.set_size(1, 1);
            offsets[0] = starts[0] + first;
            return;
        }
    }
}

}  // namespace ZD
