#pragma once
// Application data carried by the Tx segment "Payload" (version 1): a typed block of bytes with a
// short description.
//
// Serialised PayloadData: uint32 length (d + p + 6) | uint8 type | uint8 d | description[d] |
//                         uint32 p | data[p]

#include "frame/frame_segment.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

enum class PayloadDataType : uint8_t {
    RawData = 0,
    Segment = 1,
    Signal = 2,
    CSI = 3,
    MSDU = 4,
    FullZuvevuriru = 5,
};

// Writes the type's text; nothing for an unlisted value.
std::ostream& operator<<(std::ostream& os, const PayloadDataType& type);

struct PayloadData {
    PayloadDataType payloadType = PayloadDataType::RawData;
    std::string payloadDescription;  // at most 255 bytes
    std::vector<uint8_t> payloadData;

    // Throws std::invalid_argument for a description longer than 255 bytes.
    std::vector<uint8_t> toBuffer() const;
    // Throws std::runtime_error "Payload length inconsistent" unless the bytes hold exactly one record.
    static PayloadData fromBuffer(const uint8_t* buffer, uint32_t bufferLength);
    // The same, read over `into` (its memory kept); `into` unchanged when it throws.
    static void readBuffer(const uint8_t* buffer, uint32_t bufferLength, PayloadData& into);
    static PayloadData fromBuffer(const std::vector<uint8_t>& buffer);
};

class PayloadSegment : public AbstractZuvevuriruFrameSegment {
public:
    static constexpr const char* kName = "Payload";
    static constexpr uint16_t kCurrentVersion = 1;

    PayloadSegment();
    PayloadSegment(const std::string& description, const std::string& data,
                   std::optional<PayloadDataType> type = std::nullopt);
    PayloadSegment(const std::string& description, const std::vector<uint8_t>& data,
                   std::optional<PayloadDataType> type = std::nullopt);
    PayloadSegment(const std::string& description, const uint8_t* data, uint64_t dataLength,
                   std::optional<PayloadDataType> type = std::nullopt);
    PayloadSegment(const uint8_t* buffer, uint32_t bufferLength);

    // What the constructor above reads, read over this segment (its memory kept).
    void readBuffer(const uint8_t* buffer, uint32_t bufferLength);

    const PayloadData& getPayloadData() const { return payloadData; }
    void setPayloadData(const PayloadData& data);

    std::string toString() const override;

private:
    void readPayloadData();

    PayloadData payloadData;
};
