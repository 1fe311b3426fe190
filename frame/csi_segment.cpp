#include "frame/csi_segment.h"

#include <cstdio>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "frame/byte_codec.h"

using frame_bytes::readLE;

namespace {

constexpr int kAbsent = -1;

// Offsets of the header fields of one payload version (kAbsent: not stored).
struct PayloadLayout {
    uint16_t version;
    int rawFormatRevision, packetFormat, cbw, carrierFreq, carrierFreq2, carrierFreq2Valid, samplingRate,
        subcarrierBandwidth, numTones, numTx, numRx, numESS, numCSI, antSel, subcarrierOffset, dataLength;
    int dataStart() const { return dataLength + 4; }
};

constexpr PayloadLayout kLayouts[] = {
    {1, kAbsent, 2, 3, 5, kAbsent, kAbsent, 13, 21, 25, 27, 28, 29, kAbsent, 30, kAbsent, 31},
    {2, kAbsent, 2, 3, 5, kAbsent, kAbsent, 13, 21, 25, 27, 28, 29, kAbsent, 30, 31, 33},
    {3, kAbsent, 2, 3, 5, kAbsent, kAbsent, 13, 21, 25, 27, 28, 29, 30, 32, 33, 35},
    {4, 2, 3, 4, 6, kAbsent, kAbsent, 14, 22, 26, 28, 29, 30, 31, 33, 34, 36},
    {5, 2, 3, 4, 6, 14, 22, 23, 31, 35, 37, 38, 39, 40, 42, 43, 45},
    {6, 2, 3, 4, 6, 14, 22, 23, 31, 35, 37, 38, 39, 40, 42, 43, 45},
    {7, 2, 3, 4, 6, 14, 22, 23, 31, 35, 37, 38, 39, 40, 42, 43, 45},
};

// Bounds-checked reads of one payload.
class PayloadReader {
public:
    PayloadReader(const uint8_t* data, uint32_t length, uint16_t version)
        : data_(data), length_(length), version_(version) {}

