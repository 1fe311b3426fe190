// Received samples from outside: arbitrary int16 blocks, block sizes, antenna
// counts and decoding parameters through the wrapper's receive road. Decoding
// must never crash, hang or throw (parameters the wrapper refuses aside), and
// no result may present an MPDU that fails its FCS as good.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <complex>
#include <cstring>
#include <vector>

#include "baseband/api/baseband_wrapper.h"
#include "baseband/api/receive_call.h"

namespace {

// Reads the input front to back; past the end every value is 0.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    template <typename T>
    T take()
    {
        T v{};
        const std::size_t n = std::min(sizeof(T), size - at);
        std::memcpy(&v, data + at, n);
        at += n;
        return v;
    }
};

constexpr std::uint16_t kBandwidths[] = {20, 40, 80, 160, 20, 20, 40, 20};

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
    Reader in{data, size};
    BasebandRxDecodingParameters p;
    const auto shape = in.take<std::uint8_t>();
    const std::uint8_t antennas = 1 + (shape & 3);
    p.cbw = kBandwidths[(shape >> 2) & 7];
    p.samplingRate = p.cbw * 1e6;
    p.firstSampleHardwareIndex = (shape & 0x20) != 0 ? 0 : -1;
    const auto options = in.take<std::uint8_t>();
    p.useStandardPacketDetector = options & 1;
    p.softDemapping = (options >> 1) & 1;
    p.fineTimingRefinement = (options >> 2) & 1;
    p.returnAfterDetection = (options >> 3) & 1;
    p.skipLongPPDUs = (options >> 4) & 1;
    if ((options >> 5) & 1) p.maxPPDUDuration = static_cast<float>(in.take<std::uint8_t>()) * 1e-5F;
    p.includeRawSignal = (options >> 6) & 1;
    p.ldpcDecodingMethod = in.take<std::uint8_t>() % 6;
    p.rxSensitivity = static_cast<double>(in.take<std::int8_t>()) / 8.0;
    p.symbolTimingAdjustment = in.take<std::int8_t>() / 16;
    p.rawSignalLeadingSamples = in.take<std::uint8_t>();
    p.rxCFO = static_cast<float>(in.take<std::int16_t>()) * 10.0F;

    // Parameters the wrapper refuses end the input; past them, any throw from
    // the receive road is a fault.
    if (!receiveParametersRefusal(p).empty()) return 0;
    BasebandWrapper wrapper;
    std::int64_t hardwareIndex = p.firstSampleHardwareIndex;
    // Blocks of fuzzed lengths, each holding int16 samples read from the input.
    while (in.at < in.size) {
        const std::uint32_t rows = 1 + in.take<std::uint16_t>() % 4096;
        const std::size_t count = static_cast<std::size_t>(rows) * antennas;
        std::vector<std::complex<std::int16_t>> block(count);
        const std::size_t bytes = std::min(count * 4, in.size - in.at);
        std::memcpy(block.data(), in.data + in.at, bytes);
        in.at += bytes;
        p.firstSampleHardwareIndex = hardwareIndex;
        for (const auto& r : wrapper.basebandSignal2Frame(block.data(), rows, antennas, p)) checkResult(*r);
        if (hardwareIndex >= 0) hardwareIndex += rows;
        p.resetDecoderState = 0;
    }
    return 0;
}
