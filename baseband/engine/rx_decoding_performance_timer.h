// When each milestone of decoding one PPDU was reached: twenty slots of
// nanoseconds on the system clock, 0 meaning not reached. The receive stream
// state keeps one for the PPDU in progress and copies it into the results.
#pragma once

#include <array>
#include <cstdint>

class RxDecodingPerformanceTimer {
public:
    static constexpr int kNumSlots = 20;

    RxDecodingPerformanceTimer() = default;  // the slots are set by init()
    ~RxDecodingPerformanceTimer() = default;

    void init() { slots_.fill(0); }
    void init(const std::array<std::uint64_t, kNumSlots>& values) { slots_ = values; }

    void set_powerTriggered(std::uint64_t ns) { slots_[0] = ns; }
    void set_packetDetected(std::uint64_t ns) { slots_[1] = ns; }
    void set_fineTiming(std::uint64_t ns) { slots_[2] = ns; }
    void set_formatDetected(std::uint64_t ns) { slots_[3] = ns; }
    void set_nonHTSIGDecoded(std::uint64_t ns) { slots_[4] = ns; }
    void set_nonHTPacketDecoded(std::uint64_t ns) { slots_[5] = ns; }
    void set_HTSIGDecoded(std::uint64_t ns) { slots_[6] = ns; }
    void set_HTPacketDecoded(std::uint64_t ns) { slots_[7] = ns; }
    void set_VHTSIGADecoded(std::uint64_t ns) { slots_[8] = ns; }
    void set_VHTSIGBDecoded(std::uint64_t ns) { slots_[9] = ns; }
    void set_VHTPacketDecoded(std::uint64_t ns) { slots_[10] = ns; }
    void set_HESIGADecoded(std::uint64_t ns) { slots_[11] = ns; }
    void set_HESIGBDecoded(std::uint64_t ns) { slots_[12] = ns; }
    void set_HESUPacketDecoded(std::uint64_t ns) { slots_[13] = ns; }
    void set_HEMUPacketDecoded(std::uint64_t ns) { slots_[14] = ns; }
    // Slot 16 (index 15) is reserved: no milestone sets it.
    void set_EHTSIGDecoded(std::uint64_t ns) { slots_[16] = ns; }
    void set_EHTSUPacketDecoded(std::uint64_t ns) { slots_[17] = ns; }
    void set_EHTMUPacketDecoded(std::uint64_t ns) { slots_[18] = ns; }
    void set_resultsCollected(std::uint64_t ns) { slots_[19] = ns; }

    // The slots in table order, for copying into a result.
    const std::array<std::uint64_t, kNumSlots>& slots() const { return slots_; }

private:
    std::array<std::uint64_t, kNumSlots> slots_{};
};
