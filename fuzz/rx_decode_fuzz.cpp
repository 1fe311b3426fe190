// Received samples from outside: arbitrary int16 blocks, block sizes, antenna
// counts and decoding parameters through the wrapper's receive road. Decoding
// must never crash, hang or throw (parameters the wrapper refuses aside), no
// result may present an MPDU that fails its FCS as good, and a PPDU given up
// for a fresh preamble is reported as such.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "baseband/api/baseband_wrapper.h"
#include "baseband/api/receive_call.h"
#include "fuzz/rx_decode_input.h"

namespace {

// CRC-32 of the 802.11 FCS over the first n - 4 octets against the last four.
bool fcsMatches(const std::vector<std::uint8_t>& mpdu)
{
    if (mpdu.size() < 4) return false;
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::size_t i = 0; i + 4 < mpdu.size(); ++i) {
        crc ^= mpdu[i];
        for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    crc = ~crc;
    const std::size_t n = mpdu.size();
    const std::uint32_t sent = mpdu[n - 4] | mpdu[n - 3] << 8 | mpdu[n - 2] << 16 |
                               static_cast<std::uint32_t>(mpdu[n - 1]) << 24;
    return crc == sent;
}

void checkResult(const BasebandRxDecodingResult& r)
{
    // A PPDU given up for a fresh preamble is reported undecoded, with its
    // format and length, and more input follows: the start taken up.
    if (r.cutByFreshPreamble && (r.decodingFinished || r.longPacketSkipped || r.packetFormat < 0 || r.ppduLength < 1 ||
                                 !r.hasSignalsRemain))
        __builtin_trap();
    if (!r.decodingFinished) return;
    for (std::size_t u = 0; u < r.mpdus.size(); ++u) {
        if (r.mpduFailed.size() <= u || r.mpduFailed[u].size() != r.mpdus[u].size()) __builtin_trap();
        for (std::size_t j = 0; j < r.mpdus[u].size(); ++j) {
            if (!r.mpduFailed[u][j] && !fcsMatches(r.mpdus[u][j])) __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    rx_decode_input::Input input = rx_decode_input::readInput(data, size);
    // Parameters the wrapper refuses end the input; past them, any throw from
    // the receive road is a fault.
    if (!receiveParametersRefusal(input.parameters).empty()) return 0;
    BasebandWrapper wrapper;
    rx_decode_input::decodeBlocks(input, wrapper, [](const BasebandRxDecodingResult& r) { checkResult(r); });
    return 0;
}
