// The busy channel of the decoding-lanes bench and its loss tool: two virtual
// radios at 5.7 GHz and the one frame sent again and again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "frame/payload_segment.h"
#include "platform/castrelle/front_end_factory.h"
#include "platform/castrelle/virtual_sdr.h"

namespace bench_support {

struct Channel {
    PacketFormatEnum format;
    uint8_t mcs;
    ChannelBandwidthEnum cbw;
    ChannelCodingEnum coding;
    std::size_t octets;
};

// The radio of that name, receiving the channel's bandwidth at its nominal rate.
inline std::shared_ptr<VirtualSDR> busyChannelRadio(const std::string& name, const Channel& c) {
    auto sdr = std::dynamic_pointer_cast<VirtualSDR>(FrontEndFactory::getFrontEndInstance(name));
    sdr->setCarrierFrequency(5700e6);
    const auto mhz = static_cast<uint16_t>(c.cbw);
    sdr->setRxChannelBandwidth(mhz);
    sdr->setRxSamplingRate(mhz * 1e6);
    return sdr;
}

// The frame the channel carries, from `sender`'s defaults.
inline ModularZuvevuriruTxFrame busyChannelFrame(VirtualSDR& sender, const Channel& c) {
    ModularZuvevuriruTxFrame frame = sender.initializeTxFrame();
    frame.txParameters.frameFormat = c.format;
    frame.txParameters.mcs = {c.mcs};
    frame.txParameters.cbw = c.cbw;
    frame.txParameters.samplingRate = static_cast<double>(c.cbw) * 1e6;
    frame.txParameters.coding = {c.coding};
    frame.setTaskId(9);
    // The octets in all: 24-octet MAC header, 16-octet frame header, the payload segment.
    frame.addSegment(std::make_shared<PayloadSegment>("bench", std::string(c.octets - 24 - 16 - 30, 'x')));
    return frame;
}

}  // namespace bench_support