    template <typename T>
    T at(int offset, T absentValue = T{}) const
    {
        if (offset == kAbsent) return absentValue;
        require(static_cast<uint64_t>(offset) + sizeof(T), "its header");
        return readLE<T>(data_ + offset);
    }
    void require(uint64_t end, const char* what) const
    {
        if (end > length_) fail(what);
    }
    [[noreturn]] void fail(const char* what) const
    {
        throw std::runtime_error("CSISegment v" + std::to_string(version_) + "Parser: a payload of " +
                                 std::to_string(length_) + " bytes is too short for " + what + ".");
    }
    const uint8_t* data() const { return data_; }

private:
    const uint8_t* data_;
    uint32_t length_;
    uint16_t version_;
};

bool isIntelMVM(ZuvevuriruDeviceType type)
{
    return type == ZuvevuriruDeviceType::IWLMVM_AX200 || type == ZuvevuriruDeviceType::IWLMVM_AX210;
}

// Header fields in the widths of the CSI.
struct PayloadHeader {
    ZuvevuriruDeviceType deviceType;
    uint8_t rawFormatRevision;
    PacketFormatEnum packetFormat;
    ChannelBandwidthEnum cbw;
    uint64_t carrierFreq, carrierFreq2;
    uint8_t carrierFreq2Valid;
    uint64_t samplingRate;
    uint32_t subcarrierBandwidth;
    uint16_t numTones;
    uint8_t numTx, numRx, numESS;
    uint16_t numCSI;
    uint8_t antSel;
    int16_t subcarrierOffset;
    uint32_t dataLength;
};

PayloadHeader readHeader(const PayloadReader& r, const PayloadLayout& l)
{
    PayloadHeader h{};
    h.deviceType = r.at<ZuvevuriruDeviceType>(0);
    h.rawFormatRevision = r.at<uint8_t>(l.rawFormatRevision);
    h.packetFormat = r.at<PacketFormatEnum>(l.packetFormat);
    h.cbw = r.at<ChannelBandwidthEnum>(l.cbw);
    h.carrierFreq = r.at<uint64_t>(l.carrierFreq);
    h.carrierFreq2 = r.at<uint64_t>(l.carrierFreq2);
    h.carrierFreq2Valid = r.at<uint8_t>(l.carrierFreq2Valid);
    h.samplingRate = r.at<uint64_t>(l.samplingRate);
    h.subcarrierBandwidth = r.at<uint32_t>(l.subcarrierBandwidth);
    h.numTones = r.at<uint16_t>(l.numTones);
    h.numTx = r.at<uint8_t>(l.numTx);
    h.numRx = r.at<uint8_t>(l.numRx);
    h.numESS = r.at<uint8_t>(l.numESS);
    h.numCSI = r.at<uint16_t>(l.numCSI, 1);
    h.antSel = r.at<uint8_t>(l.antSel);
    h.subcarrierOffset = r.at<int16_t>(l.subcarrierOffset);
    h.dataLength = r.at<uint32_t>(l.dataLength);
    r.require(static_cast<uint64_t>(l.dataStart()) + h.dataLength, "its data part");
    return h;
}

std::shared_ptr<CSI> decodeNIC(const PayloadReader& r, const PayloadLayout& l, const PayloadHeader& h)
{
    const uint8_t* data = r.data() + l.dataStart();
    std::shared_ptr<CSI> csi;
    switch (h.deviceType) {
    case ZuvevuriruDeviceType::QCA9300:
        csi = CSI::fromQCA9300(data, h.dataLength, h.numTx, h.numRx, static_cast<uint8_t>(h.numTones), h.cbw,
                               h.subcarrierOffset);
        break;
    case ZuvevuriruDeviceType::IWL5300:
        csi = CSI::fromIWL5300(data, h.dataLength, h.numTx, h.numRx, static_cast<uint8_t>(h.numTones), h.cbw,
                               h.subcarrierOffset, h.antSel);
        break;
    default: {  // Intel MVM, versions 3 and later
        const uint8_t revision = l.rawFormatRevision == kAbsent ? 68 : h.rawFormatRevision;
        csi = CSI::fromIWLMVM(data, h.dataLength, revision, h.numTx, h.numRx, h.numTones, h.packetFormat, h.cbw,
                              h.subcarrierOffset, true, 0);
        if (!csi) return nullptr;
        csi->deviceType = h.deviceType;
        break;
    }
    }
    csi->carrierFreq = h.carrierFreq;
    csi->samplingRate = h.samplingRate;
    csi->subcarrierBandwidth = h.subcarrierBandwidth;
    if (l.carrierFreq2 != kAbsent) {
        csi->carrierFreq2 = h.carrierFreq2;
        csi->carrierFreq2Valid = h.carrierFreq2Valid;
    } else if (l.version >= 3) {
        csi->carrierFreq2 = h.carrierFreq;
        csi->carrierFreq2Valid = 0;
    }
    csi->antSel = h.antSel;
    return csi;
}

std::shared_ptr<CSI> decodeSDR(const PayloadReader& r, const PayloadLayout& l, const PayloadHeader& h)
{
    const uint8_t* data = r.data() + l.dataStart();
    auto csi = std::make_shared<CSI>();
    const auto readIndices = [&](const uint8_t* p) {
        csi->subcarrierIndices.resize(h.numTones);
        for (uint16_t i = 0; i < h.numTones; ++i) csi->subcarrierIndices[i] = readLE<int16_t>(p + 2 * i);
    };
    const auto column = SignalMatrixStorageMajority::ColumnMajor;
    if (l.version <= 6) {
        const uint32_t indexBytes = 2U * h.numTones;
        if (indexBytes > h.dataLength) r.fail("its subcarrier numbers");
        readIndices(data);
        const uint8_t* begin = data + indexBytes;
        const uint8_t* end = data + h.dataLength;
        if (l.version <= 5)
            csi->CSIArray = SignalMatrix<std::complex<double>>::fromBuffer(begin, end, column).convertTo();
        else
            csi->CSIArray = SignalMatrix<std::complex<float>>::fromBuffer(begin, end, column);
        csi->rawCSIData.assign(data, end);
    } else {
        csi->CSIArray = SignalMatrix<std::complex<float>>::fromBuffer(data, data + h.dataLength, column);
        uint64_t tail = uint64_t{static_cast<uint32_t>(l.dataStart())} + h.dataLength;
        r.require(tail + 2ULL * h.numTones + 2, "its subcarrier numbers");
        readIndices(data + h.dataLength);
        tail += 2ULL * h.numTones;
        const auto count = readLE<uint16_t>(r.data() + tail);
        tail += 2;
        r.require(tail + 4ULL * count, "its timing offsets");
        csi->timingOffsets.resize(count);
        for (uint16_t i = 0; i < count; ++i) csi->timingOffsets[i] = readLE<uint32_t>(r.data() + tail + 4ULL * i);
    }
    csi->deviceType = h.deviceType;
    csi->rawFormatRevision = h.rawFormatRevision;
    csi->packetFormat = h.packetFormat;
    csi->cbw = h.cbw;
    csi->carrierFreq = h.carrierFreq;
    if (l.carrierFreq2 != kAbsent) {
        csi->carrierFreq2 = h.carrierFreq2;
        csi->carrierFreq2Valid = h.carrierFreq2Valid;
    } else if (l.version >= 3) {
        csi->carrierFreq2 = h.carrierFreq;
    }
    csi->samplingRate = h.samplingRate;
    csi->subcarrierBandwidth = h.subcarrierBandwidth;
    csi->numTones = h.numTones;
    csi->numTx = h.numTx;
    csi->numRx = h.numRx;
    csi->numESS = h.numESS;
    csi->numCSI = h.numCSI;
    csi->antSel = h.antSel;
    csi->subcarrierOffset = h.subcarrierOffset;
    return csi;
}

std::shared_ptr<CSI> parsePayload(const PayloadLayout& layout, const uint8_t* payload, uint32_t length)
{
    const PayloadReader reader(payload, length, layout.version);
    const PayloadHeader header = readHeader(reader, layout);
    const ZuvevuriruDeviceType type = header.deviceType;
    if (CSI::isSDRDevice(type)) return decodeSDR(reader, layout, header);
    if (type == ZuvevuriruDeviceType::QCA9300 || type == ZuvevuriruDeviceType::IWL5300 ||
        (isIntelMVM(type) && layout.version >= 3))
        return decodeNIC(reader, layout, header);
    throw std::runtime_error("CSISegment cannot decode the given buffer by v" + std::to_string(layout.version) +
                             "Parser.");
}

}  // namespace

