#include "baseband/api/receive_summary_record.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace {

// Little-endian writer over the record.
struct Writer {
    std::array<std::uint8_t, kReceiveSummaryBytes>& out;
    std::size_t at = 0;

    template <typename T>
    void put(T value)
    {
        std::uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        if constexpr (std::endian::native == std::endian::big) {
            std::reverse(bytes, bytes + sizeof(T));
        }
        std::memcpy(out.data() + at, bytes, sizeof(T));
        at += sizeof(T);
    }
};

}  // namespace

void packReceiveSummary(const ReceiveSummaryFields& f, std::array<std::uint8_t, kReceiveSummaryBytes>& out)
{
    out.fill(0);
    Writer w{out};
    w.put(kBasebandDeviceType);
    w.put(f.timestampUs);
    w.put(f.systemTimeNs);
    w.put(std::int16_t{0});  // centre frequency
    w.put(std::int16_t{0});  // second centre frequency
    w.put(std::int16_t{0});  // control frequency
    w.put(f.channelBandwidth);
    w.put(f.packetFormat);
    w.put(f.packetBandwidth);
    w.put(f.guardIntervalNs);
    w.put(f.mcs);
    w.put(f.numSTS);
    w.put(f.numESS);
    w.put(f.numRxAntennas);
    w.put(f.numUsers);
    w.put(std::uint8_t{0});  // user index
    w.put(f.noiseFloor);
    const std::size_t n = std::min<std::size_t>(8, f.chainLevels.size());
    float mean = std::numeric_limits<float>::quiet_NaN();
    if (n > 0) {
        float sum = 0;
        for (std::size_t i = 0; i < n; ++i) sum += f.chainLevels[i];
        mean = sum / static_cast<float>(n);
    }
    w.put(mean);
    const std::size_t levelsAt = w.at;
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(levelsAt), out.end(), std::uint8_t{0x80});
    for (std::size_t i = 0; i < n; ++i) w.put(f.chainLevels[i]);
}
