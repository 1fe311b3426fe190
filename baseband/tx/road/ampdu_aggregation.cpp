#include "baseband/tx/road/ampdu_aggregation.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "baseband/tx/road/mpdu_octet_kernels.h"

namespace {

constexpr std::uint8_t kDelimiterSignature = 0x4E;
constexpr std::uint8_t kEofPaddingDelimiter[4] = {0x01, 0x00, 0x79, 0x4E};

std::string lengthText(double v)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// The padding that follows `length` octets up to the next 4-octet boundary.
int boundaryPadding(int length) { return (4 - length % 4) % 4; }

void checkPsduLength(double psduLength, int ampduLength)
{
    if (!(psduLength >= ampduLength) || psduLength != std::floor(psduLength) || psduLength > 2147483647.0) {
        throw std::invalid_argument("PSDU length " + lengthText(psduLength) + " cannot hold an A-MPDU of " +
                                    std::to_string(ampduLength) + " octets");
    }
}

// Pads in place (sizing keeps the octets held).
void padOne(ZD::coder::array<unsigned char, 1>& ampdu, int psduLength)
{
    const int length = ampdu.size(0);
    ampdu.set_size(psduLength);
    const int pad = psduLength - length;
    int at = length;
    for (int k = 0; k < pad / 4; ++k, at += 4) std::memcpy(ampdu.data() + at, kEofPaddingDelimiter, 4);
    for (; at < psduLength; ++at) ampdu[at] = 0;
}

}  // namespace

int maxDelimitedMPDULength(FormatEnum format) { return format == FormatEnum::HT ? 4095 : 16383; }

void generateMPDUDelimiter(MacFramingState& state, FormatEnum format, double mpduLength, double eof,
                           std::span<std::uint8_t, 4> delimiter)
{
    const int maxLength = maxDelimitedMPDULength(format);
    if (!(mpduLength >= 0.0 && mpduLength <= maxLength) || mpduLength != std::floor(mpduLength)) {
        throw std::invalid_argument("MPDU length " + lengthText(mpduLength) + " exceeds the " +
                                    std::to_string(maxLength) + " octets an A-MPDU delimiter can announce");
    }
    const auto length = static_cast<unsigned>(mpduLength);
    unsigned header = (length & 0xFFFu) << 4;
    if (format != FormatEnum::HT) header |= (eof != 0.0 ? 1u : 0u) | (((length >> 12) & 3u) << 2);

    double headerBits[16];
    for (int i = 0; i < 16; ++i) headerBits[i] = static_cast<double>((header >> i) & 1u);
    ZD::coder::array<double, 1> in;
    in.set(headerBits, 16);

    auto& generator = state.delimiterGenerator;
    if (!state.delimiterGeneratorConfigured) {
        generator.init();
        state.delimiterGeneratorConfigured = true;
    }
    // HT runs the any-length CRC-8, the other formats the 16-bit step: the same code.
    const double* crcBits = nullptr;
    if (format == FormatEnum::HT) {
        generator.SystemCore_step(in, state.delimiterColumn);
        crcBits = state.delimiterColumn.data() + 16;
    } else {
        generator.step(in, state.delimiterBits);
        crcBits = state.delimiterBits.data() + 16;
    }
    std::uint8_t crc = 0;  // the first CRC bit is the least significant
    for (int i = 0; i < 8; ++i) crc = static_cast<std::uint8_t>(crc | ((crcBits[i] != 0.0 ? 1u : 0u) << i));
    delimiter[0] = static_cast<std::uint8_t>(header & 0xFFu);
    delimiter[1] = static_cast<std::uint8_t>(header >> 8);
    delimiter[2] = crc;
    delimiter[3] = kDelimiterSignature;
}

void generateMPDUDelimiter(ZuvevuriruZedudored* inst, FormatEnum format, double mpduLength, double eof,
                           ZD::coder::array<unsigned char, 1>& delimiter)
{
    std::uint8_t octets[4];
    generateMPDUDelimiter(macFramingState(inst), format, mpduLength, eof, std::span<std::uint8_t, 4>(octets));
    delimiter.set_size(4);
    for (int i = 0; i < 4; ++i) delimiter[i] = octets[i];
}

void generateAMPDUs(MacFramingState& state, const ZD::coder::array<ZD::cell_wrap_9, 1>& users, FormatEnum format,
                    ZD::coder::array<ZD::cell_wrap_1, 2>& ampdus, ZD::coder::array<double, 1>& lengths)
{
    const int numUsers = users.size(0);
    if (numUsers == 0) {
        ampdus.set_size(0, 0);
        lengths.set_size(1);
        lengths[0] = 0.0;
        return;
    }
    static ZD::wlan::internal::MpduOctets* const copyOctets = ZD::wlan::internal::mpduOctetKernels().best().function;
    const int taken = isSingleUserFormat(format) ? 1 : numUsers;
    ampdus.set_size(taken, 1);
    lengths.set_size(taken);
    for (int u = 0; u < taken; ++u) {
        const auto& mpdus = users[u].f1;
        const int m = mpdus.numel();
        // Size the A-MPDU first: delimiter, octets, boundary padding per subframe.
        int total = 0;
        for (int k = 0; k < m; ++k) {
            const int sub = 4 + mpdus[k].f1.numel();
            total += sub + ((format == FormatEnum::HT && k == m - 1) ? 0 : boundaryPadding(sub));
        }
        auto& ampdu = ampdus[u].f1;
        ampdu.set_size(total);
        int at = 0;
        for (int k = 0; k < m; ++k) {
            const auto& octets = mpdus[k].f1;
            const int n = octets.numel();
            const bool last = k == m - 1;
            const double eof = (last && format != FormatEnum::HT && m == 1) ? 1.0 : 0.0;
            generateMPDUDelimiter(state, format, n, eof, std::span<std::uint8_t, 4>(ampdu.data() + at, 4));
            at += 4;
            copyOctets(octets.data(), n, ampdu.data() + at);
            at += n;
            if (!(format == FormatEnum::HT && last)) {
                for (int p = boundaryPadding(4 + n); p > 0; --p) ampdu[at++] = 0;
            }
        }
        lengths[u] = total;
    }
}

void generateAMPDUs(ZuvevuriruZedudored* inst, const ZD::coder::array<ZD::cell_wrap_9, 1>& users,
                    FormatEnum format, ZD::coder::array<ZD::cell_wrap_1, 2>& ampdus,
                    ZD::coder::array<double, 1>& lengths)
{
    generateAMPDUs(macFramingState(inst), users, format, ampdus, lengths);
}

void paddingAMPDUs2PSDULength(ZD::coder::array<ZD::cell_wrap_1, 2>& ampdus,
                              const ZD::coder::array<double, 2>& psduLengths)
{
    const int n = ampdus.numel();
    if (psduLengths.numel() < n) {
        throw std::invalid_argument(std::to_string(psduLengths.numel()) + " PSDU lengths for " +
                                    std::to_string(n) + " A-MPDUs");
    }
    for (int i = 0; i < n; ++i) checkPsduLength(psduLengths[i], ampdus[i].f1.size(0));
    for (int i = 0; i < n; ++i) padOne(ampdus[i].f1, static_cast<int>(psduLengths[i]));
}

void paddingAMPDUs2PSDULength(ZD::coder::array<ZD::cell_wrap_1, 2>& ampdus, double psduLength)
{
    const int n = ampdus.numel();
    for (int i = 0; i < n; ++i) checkPsduLength(psduLength, ampdus[i].f1.size(0));
    for (int i = 0; i < n; ++i) padOne(ampdus[i].f1, static_cast<int>(psduLength));
}
