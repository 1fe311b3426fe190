#include "baseband/tx/waveform/he_eht_packet.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/tx/waveform/number_text.h"
#include "baseband/tx/waveform/waveform_frame.h"
#include "baseband/tx/waveform/window_waveform.h"

namespace ZD::wlan::internal {

namespace {

class PacketRows {
public:
    PacketRows(const char* format, coder::array<creal_T, 2>& out, int packetRows)
        : format_(format), out_(out), packetRows_(packetRows)
    {
    }

    // Rows first .. first + count - 1 of every column of `part`.
    void copy(const coder::array<creal_T, 2>& part, int first, int count, const char* name)
    {
        if (count <= 0) return;
        if (part.size(1) != out_.size(1)) {
            refuse(std::string(name) + " has " + std::to_string(part.size(1)) + " columns for " +
                   std::to_string(out_.size(1)) + " transmit antennas");
        }
        if (first < 0 || first + count > part.size(0)) {
            refuse(std::string(name) + " of " + std::to_string(part.size(0)) + " rows has no rows " +
                   std::to_string(first) + " to " + std::to_string(first + count - 1));
        }
        room(count, name);
        const int rows = part.size(0);
        const int outRows = out_.size(0);
        for (int c = 0; c < part.size(1); ++c) {
            const creal_T* from = part.data() + static_cast<std::ptrdiff_t>(c) * rows + first;
            std::copy(from, from + count, out_.data() + static_cast<std::ptrdiff_t>(c) * outRows + row_);
        }
        row_ += count;
    }

    void copy(const coder::array<creal_T, 2>& part, const char* name)
    {
        if (part.size(0) == 0) return;
        copy(part, 0, part.size(0), name);
    }

    // `count` rows written in place, from the writer's row on.
    void takeWritten(int count, const char* name)
    {
        room(count, name);
        row_ += count;
    }

    int row() const { return row_; }

    // `count` rows continuing the last `period` rows written, cyclically.
    void extendCyclically(int period, int count)
    {
        if (count <= 0) return;
        if (period <= 0 || period > row_) {
            refuse("the packet extension repeats " + std::to_string(period) + " rows of the " +
                   std::to_string(row_) + " before it");
        }
        room(count, "packet extension");
        const int outRows = out_.size(0);
        for (int c = 0; c < out_.size(1); ++c) {
            creal_T* column = out_.data() + static_cast<std::ptrdiff_t>(c) * outRows;
            const int source = row_ - period;
            for (int done = 0; done < count;) {
                const int n = std::min(period, count - done);
                std::copy(column + source, column + source + n, column + row_ + done);
                done += n;
            }
        }
        row_ += count;
    }

    void finish() const
    {
        if (row_ != packetRows_) {
            refuse("its fields give " + std::to_string(row_) + " samples for a packet of " +
                   std::to_string(packetRows_));
        }
    }

private:
    [[noreturn]] void refuse(const std::string& what) const
    {
        throw std::invalid_argument(std::string(format_) + ": " + what);
    }
    void room(int count, const char* name) const
    {
        if (row_ + count > packetRows_) {
            refuse(std::string(name) + " of " + std::to_string(count) + " rows does not fit the packet of " +
                   std::to_string(packetRows_) + " at row " + std::to_string(row_));
        }
    }

