#include "frame/rx_frame.h"

#include <cstring>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "frame/byte_codec.h"
#include "frame/sole_holder.h"

using frame_bytes::appendLE;
using frame_bytes::readLE;

namespace {

constexpr uint32_t kVersion1HeaderLength = 11;
constexpr uint32_t kVersion2HeaderLength = 13;
constexpr std::size_t kMacHeaderLength = sizeof(ieee80211_mac_frame_header);
constexpr std::size_t kFrameHeaderLength = sizeof(ZuvevuriruFrameHeader);

// Every Tx segment as written into an MPDU, in the order the frame keeps them.
template <typename Visit>
void forEachTxSegment(const ModularZuvevuriruRxFrame& frame, Visit visit)
{
    if (frame.txExtraInfoSegment) visit(*frame.txExtraInfoSegment);
    for (const auto& s : frame.payloadSegments) visit(*s);
    for (const auto& s : frame.cargoSegments) visit(*s);
    for (const auto& [name, s] : frame.txUnknownSegments) visit(*s);
}

template <typename Insertable>
void insertBytes(std::vector<uint8_t>& out, const Insertable& bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

void ModularZuvevuriruRxFrame::addRxSegment(const uint8_t* p, uint32_t length, std::size_t offsetInRecord,
                                            bool interpolateCSI)
{
    const auto [name, segmentLength, version, headerLength] =
        AbstractZuvevuriruFrameSegment::extractSegmentMetaData(p, length);
    const uint32_t total = segmentLength + 4;
    const auto preprocess = [interpolateCSI](const std::shared_ptr<CSISegment>& segment) {
        if (!interpolateCSI) return;
        try {
            segment->getCSI()->removeCSDAndInterpolateCSI();
        } catch (const std::invalid_argument&) {
            // A CSI whose shape preprocessing cannot handle stays as decoded.
        }
    };
    if (name == "RxSBasic") {
        rxSBasicSegment = std::make_shared<RxSBasicSegment>(p, total);
    } else if (name == "ExtraInfo") {
        rxExtraInfoSegment = std::make_shared<ExtraInfoSegment>(p, total);
    } else if (name == "CSI") {
        csiSegment = std::make_shared<CSISegment>(p, total);
        preprocess(csiSegment);
    } else if (name == "LegacyCSI") {
        legacyCSISegment = std::make_shared<CSISegment>(p, total);
        preprocess(legacyCSISegment);
    } else if (name == "MVMExtra") {
        mvmExtraSegment = std::make_shared<MVMExtraSegment>(p, total);
        // The header hook may have rewritten the segment; keep the record in step.
        const auto& synced = mvmExtraSegment->getSyncedRawBuffer();
        if (synced.size() == total && offsetInRecord + total <= rawBuffer.size())
            std::memcpy(rawBuffer.data() + offsetInRecord, synced.data(), total);
    } else if (name == "SDRExtra") {
        sdrExtraSegment = std::make_shared<SDRExtraSegment>(p, total);
    } else if (name == "BasebandSignal") {
        basebandSignalSegment = std::make_shared<BasebandSignalSegment>(p, total);
    } else if (name == "PreEQSymbols" || name == "PilotCSI" || name == "RawCSI" || name == "RawLegacyCSI") {
        // Not kept; they survive only through the raw buffer.
    } else if (!rxUnknownSegments.count(name)) {
        rxUnknownSegments.emplace(name, std::make_shared<AbstractZuvevuriruFrameSegment>(p, total));
    }
}

void ModularZuvevuriruRxFrame::addTxSegment(const uint8_t* p, uint32_t total, std::size_t& payloadsRead)
{
    const std::string name = std::get<0>(AbstractZuvevuriruFrameSegment::extractSegmentMetaData(p, total));
    if (name == "ExtraInfo") txExtraInfoSegment = std::make_shared<ExtraInfoSegment>(p, total);
    else if (name == "Payload") {
        if (payloadsRead == payloadSegments.size())
            payloadSegments.push_back(std::make_shared<PayloadSegment>(p, total));
        else if (heldByCallerAlone(payloadSegments[payloadsRead]))
            payloadSegments[payloadsRead]->readBuffer(p, total);
        else
            payloadSegments[payloadsRead] = std::make_shared<PayloadSegment>(p, total);
        ++payloadsRead;
    }
    else if (name == "Cargo") cargoSegments.push_back(std::make_shared<CargoSegment>(p, total));
    else if (!txUnknownSegments.count(name))
        txUnknownSegments.emplace(name, std::make_shared<AbstractZuvevuriruFrameSegment>(p, total));
}

void ModularZuvevuriruRxFrame::parseMPDU(const std::vector<uint8_t>& mpdu, std::size_t& payloadsRead)
{
    if (mpdu.size() < kMacHeaderLength + kFrameHeaderLength) return;
    const auto header = ZuvevuriruFrameHeader::fromBuffer(mpdu.data() + kMacHeaderLength);
    if (!header) return;
    frameHeader = header;
    std::size_t pos = kMacHeaderLength + kFrameHeaderLength;
    for (unsigned i = 0; i < header->numSegments; ++i) {
        const auto remaining = static_cast<uint32_t>(mpdu.size() - pos);
        const uint32_t total = std::get<1>(AbstractZuvevuriruFrameSegment::extractSegmentMetaData(mpdu.data() + pos, remaining)) + 4;
        addTxSegment(mpdu.data() + pos, total, payloadsRead);
        pos += total;
    }
}

std::optional<ModularZuvevuriruRxFrame> ModularZuvevuriruRxFrame::fromBuffer(const uint8_t* buffer, uint32_t length,
                                                                             bool interpolateCSI)
{
    if (buffer == nullptr || length < kVersion1HeaderLength) return std::nullopt;
    ModularZuvevuriruRxFrame frame;
    frame.rawBuffer.assign(buffer, buffer + length);
    return parseRawBuffer(std::move(frame), interpolateCSI);
}

std::optional<ModularZuvevuriruRxFrame> ModularZuvevuriruRxFrame::fromBuffer(std::vector<uint8_t>&& record,
                                                                             bool interpolateCSI)
{
    if (record.size() < kVersion1HeaderLength || record.size() > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    ModularZuvevuriruRxFrame frame;
    frame.rawBuffer = std::move(record);
    return parseRawBuffer(std::move(frame), interpolateCSI);
}

std::optional<ModularZuvevuriruRxFrame> ModularZuvevuriruRxFrame::fromBuffer(std::vector<uint8_t>&& record,
                                                                             ModularZuvevuriruRxFrame&& spent,
                                                                             bool interpolateCSI)
{
    if (record.size() < kVersion1HeaderLength || record.size() > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    ModularZuvevuriruRxFrame frame;
    frame.rawBuffer = std::move(record);
    frame.mpdus = std::move(spent.mpdus);
    frame.payloadSegments = std::move(spent.payloadSegments);
    return parseRawBuffer(std::move(frame), interpolateCSI);
}

std::optional<ModularZuvevuriruRxFrame> ModularZuvevuriruRxFrame::parseRawBuffer(ModularZuvevuriruRxFrame&& frame,
                                                                                 bool interpolateCSI)
{
    const uint8_t* const buffer = frame.rawBuffer.data();
    const auto length = static_cast<uint32_t>(frame.rawBuffer.size());
    ModularZuvevuriruRxFrameHeader header;
    header.frameLength = readLE<uint32_t>(buffer);
    header.magicWord = readLE<uint32_t>(buffer + 4);
    header.frameVersion = readLE<uint16_t>(buffer + 8);
    header.numRxSegments = buffer[10];
    const bool version1 = header.frameVersion == 1;
    if (!version1 && length < kVersion2HeaderLength) return std::nullopt;
    header.numMPDU = version1 ? 1 : readLE<uint16_t>(buffer + 11);
    if (uint64_t{header.frameLength} + 4 != length || header.magicWord != ModularZuvevuriruRxFrameHeader::kMagicWord)
        return std::nullopt;

    try {
        frame.rxFrameHeader = header;
        std::size_t pos = version1 ? kVersion1HeaderLength : kVersion2HeaderLength;
        for (unsigned i = 0; i < header.numRxSegments; ++i) {
            const auto remaining = static_cast<uint32_t>(length - pos);
            const uint32_t total =
                std::get<1>(AbstractZuvevuriruFrameSegment::extractSegmentMetaData(buffer + pos, remaining)) + 4;
            frame.addRxSegment(buffer + pos, total, pos, interpolateCSI);
            pos += total;
        }
        frame.mpdus.resize(header.numMPDU);
        for (auto& mpdu : frame.mpdus) {
            std::size_t mpduLength = length - pos;
            if (!version1) {
                if (length - pos < 4) throw std::runtime_error("MPDU length field beyond the end of the record");
                mpduLength = readLE<uint32_t>(buffer + pos);
                pos += 4;
                if (mpduLength > length - pos) throw std::runtime_error("MPDU longer than the rest of the record");
            }
            mpdu.assign(buffer + pos, buffer + pos + mpduLength);
            pos += mpduLength;
        }
        if (!frame.mpdus.empty() && frame.mpdus.front().size() >= kMacHeaderLength)
            frame.standardHeader = ieee80211_mac_frame_header::createFromBuffer(frame.mpdus.front().data());
        std::size_t payloadsRead = 0;
        for (const auto& mpdu : frame.mpdus) frame.parseMPDU(mpdu, payloadsRead);
        frame.payloadSegments.resize(payloadsRead);
        return std::move(frame);
    } catch (const std::exception& e) {
        std::cout << "Error occurs during Rx frame parsing:" << e.what() << ". Error skipped" << std::endl;
    } catch (...) {
        std::cout << "Error occurs during Rx frame parsing:unknown error. Error skipped" << std::endl;
    }
    return std::nullopt;
}

std::vector<uint8_t> ModularZuvevuriruRxFrame::toBuffer() const
{
    if (!rawBuffer.empty()) return rawBuffer;
    std::vector<uint8_t> out;
    composeBuffer(out);
    return out;
}

void ModularZuvevuriruRxFrame::composeBuffer(std::vector<uint8_t>& out) const
{
    // Every Rx segment as written into the record, in the order the record keeps them.
    const AbstractZuvevuriruFrameSegment* const known[] = {
        rxSBasicSegment.get(),  rxExtraInfoSegment.get(), csiSegment.get(),           mvmExtraSegment.get(),
        sdrExtraSegment.get(), legacyCSISegment.get(),   basebandSignalSegment.get()};
    const auto forEachRxSegment = [&](auto visit) {
        for (const auto* segment : known)
            if (segment) visit(*segment);
        for (const auto& [name, segment] : rxUnknownSegments) visit(*segment);
    };
    std::size_t length = kVersion2HeaderLength;
    uint8_t numRxSegments = 0;
    forEachRxSegment([&](const AbstractZuvevuriruFrameSegment& segment) {
        length += segment.serialisedLength();
        ++numRxSegments;
    });
    for (const auto& mpdu : mpdus) length += 4 + mpdu.size();
    out.assign(kVersion2HeaderLength, 0);
    out.reserve(length);
    forEachRxSegment(
        [&](const AbstractZuvevuriruFrameSegment& segment) { segment.appendSerialised(out); });
    for (const auto& mpdu : mpdus) {
        appendLE(out, static_cast<uint32_t>(mpdu.size()));
        insertBytes(out, mpdu);
    }
    frame_bytes::writeLE<uint32_t>(out.data(), static_cast<uint32_t>(out.size() - 4));
    frame_bytes::writeLE<uint32_t>(out.data() + 4, ModularZuvevuriruRxFrameHeader::kMagicWord);
    frame_bytes::writeLE<uint16_t>(out.data() + 8, 2);
    out[10] = numRxSegments;
    frame_bytes::writeLE<uint16_t>(out.data() + 11, static_cast<uint16_t>(mpdus.size()));
}

uint8_t ModularZuvevuriruRxFrame::countTxSegments() const
{
    unsigned count = 0;
    forEachTxSegment(*this, [&](const AbstractZuvevuriruFrameSegment&) { ++count; });
    return static_cast<uint8_t>(count);
}

void ModularZuvevuriruRxFrame::rebuildRawBuffer()
{
    rawBuffer.clear();
    if (frameHeader) {
        // The count that the MPDU actually carries, so that it reads back.
        frameHeader->numSegments = countTxSegments();
        std::vector<uint8_t> mpdu(kMacHeaderLength + kFrameHeaderLength);
        std::memcpy(mpdu.data(), &standardHeader, kMacHeaderLength);
        std::memcpy(mpdu.data() + kMacHeaderLength, &*frameHeader, kFrameHeaderLength);
        forEachTxSegment(*this, [&](const AbstractZuvevuriruFrameSegment& s) { insertBytes(mpdu, s.getSyncedRawBuffer()); });
        mpdus = {std::move(mpdu)};
    }
    rawBuffer = toBuffer();
    rxFrameHeader.frameLength = static_cast<uint32_t>(rawBuffer.size() - 4);
    rxFrameHeader.frameVersion = 2;
    rxFrameHeader.numRxSegments = rawBuffer[10];
    rxFrameHeader.numMPDU = static_cast<uint16_t>(mpdus.size());
}

std::string ModularZuvevuriruRxFrame::toString() const
{
    std::stringstream ss;
    const auto text = [](const auto& segment, const char* missing) {
        return segment ? segment->toString() : std::string(missing);
    };
    ss << "RxFrame:{" << text(rxSBasicSegment, "RxSBasic:[none]") << ", Rx"
       << text(rxExtraInfoSegment, "ExtraInfo:[none]");
    if (mvmExtraSegment) ss << ", " << mvmExtraSegment->toString();
    if (sdrExtraSegment) ss << ", " << sdrExtraSegment->toString();
    if (csiSegment && csiSegment->getCSI())
        ss << ", (" << PacketFormat2String(csiSegment->getCSI()->packetFormat) << ")" << csiSegment->toString();
    else
        ss << ", CSI:[none]";
    if (legacyCSISegment) ss << ", " << legacyCSISegment->toString();
    if (basebandSignalSegment) ss << ", " << basebandSignalSegment->toString();
    if (!rxUnknownSegments.empty()) {
        ss << ", RxSegments:(";
        bool first = true;
        for (const auto& [name, segment] : rxUnknownSegments) {
            ss << (first ? "" : ", ") << name << ":" << segment->totalLength() << "B";
            first = false;
        }
        ss << ")";
    }
    if (isNDP) ss << ", NDP frame";
    else ss << ", " << standardHeader.toString();
    if (frameHeader) ss << ", " << frameHeader->toString();
    if (txExtraInfoSegment) ss << ", Tx" << txExtraInfoSegment->toString();
    const auto joinTexts = [&](const auto& segments) {
        bool first = true;
        for (const auto& s : segments) {
            ss << (first ? "" : ", ") << s->toString();
            first = false;
        }
    };
    if (!payloadSegments.empty()) {
        ss << ", Payloads:(";
        joinTexts(payloadSegments);
        ss << ")";
    }
    if (!cargoSegments.empty()) {
        ss << ", Cargos (" << cargoSegments.size() << "): {";
        joinTexts(cargoSegments);
        ss << "}";
    }
    if (!txUnknownSegments.empty()) {
        ss << ", TxSegments:(";
        bool first = true;
        for (const auto& [name, segment] : txUnknownSegments) {
            ss << (first ? "" : ", ") << segment->toString();
            first = false;
        }
        ss << ")";
    }
    if (!isNDP) {
        std::size_t total = 0;
        for (const auto& mpdu : mpdus) total += mpdu.size();
        ss << ", MPDU:[num=" << mpdus.size() << ", total=" << total << "B]";
    }
    ss << "}";
    return ss.str();
}

std::ostream& operator<<(std::ostream& os, const ModularZuvevuriruRxFrame& frame) { return os << frame.toString(); }
