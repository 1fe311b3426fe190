#include "frame/payload_segment.h"

#include "frame/byte_codec.h"

#include <sstream>
#include <stdexcept>

using frame_bytes::readLE;

std::ostream& operator<<(std::ostream& os, const PayloadDataType& type) {
    switch (type) {
        case PayloadDataType::RawData: return os << "RawData";
        case PayloadDataType::Segment: return os << "Segment";
        case PayloadDataType::Signal: return os << "Signal";
        case PayloadDataType::CSI: return os << "CSI";
        case PayloadDataType::MSDU: return os << "MSDU";
        case PayloadDataType::FullZuvevuriru: return os << "FullZuvevuriru";
    }
    return os;
}

std::vector<uint8_t> PayloadData::toBuffer() const {
    if (payloadDescription.size() > 255)
        throw std::invalid_argument("Payload description longer than 255 bytes");
    const std::size_t d = payloadDescription.size(), p = payloadData.size();
    std::vector<uint8_t> out(d + p + 10);
    frame_bytes::writeLE<uint32_t>(out.data(), static_cast<uint32_t>(d + p + 6));
    out[4] = static_cast<uint8_t>(payloadType);
    out[5] = static_cast<uint8_t>(d);
    std::copy(payloadDescription.begin(), payloadDescription.end(), out.begin() + 6);
    frame_bytes::writeLE<uint32_t>(out.data() + 6 + d, static_cast<uint32_t>(p));
    std::copy(payloadData.begin(), payloadData.end(), out.begin() + 10 + static_cast<std::ptrdiff_t>(d));
    return out;
}

PayloadData PayloadData::fromBuffer(const uint8_t* buffer, uint32_t bufferLength) {
    PayloadData data;
    readBuffer(buffer, bufferLength, data);
    return data;
}

void PayloadData::readBuffer(const uint8_t* buffer, uint32_t bufferLength, PayloadData& data) {
    const auto inconsistent = [] { return std::runtime_error("Payload length inconsistent"); };
    if (bufferLength < 10 || uint64_t{readLE<uint32_t>(buffer)} + 4 != bufferLength)
        throw inconsistent();
    const uint64_t d = buffer[5];
    if (10 + d > bufferLength)
        throw inconsistent();
    const uint64_t p = readLE<uint32_t>(buffer + 6 + d);
    if (10 + d + p > bufferLength)
        throw inconsistent();
    data.payloadType = static_cast<PayloadDataType>(buffer[4]);
    data.payloadDescription.assign(reinterpret_cast<const char*>(buffer + 6), d);
    data.payloadData.assign(buffer + 10 + d, buffer + 10 + d + p);
}

PayloadData PayloadData::fromBuffer(const std::vector<uint8_t>& buffer) {
    return fromBuffer(buffer.data(), static_cast<uint32_t>(buffer.size()));
}

PayloadSegment::PayloadSegment() : AbstractZuvevuriruFrameSegment(kName, kCurrentVersion) {}

PayloadSegment::PayloadSegment(const std::string& description, const uint8_t* data, uint64_t dataLength,
                               std::optional<PayloadDataType> type)
    : PayloadSegment() {
    PayloadData payload;
    payload.payloadType = type.value_or(PayloadDataType::RawData);
    payload.payloadDescription = description;
    payload.payloadData.assign(data, data + dataLength);
    setPayloadData(payload);
}

PayloadSegment::PayloadSegment(const std::string& description, const std::string& data,
                               std::optional<PayloadDataType> type)
    : PayloadSegment(description, reinterpret_cast<const uint8_t*>(data.data()), data.size(), type) {}

PayloadSegment::PayloadSegment(const std::string& description, const std::vector<uint8_t>& data,
                               std::optional<PayloadDataType> type)
    : PayloadSegment(description, data.data(), data.size(), type) {}

PayloadSegment::PayloadSegment(const uint8_t* buffer, uint32_t bufferLength)
    : AbstractZuvevuriruFrameSegment(buffer, bufferLength) {
    readPayloadData();
}

void PayloadSegment::readBuffer(const uint8_t* buffer, uint32_t bufferLength) {
    readSerialised(buffer, bufferLength);
    readPayloadData();
}

// Version 1 is the only one there is.
void PayloadSegment::readPayloadData() {
    requireSegmentName("PayloadSegment", kName);
    if (segmentVersion != 1) throwUnsupportedVersion("PayloadSegment");
    PayloadData::readBuffer(segmentPayload.data(), static_cast<uint32_t>(segmentPayload.size()), payloadData);
}

void PayloadSegment::setPayloadData(const PayloadData& data) {
    auto bytes = data.toBuffer();
    payloadData = data;
    replacePayload(std::move(bytes), kCurrentVersion);
}

std::string PayloadSegment::toString() const {
    std::ostringstream os;
    os << segmentName << ":[Type=" << payloadData.payloadType << ", Description=" << payloadData.payloadDescription
       << ", length=" << payloadData.payloadData.size() << "B]";
    return os.str();
}