    const char* format_;
    coder::array<creal_T, 2>& out_;
    int packetRows_;
    int row_ = 0;
};

// The rows of the preamble fields.
int preambleRows(std::span<const coder::array<creal_T, 2>* const> preamble)
{
    long long rows = 0;
    for (const coder::array<creal_T, 2>* field : preamble) rows += field->size(0);
    return rows <= 2147483647LL ? static_cast<int>(rows) : -1;
}

// `out` sized for the packet and its idle rows, the idle rows cleared: their count.
double sizedForPacket(const char* format, const HeEhtPacketShape& shape, double sampleRate, double idleTime,
                      int chains, coder::array<creal_T, 2>& out)
{
    const double windowLength = windowLengthOfRate(sampleRate);
    const double idle = idleSamplesOfTime(sampleRate, idleTime, windowLength);
    const double total = static_cast<double>(shape.packetRows) + idle;
    if (!(total <= 2147483647.0)) {
        throw std::invalid_argument(std::string(format) + ": a waveform of " + numberText(total) +
                                    " samples is too long");
    }
    out.set_size(static_cast<int>(total), chains);
    // The packet rows are all written (or the packet refused); only the idle
    // rows behind them are cleared.
    const int rows = out.size(0);
    for (int c = 0; c < chains; ++c) {
        creal_T* column = out.data() + static_cast<std::ptrdiff_t>(c) * rows;
        std::fill(column + std::min(shape.packetRows, rows), column + rows, creal_T{0.0, 0.0});
    }
    return idle;
}

// With `dataInPlace`, the data field's rows, between the preamble and the
// packet extension, are already written.
void writePacket(const char* format, std::span<const coder::array<creal_T, 2>* const> preamble,
                 const coder::array<creal_T, 2>& ltf, const coder::array<creal_T, 2>* data, bool dataInPlace,
                 const HeEhtPacketShape& shape, coder::array<creal_T, 2>& out)
{
    PacketRows rows(format, out, shape.packetRows);
    for (const coder::array<creal_T, 2>* field : preamble) rows.copy(*field, "preamble field");
    int period = shape.ltfSymbolRows - shape.dataGuardRows;  // the last LTF symbol's useful part
    if (dataInPlace) {
        rows.takeWritten(shape.packetRows - shape.extensionRows - rows.row(), "data field");
        period = shape.dataSymbolRows - shape.dataGuardRows;  // the last data symbol's
    } else if (data != nullptr) {
        const int block = shape.midamblePeriod * shape.dataSymbolRows;
        for (int m = 0; m < shape.midambles; ++m) {
            rows.copy(*data, m * block, block, "data field");
            rows.copy(ltf, "midamble");
        }
        const int rest = shape.midambles * block;
        rows.copy(*data, rest, data->size(0) - rest, "data field");
        period = shape.dataSymbolRows - shape.dataGuardRows;  // the last data symbol's
    }
    rows.extendCyclically(period, shape.extensionRows);
    rows.finish();
}

}  // namespace

int wholeSamples(const char* format, const char* what, double samplesPerNanosecond, double durationNs)
{
    // Within rounding of the rate's binary form, a whole count.
    const double n = samplesPerNanosecond * durationNs;
    const double whole = std::round(n);
    if (!(whole >= 0.0 && whole <= 2147483647.0) || !(std::fabs(n - whole) <= 1e-6)) {
        throw std::invalid_argument(std::string(format) + ": " + what + " of " + numberText(durationNs) +
                                    " ns is " + numberText(n) + " samples, not a whole count");
    }
    return static_cast<int>(whole);
}

int transmitChains(const char* format, double numTransmitAntennas)
{
    const double n = std::trunc(numTransmitAntennas);
    if (!(n >= 1.0 && n <= 64.0)) {
        throw std::invalid_argument(std::string(format) + ": " + numberText(numTransmitAntennas) +
                                    " transmit antennas, not 1 to 64");
    }
    return static_cast<int>(n);
}

void userPSDUs(const char* format, const coder::array<cell_wrap_10, 1>& bits, int numUsers,
               const coder::array<double, 2>& psduOctets, double scramblerInit, coder::array<cell_wrap_10, 2>& psdus,
               coder::array<cell_wrap_10, 2>& copies, coder::array<double, 2>& scrambler)
{
    if (bits.numel() != 1 && bits.numel() != numUsers) {
        throw std::invalid_argument(std::string(format) + ": " + std::to_string(bits.numel()) + " PSDUs for " +
                                    std::to_string(numUsers) + " users; give one for all or one per user");
    }
    if (psduOctets.numel() < numUsers) {
        throw std::invalid_argument(std::string(format) + ": PSDU lengths of " +
                                    std::to_string(psduOctets.numel()) + " users for " + std::to_string(numUsers));
    }
    userPSDUBitsInPlace(bits, psduOctets, numUsers, psdus, copies);
    scrambler.set_size(1, numUsers);
    for (int u = 0; u < numUsers; ++u) scrambler[u] = scramblerInit;
}

ChainRows heEhtDataRowsInPlace(const char* format, std::span<const coder::array<creal_T, 2>* const> preamble,
                                const HeEhtPacketShape& shape, double sampleRate, double idleTime, int chains,
                                coder::array<creal_T, 2>& out)
{
    const int first = preambleRows(preamble);
    const int rows = shape.packetRows - shape.extensionRows - first;
    if (shape.midambles != 0 || first < 0 || rows <= 0) return {};
    sizedForPacket(format, shape, sampleRate, idleTime, chains, out);
    return {out.data() + first, rows, chains, out.size(0)};
}

void buildHeEhtWaveform(const char* format, std::span<const coder::array<creal_T, 2>* const> preamble,
                        const coder::array<creal_T, 2>& ltf, const coder::array<creal_T, 2>* data, bool dataInPlace,
                        const HeEhtPacketShape& shape, HeEhtSymbolLists& lists, double sampleRate, double idleTime,
                        int chains, coder::array<creal_T, 2>& out)
{
    const double idle = sizedForPacket(format, shape, sampleRate, idleTime, chains, out);
    writePacket(format, preamble, ltf, data, dataInPlace, shape, out);
    windowWaveform(out, lists.lengths, lists.prefixes, lists.appended, windowLengthOfRate(sampleRate), idle,
                   lists.window);
}

}  // namespace ZD::wlan::internal
