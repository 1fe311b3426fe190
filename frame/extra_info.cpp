#include "frame/extra_info.h"

#include "frame/byte_codec.h"

#include <cstring>
#include <fmt/format.h>
#include <stdexcept>

namespace {

constexpr int kNumFields = 25;
constexpr int kTxTsfBit = 11;
constexpr int kLastHwTxTsfBit = 12;
constexpr int kAntennaSelectionBit = 20;
constexpr std::size_t kRecordOffsetInRxBuffer = 6;

// Serialised order of the fields: length first, then version, then bits 2 to 24.
constexpr int kSerialOrder[kNumFields] = {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                          13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

// Presence flag and value storage of the field of one bit.
template <typename Info>
struct FieldRef {
    std::conditional_t<std::is_const_v<Info>, const bool*, bool*> present;
    std::conditional_t<std::is_const_v<Info>, const void*, void*> value;
    std::size_t width;  // in memory
};

template <typename Info>
FieldRef<Info> fieldOf(Info& i, int bit) {
    switch (bit) {
        case 0: return {&i.hasVersion, &i.version, sizeof i.version};
        case 1: return {&i.hasLength, &i.length, sizeof i.length};
        case 2: return {&i.hasMacaddr_cur, i.macaddr_cur, sizeof i.macaddr_cur};
        case 3: return {&i.hasMacaddr_rom, i.macaddr_rom, sizeof i.macaddr_rom};
        case 4: return {&i.hasChansel, &i.chansel, sizeof i.chansel};
        case 5: return {&i.hasBmode, &i.bmode, sizeof i.bmode};
        case 6: return {&i.hasEvm, i.evm, sizeof i.evm};
        case 7: return {&i.hasTxChainMask, &i.txChainMask, sizeof i.txChainMask};
        case 8: return {&i.hasRxChainMask, &i.rxChainMask, sizeof i.rxChainMask};
        case 9: return {&i.hasTxpower, &i.txpower, sizeof i.txpower};
        case 10: return {&i.hasCf, &i.cf, sizeof i.cf};
        case 11: return {&i.hasTxTsf, &i.txTsf, sizeof i.txTsf};
        case 12: return {&i.hasLastHwTxTsf, &i.lastHwTxTsf, sizeof i.lastHwTxTsf};
        case 13: return {&i.hasChannelFlags, &i.channelFlags, sizeof i.channelFlags};
        case 14: return {&i.hasTxNess, &i.txNess, sizeof i.txNess};
        case 15: return {&i.hasTuningPolicy, &i.tuningPolicy, sizeof i.tuningPolicy};
        case 16: return {&i.hasPllRate, &i.pllRate, sizeof i.pllRate};
        case 17: return {&i.hasPllRefdiv, &i.pllRefdiv, sizeof i.pllRefdiv};
        case 18: return {&i.hasPllClockSelect, &i.pllClockSelect, sizeof i.pllClockSelect};
        case 19: return {&i.hasAgc, &i.agc, sizeof i.agc};
        case 20: return {&i.hasAntennaSelection, i.antennaSelection, sizeof i.antennaSelection};
        case 21: return {&i.hasSamplingRate, &i.samplingRate, sizeof i.samplingRate};
        case 22: return {&i.hasCfo, &i.cfo, sizeof i.cfo};
        case 23: return {&i.hasSfo, &i.sfo, sizeof i.sfo};
        default: return {&i.hasTemperature, &i.temperature, sizeof i.temperature};
    }
}

bool isTsf(int bit) { return bit == kTxTsfBit || bit == kLastHwTxTsfBit; }

// Serialised width of a field; the TSFs are 8 bytes only in version-2 records.
std::size_t wireWidth(int bit, std::size_t memoryWidth, bool wideTsf) {
    if (isTsf(bit))
        return wideTsf ? 8 : 4;
    if (bit == kAntennaSelectionBit)
        return 1;
    return memoryWidth;
}

void readField(ExtraInfo& info, int bit, const uint8_t* p, std::size_t width) {
    const auto field = fieldOf(info, bit);
    if (bit == kAntennaSelectionBit) {
        for (int k = 0; k < 3; ++k)
            info.antennaSelection[k] = static_cast<uint8_t>(((p[0] >> (2 * k)) & 0x3) + 1);
        return;
    }
    std::memset(field.value, 0, field.width);
    std::memcpy(field.value, p, width);  // a 4-byte TSF fills the low bytes
}

void writeField(const ExtraInfo& info, int bit, uint8_t* p, std::size_t width) {
    if (bit == kAntennaSelectionBit) {
        uint8_t packed = 0;
        for (int k = 0; k < 3; ++k)
            packed |= static_cast<uint8_t>(((info.antennaSelection[k] - 1) & 0x3) << (2 * k));
        p[0] = packed;
        return;
    }
    std::memcpy(p, fieldOf(info, bit).value, width);
}

std::string tuningPolicyText(uint8_t policy) {
    switch (policy) {
        case 30: return "Chansel";
        case 31: return "FastCC";
        case 32: return "Reset";
        case 33: return "Default";
    }
    throw std::runtime_error("[RXS_Enhanced] Unknown Tuning Policy for value: " + std::to_string(policy));
}

std::string lastThreeBytes(const uint8_t* address) {
    return fmt::format("{:02x}:{:02x}:{:02x}", address[3], address[4], address[5]);
}

}  // namespace

ExtraInfo::ExtraInfo() {
    setLength(2);
    setVersion(2);
}

void featureCodeInterpretation(uint32_t code, ExtraInfo* info) {
    for (int bit = 0; bit < kNumFields; ++bit)
        *fieldOf(*info, bit).present = (code >> bit) & 1;
}

int ExtraInfo::fromBinary(const uint8_t* buffer, ExtraInfo* target, uint32_t featureCode, uint32_t bufferLength) {
    ExtraInfo info = *target;
    std::size_t pos = 0;
    if (featureCode == 0) {
        if (bufferLength < 4)
            return -1;
        featureCode = frame_bytes::readLE<uint32_t>(buffer);
        pos = 4;
    }
    info.featureCode = featureCode;
    featureCodeInterpretation(featureCode, &info);
    for (const int bit : kSerialOrder) {
        const auto field = fieldOf(info, bit);
        if (!*field.present)
            continue;
        const std::size_t width = wireWidth(bit, field.width, info.version == 2);
        if (pos + width > bufferLength)
            return -1;
        readField(info, bit, buffer + pos, width);
        pos += width;
    }
    *target = info;
    return static_cast<int>(pos);
}

std::optional<ExtraInfo> ExtraInfo::fromBuffer(const uint8_t* buffer, uint32_t featureCode, uint32_t bufferLength) {
    ExtraInfo info;
    const int consumed = fromBinary(buffer, &info, featureCode, bufferLength);
    const int expected = info.calculateBufferLength() + (featureCode == 0 ? 4 : 0);
    if (consumed < 0 || consumed != expected)
        return std::nullopt;
    return info;
}

uint16_t ExtraInfo::calculateBufferLength() const {
    std::size_t total = 0;
    for (int bit = 0; bit < kNumFields; ++bit) {
        const auto field = fieldOf(*this, bit);
        if (*field.present)
            total += wireWidth(bit, field.width, version == 2);
    }
    return static_cast<uint16_t>(total);
}

int ExtraInfo::toBuffer(uint8_t* buffer) const {
    frame_bytes::writeLE<uint32_t>(buffer, featureCode);
    std::size_t pos = 4;
    for (const int bit : kSerialOrder) {
        const auto field = fieldOf(*this, bit);
        if (!*field.present)
            continue;
        const std::size_t width = wireWidth(bit, field.width, version == 2);
        writeField(*this, bit, buffer + pos, width);
        pos += width;
    }
    return static_cast<int>(pos);
}

std::vector<uint8_t> ExtraInfo::toBuffer() const {
    std::vector<uint8_t> out(calculateBufferLength() + 4u);
    toBuffer(out.data());
    return out;
}

void ExtraInfo::updateLength() { setLength(static_cast<uint16_t>(calculateBufferLength() - 2)); }

std::string ExtraInfo::toString() const {
    std::string s = "ExtraInfo:[";
    auto item = [&s](const std::string& text) { s += text + ", "; };
    if (hasLength) item(fmt::format("len={}", length));
    if (hasVersion) item(fmt::format("ver=0x{:x}", version));
    if (hasMacaddr_cur) item("mac_cur[4-6]=" + lastThreeBytes(macaddr_cur));
    if (hasMacaddr_rom) item("mac_rom[4-6]=" + lastThreeBytes(macaddr_rom));
    if (hasChansel) item(fmt::format("chansel={}", chansel));
    if (hasBmode) item(fmt::format("bmode={}", bmode));
    if (hasEvm) item(fmt::format("evm[0]={}", evm[0]));
    if (hasTxChainMask) item(fmt::format("txcm={}", txChainMask));
    if (hasRxChainMask) item(fmt::format("rxcm={}", rxChainMask));
    if (hasTxpower) item(fmt::format("txpower={}", txpower));
    if (hasCf) item(fmt::format("cf={:.6f} MHz", cf / 1e6));
    if (hasSamplingRate) item(fmt::format("sf={:.6f} MHz", samplingRate / 1e6));
    if (hasTxTsf) item(fmt::format("tx-tsf={}", txTsf));
    if (hasLastHwTxTsf) item(fmt::format("last-tsf={}", lastHwTxTsf));
    if (hasChannelFlags) item(fmt::format("flags={}", channelFlags));
    if (hasTxNess) item(fmt::format("tx_ness={}", txNess));
    if (hasTuningPolicy) item("cf_policy=" + tuningPolicyText(tuningPolicy));
    if (hasPllRate && hasPllRefdiv && hasPllClockSelect) {
        item(fmt::format("pll=({}, {}, {})", pllRate, pllRefdiv, pllClockSelect));
    } else {
        if (hasPllRate) item(fmt::format("pll_rate={}", pllRate));
        if (hasPllRefdiv) item(fmt::format("pll_refdiv={}", pllRefdiv));
        if (hasPllClockSelect) item(fmt::format("pll_clksel={}", pllClockSelect));
    }
    if (hasAgc) item(fmt::format("agc={}", agc));
    if (hasAntennaSelection)
        item(fmt::format("ant_sel=[{} {} {}]", antennaSelection[0], antennaSelection[1], antennaSelection[2]));
    if (hasCfo) item(fmt::format("cfo={:.6f} kHz", cfo / 1000.0));
    if (hasSfo) item(fmt::format("sfo={} Hz", sfo));
    if (hasTemperature) item(fmt::format("temp={} deg", temperature));
    if (s.ends_with(", "))
        s.resize(s.size() - 2);
    return s + "]";
}

std::ostream& operator<<(std::ostream& os, const ExtraInfo& info) { return os << info.toString(); }

namespace {

// Stores a field's value, marks it present and keeps the feature code in step.
template <typename T>
void setField(ExtraInfo& info, int bit, const T& value, bool update = true) {
    const auto field = fieldOf(info, bit);
    std::memcpy(field.value, &value, sizeof(T));
    *field.present = true;
    info.featureCode |= 1u << bit;
    if (update)
        info.updateLength();
}

void setBytes(ExtraInfo& info, int bit, const uint8_t* bytes) {
    const auto field = fieldOf(info, bit);
    std::memcpy(field.value, bytes, field.width);
    *field.present = true;
    info.featureCode |= 1u << bit;
    info.updateLength();
}

}  // namespace

void ExtraInfo::setLength(uint16_t value) { setField(*this, 1, value, false); }
void ExtraInfo::setVersion(uint64_t value) { setField(*this, 0, value); }
void ExtraInfo::setMacaddr_cur(const uint8_t* address) { setBytes(*this, 2, address); }
void ExtraInfo::setMacaddr_rom(const uint8_t* address) { setBytes(*this, 3, address); }
void ExtraInfo::setChansel(uint32_t value) { setField(*this, 4, value); }
void ExtraInfo::setBmode(uint8_t value) { setField(*this, 5, value); }
void ExtraInfo::setTxChainMask(uint8_t value) { setField(*this, 7, value); }
void ExtraInfo::setRxChainMask(uint8_t value) { setField(*this, 8, value); }
void ExtraInfo::setTxpower(uint8_t value) { setField(*this, 9, value); }
void ExtraInfo::setCf(uint64_t value) { setField(*this, 10, value); }
void ExtraInfo::setTxTsf(uint64_t value) { setField(*this, 11, value); }
void ExtraInfo::setLastHwTxTsf(uint64_t value) { setField(*this, 12, value); }
void ExtraInfo::setChannelFlags(uint16_t value) { setField(*this, 13, value); }
void ExtraInfo::setTxNess(uint8_t value) { setField(*this, 14, value); }
void ExtraInfo::setTuningPolicy(uint8_t value) { setField(*this, 15, value); }
void ExtraInfo::setPllRate(uint16_t value) { setField(*this, 16, value); }
void ExtraInfo::setPllRefdiv(uint8_t value) { setField(*this, 17, value); }
void ExtraInfo::setPllClockSelect(uint8_t value) { setField(*this, 18, value); }
void ExtraInfo::setAgc(uint8_t value) { setField(*this, 19, value); }
void ExtraInfo::setAntennaSelection(const uint8_t* antennas) { setBytes(*this, 20, antennas); }
void ExtraInfo::setSamplingRate(double value) { setField(*this, 21, static_cast<uint64_t>(value)); }
void ExtraInfo::setCFO(int32_t value) { setField(*this, 22, value); }
void ExtraInfo::setSFO(int32_t value) { setField(*this, 23, value); }
void ExtraInfo::setTemperature(int8_t value) { setField(*this, 24, value); }

void inplaceAddRxExtraInfo(uint8_t* buffer, uint32_t featureCode, const uint8_t* fieldBytes, int length) {
    uint8_t* record = buffer + kRecordOffsetInRxBuffer;
    const uint32_t stored = frame_bytes::readLE<uint32_t>(record);
    frame_bytes::writeLE<uint32_t>(record, stored | featureCode);

    // The new field goes behind the stored fields that precede it in serialised order.
    int newBit = -1;
    for (const int bit : kSerialOrder)
        if ((featureCode >> bit) & 1) {
            newBit = bit;
            break;
        }
    if (newBit < 0 || length <= 0)
        return;
    const ExtraInfo widths;
    std::size_t before = 0, after = 0;
    bool passed = false;
    for (const int bit : kSerialOrder) {
        passed = passed || bit == newBit;
        if (!((stored >> bit) & 1))
            continue;
        const std::size_t width = wireWidth(bit, fieldOf(widths, bit).width, false);
        (passed ? after : before) += width;
    }
    uint8_t* insertAt = record + 4 + before;
    std::memmove(insertAt + length, insertAt, after);
    std::memcpy(insertAt, fieldBytes, static_cast<std::size_t>(length));

    // The record's length field, the first field after the code, counts the inserted bytes too.
    if ((stored >> 1) & 1) {
        uint8_t* lengthField = record + 4;
        frame_bytes::writeLE<uint16_t>(lengthField,
                                       static_cast<uint16_t>(frame_bytes::readLE<uint16_t>(lengthField) + length));
    }
}
