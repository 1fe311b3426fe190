#include "frame/frame_header.h"

#include "frame/byte_codec.h"

#include <array>
#include <cstring>
#include <fmt/format.h>

std::optional<ZuvevuriruFrameHeader> ZuvevuriruFrameHeader::fromBuffer(const uint8_t* buffer,
                                                                       std::optional<uint32_t> length) {
    if (length && *length < sizeof(ZuvevuriruFrameHeader))
        return std::nullopt;
    if (frame_bytes::readLE<uint32_t>(buffer) != kMagicValue)
        return std::nullopt;
    return frame_bytes::readLE<ZuvevuriruFrameHeader>(buffer);
}

std::string ZuvevuriruFrameHeader::toString() const {
    return fmt::format("QVFHeader:[ver=0x{:x}, device={}, numSegs={}, type={}, taskId={}, txId={}]", version,
                       DeviceType2String(deviceType), numSegments, frameType, taskId, txId);
}

namespace {

using TypeNames = std::array<const char*, 16>;

// nullptr marks a reserved subtype.
constexpr TypeNames kManagementNames = {
    "[MF]Assoc. Req.", "[MF]Assoc. Resp.", "[MF]Re-assoc. Req.", "[MF]Re-assoc. Resp.",
    "[MF]Probe Req.",  "[MF]Probe Resp.",  nullptr,              nullptr,
    "[MF]Beacon",      "[MF]ATIM",         "[MF]Disassoc.",      "[MF]Authen.",
    "[MF]Deauthen.",   "[MF]Action",       nullptr,              nullptr,
};
constexpr TypeNames kControlNames = {
    nullptr,      nullptr,   "[CF]Trigger",     nullptr,  nullptr,  "[CF]VHT/HE NDP Ann.", nullptr,      "[CF]Wrapper",
    "[CF]BA Req.", "[CF]BA", "[CF]PS-Poll",     "[CF]RTS", "[CF]CTS", "[CF]ACK",            "[CF]CF-End", "[CF]CF-End+CF-ACK",
};
constexpr TypeNames kDataNames = {
    "[DF]Data",          "[DF]Data+CF-ACK",      "[DF]Data+CF-Poll",      "[DF]Data-CF-ACK+CF-Poll",
    "[DF]Null",          "[DF]CF-ACK",           "[DF]CF-Poll",           "[DF]CF-ACK+CF-Poll",
    "[DF]QoS Data",      "[DF]QoS Data+CF-ACK",  "[DF]QoS Data+CF-Poll",  "[DF]QoS Data+CF-ACK+CF-Poll",
    "[DF]QoS Null",      "[DF]Reserved13",       "[DF]QoS+CF-Poll(Null)", "[DF]QoS+CF-ACK(Null)",
};

// Control subtypes whose frames carry a transmitter address.
bool controlFrameHasAddr2(unsigned subtype) {
    switch (subtype) {
        case 2: case 8: case 9: case 10: case 11: case 15: return true;
        default: return false;
    }
}

}  // namespace

std::string ieee80211_mac_frame_header_frame_control_field::getTypeString() const {
    const unsigned t = type;
    const unsigned s = subtype;
    const char* name = nullptr;
    const char* prefix = nullptr;
    switch (t) {
        case 0: name = kManagementNames[s]; prefix = "[MF]"; break;
        case 1: name = kControlNames[s]; prefix = "[CF]"; break;
        case 2: name = kDataNames[s]; break;
        default: return fmt::format("[{}]Reserved_{}", t, s);
    }
    if (name)
        return name;
    return fmt::format("{}Reserved_{}", prefix, s);
}

ieee80211_mac_frame_header ieee80211_mac_frame_header::createFromBuffer(const uint8_t* buffer,
                                                                         std::optional<uint32_t> length) {
    // Given a length shorter than a header, the missing bytes are taken from the defaults.
    if (length && *length < sizeof(ieee80211_mac_frame_header)) {
        const ieee80211_mac_frame_header defaults;
        uint8_t padded[sizeof(ieee80211_mac_frame_header)];
        std::memcpy(padded, &defaults, sizeof padded);
        std::memcpy(padded, buffer, *length);
        return createFromBuffer(padded);
    }
    ieee80211_mac_frame_header header;
    std::memcpy(&header.fc, buffer, sizeof(header.fc));
    if (header.fc.type != 1) {
        std::memcpy(&header, buffer, sizeof(header));
        return header;
    }
    header.dur = frame_bytes::readLE<uint16_t>(buffer + 2);
    std::memcpy(header.addr1, buffer + 4, 6);
    if (controlFrameHasAddr2(header.fc.subtype))
        std::memcpy(header.addr2, buffer + 10, 6);
    return header;
}

std::string macAddressToString(const uint8_t* a) {
    return fmt::format("{:02x}:{:02x}:{:02x}:{:02x}:{:02x}:{:02x}", a[0], a[1], a[2], a[3], a[4], a[5]);
}

std::string ieee80211_mac_frame_header::toString() const {
    return fmt::format("MACHeader:[type={}, dest={}, src={}, seq={}, frag={}, mfrags={}]", fc.getTypeString(),
                       macAddressToString(addr1), macAddressToString(addr2), seq >> 4, seq & 0xF,
                       unsigned{fc.moreFrags});
}

std::ostream& operator<<(std::ostream& os, const ZuvevuriruFrameHeader& header) { return os << header.toString(); }

std::ostream& operator<<(std::ostream& os, const ieee80211_mac_frame_header& header) {
    return os << header.toString();
}

std::ostream& operator<<(std::ostream& os, const ieee80211_mac_frame_header_frame_control_field& fc) {
    return os << fc.getTypeString();
}