std::map<uint16_t, CSISegment::PayloadParser> CSISegment::initializeSolutionMap()
{
    std::map<uint16_t, PayloadParser> map;
    for (const PayloadLayout& layout : kLayouts)
        map.emplace(layout.version,
                    [&layout](const uint8_t* payload, uint32_t length) { return parsePayload(layout, payload, length); });
    return map;
}

const std::map<uint16_t, CSISegment::PayloadParser>& CSISegment::versionedSolutionMap()
{
    static const std::map<uint16_t, PayloadParser> map = initializeSolutionMap();
    return map;
}

CSISegment::CSISegment() : AbstractZuvevuriruFrameSegment("CSI", kCurrentVersion) {}

CSISegment::CSISegment(const std::shared_ptr<CSI>& csi) : CSISegment()
{
    setCSI(csi);
}

CSISegment::CSISegment(const uint8_t* buffer, uint32_t length) : AbstractZuvevuriruFrameSegment(buffer, length)
{
    const std::string suffix = "CSI";
    if (segmentName.size() < suffix.size() ||
        segmentName.compare(segmentName.size() - suffix.size(), suffix.size(), suffix) != 0)
        throw std::runtime_error("CSISegment cannot parse the segment named " + segmentName + ".");
    const auto& solutions = versionedSolutionMap();
    const auto it = solutions.find(segmentVersion);
    if (it == solutions.end()) throwUnsupportedVersion("CSISegment");
    csi = it->second(segmentPayload.data(), static_cast<uint32_t>(segmentPayload.size()));
    if (!csi) throw std::runtime_error("Error occurs during the CSI segment parsing.");
}

const std::shared_ptr<CSI>& CSISegment::getCSI() const { return csi; }

void CSISegment::setCSI(const std::shared_ptr<CSI>& newCSI)
{
    if (!newCSI) throw std::invalid_argument("CSISegment needs a CSI.");
    // Written over the payload's memory; a CSI too large to store leaves the segment as it was.
    newCSI->checkStorable();
    newCSI->appendBuffer(rewrittenPayload(kCurrentVersion));
    csi = newCSI;
}

std::string CSISegment::toString() const
{
    std::stringstream ss;
    if (!csi) {
        ss << segmentName << ":[no CSI]";
        return ss.str();
    }
    ss << segmentName << ":[device=" << DeviceType2String(csi->deviceType);
    ss << ", format=" << PacketFormat2String(csi->packetFormat);
    ss << ", CBW=" << csi->cbw;
    ss << std::fixed << std::setprecision(6);
    ss << ", cf=" << static_cast<double>(csi->carrierFreq) / 1e6 << " MHz";
    if (csi->carrierFreq2Valid != 0) {
        char text[64];
        std::snprintf(text, sizeof text, "%f", static_cast<double>(csi->carrierFreq2) / 1e6);
        ss << ", cf2=" << text << " MHz";
    }
    ss << ", sf=" << static_cast<double>(csi->samplingRate) / 1e6 << " MHz";
    ss << ", subcarrierBW=" << static_cast<double>(csi->subcarrierBandwidth) / 1000 << " kHz";
    ss << ", dim(nTones,nSTS,nESS,nRx,nCSI)=(" << csi->numTones << "," << int{csi->numTx} << "," << int{csi->numESS}
       << "," << int{csi->numRx} << "," << csi->numCSI << ")";
    ss << ", raw=" << csi->rawCSIData.size() << "B]";
    return ss.str();
}
