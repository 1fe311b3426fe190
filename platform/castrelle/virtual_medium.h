#pragma once

#include <complex>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "frame/frame_enums.h"

// What a virtual transmission carries over the air: the baseband samples of
// its waveforms (numSamples x numAntennas, column-major, int16 scale), or, as a
// test seam that bypasses the baseband, the MPDUs with the PPDU parameters that
// a receiver reports in its receive summary.
struct VirtualTransmission {
    std::vector<std::complex<int16_t>> samples;
    uint8_t numAntennas = 0;  // 0: a frame record, no waveform
    double samplingRate = 20e6;

    std::vector<std::vector<uint8_t>> mpdus;
    PacketFormatEnum format = PacketFormatEnum::PacketFormat_NonHT;
    ChannelBandwidthEnum cbw = ChannelBandwidthEnum::CBW_20;
    GuardIntervalEnum guardInterval = GuardIntervalEnum::GI_800;
    uint8_t mcs = 0;
    uint8_t numSTS = 1;
    uint8_t numESS = 0;
    uint8_t numUsers = 1;
};

class VirtualMediumReceiver {
public:
    virtual ~VirtualMediumReceiver() = default;
    // Called on the sender's thread; must only queue the transmission.
    virtual void receiveTransmission(const std::shared_ptr<const VirtualTransmission>& transmission) = 0;
};

// The air shared by every virtual radio of the process, one channel per carrier
// frequency (in whole Hz): every attached receiver on the sender's frequency gets
// each transmission, the sender's own receiver included.
class VirtualMedium {
public:
    static VirtualMedium& getInstance();

    void attach(const std::shared_ptr<VirtualMediumReceiver>& receiver, int64_t frequencyHz);
    void detach(const VirtualMediumReceiver* receiver);
    void broadcast(int64_t frequencyHz, const std::shared_ptr<const VirtualTransmission>& transmission);

private:
    struct Attachment {
        std::weak_ptr<VirtualMediumReceiver> receiver;
        int64_t frequencyHz;
    };

    std::mutex mutex;
    std::unordered_map<const VirtualMediumReceiver*, Attachment> attachments;
};
