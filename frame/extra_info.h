#pragma once
// Optional driver values reported beside a received frame. The serialised form is
// self-describing: a 32-bit feature code whose bit k marks the presence of field k, then the
// present fields: length (bit 1), version (bit 0), then bits 2 to 24 in bit order.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct ExtraInfo {
    uint32_t featureCode = 0;

    bool hasLength = false;
    bool hasVersion = false;
    bool hasMacaddr_cur = false;
    bool hasMacaddr_rom = false;
    bool hasChansel = false;
    bool hasBmode = false;
    bool hasEvm = false;
    bool hasTxChainMask = false;
    bool hasRxChainMask = false;
    bool hasTxpower = false;
    bool hasCf = false;
    bool hasTxTsf = false;
    bool hasLastHwTxTsf = false;
    bool hasChannelFlags = false;
    bool hasTxNess = false;
    bool hasTuningPolicy = false;
    bool hasPllRate = false;
    bool hasPllRefdiv = false;
    bool hasPllClockSelect = false;
    bool hasAgc = false;
    bool hasAntennaSelection = false;
    bool hasSamplingRate = false;
    bool hasCfo = false;
    bool hasSfo = false;
    bool hasTemperature = false;

    uint16_t length = 0;  // bytes after the length field, the feature code not counted
    uint64_t version = 0;
    uint8_t macaddr_rom[6] = {};
    uint8_t macaddr_cur[6] = {};
    uint32_t chansel = 0;
    uint8_t bmode = 0;
    int8_t evm[20] = {};
    uint8_t txChainMask = 0;
    uint8_t rxChainMask = 0;
    uint8_t txpower = 0;
    uint64_t cf = 0;  // Hz
    uint64_t txTsf = 0;
    uint64_t lastHwTxTsf = 0;
    uint16_t channelFlags = 0;
    uint8_t txNess = 0;
    uint8_t tuningPolicy = 0;
    uint16_t pllRate = 0;
    uint8_t pllRefdiv = 0;
    uint8_t pllClockSelect = 0;
    uint8_t agc = 0;
    uint8_t antennaSelection[3] = {};
    uint64_t samplingRate = 0;  // Hz
    int32_t cfo = 0;            // Hz
    int32_t sfo = 0;            // Hz
    int8_t temperature = 0;     // degrees

    // Feature code 0x3: version 2 and length 8.
    ExtraInfo();

    // Reads a serialised record from the `bufferLength` bytes at `buffer` into `target`. A
    // non-zero `featureCode` is the code and the bytes start with the first field; a zero code
    // is read from the first 4 bytes. Returns the bytes consumed, or -1 (target unchanged, nothing
    // read beyond the buffer) when the bytes end before the fields the code announces.
    static int fromBinary(const uint8_t* buffer, ExtraInfo* target, uint32_t featureCode, uint32_t bufferLength);
    // fromBinary into a fresh record; empty unless it consumed exactly the record's length.
    static std::optional<ExtraInfo> fromBuffer(const uint8_t* buffer, uint32_t featureCode, uint32_t bufferLength);

    // Writes the code and the present fields; returns calculateBufferLength() + 4.
    int toBuffer(uint8_t* buffer) const;
    std::vector<uint8_t> toBuffer() const;

    // Serialised width of the present fields, without the feature code.
    uint16_t calculateBufferLength() const;
    void updateLength();

    // Throws std::runtime_error for a tuning policy other than 30 to 33.
    std::string toString() const;

    void setLength(uint16_t value);
    void setVersion(uint64_t value);
    void setMacaddr_cur(const uint8_t* address);
    void setMacaddr_rom(const uint8_t* address);
    void setChansel(uint32_t value);
    void setBmode(uint8_t value);
    void setTxChainMask(uint8_t value);
    void setRxChainMask(uint8_t value);
    void setTxpower(uint8_t value);
    void setCf(uint64_t value);
    void setTxTsf(uint64_t value);
    void setLastHwTxTsf(uint64_t value);
    void setChannelFlags(uint16_t value);
    void setTxNess(uint8_t value);
    void setTuningPolicy(uint8_t value);
    void setPllRate(uint16_t value);
    void setPllRefdiv(uint8_t value);
    void setPllClockSelect(uint8_t value);
    void setAgc(uint8_t value);
    void setAntennaSelection(const uint8_t* antennas);
    void setSamplingRate(double value);  // truncated to whole Hz
    void setCFO(int32_t value);
    void setSFO(int32_t value);
    void setTemperature(int8_t value);
};

std::ostream& operator<<(std::ostream& os, const ExtraInfo& info);

// Sets the 25 presence flags from bits 0 to 24 of `code`; the code itself is not stored.
void featureCodeInterpretation(uint32_t code, ExtraInfo* info);

// Inserts one field into a serialised record held in a receive buffer at byte offset 6 (code at
// 6-9, fields from 10, TSFs 4 bytes wide): ORs `featureCode` into the stored code, moves the
// fields that follow the new one up by `length` bytes, copies the field's bytes in and grows the
// record's length field. The buffer must have room for `length` more bytes.
void inplaceAddRxExtraInfo(uint8_t* buffer, uint32_t featureCode, const uint8_t* fieldBytes, int length);
