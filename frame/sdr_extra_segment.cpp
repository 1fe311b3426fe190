#include "frame/sdr_extra_segment.h"

#include "frame/byte_codec.h"

#include <iomanip>
#include <sstream>

using frame_bytes::readLE;

namespace {

constexpr int kAbsent = -1;

// Offsets of the fields in each payload version; absent fields read as zero.
struct PayloadLayout {
    uint16_t version;
    uint32_t size;
    int rxIndex, rxTime, lastTxTime, decodingStartTime, decodingEndTime, sigEVM, initialCFO, residualCFO;
};

// clang-format off
constexpr PayloadLayout kLayouts[] = {
    // ver size rxIndex  rxTime   lastTx decStart decEnd   sigEVM   initCFO  resCFO
    {1, 17, kAbsent, kAbsent, 9,  kAbsent, kAbsent, kAbsent, kAbsent, kAbsent},
    {2, 25, kAbsent, 9,       17, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent},
    {3, 33, 9,       17,      25, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent},
    {4, 49, 9,       17,      25, 33,      41,      kAbsent, kAbsent, kAbsent},
    {5, 57, 9,       17,      25, 33,      41,      49,      kAbsent, kAbsent},
    {6, 73, 9,       17,      25, 33,      41,      49,      57,      65},
};
// clang-format on

SDRExtra parse(const PayloadLayout& layout, const uint8_t* p, uint32_t length) {
    checkExactPayloadLength("SDRExtra v" + std::to_string(layout.version) + "Parser", length, layout.size);
    auto at = [p]<typename T>(int offset, T) { return offset >= 0 ? readLE<T>(p + offset) : T{}; };
    SDRExtra e{};
    e.scrambler = static_cast<int8_t>(p[0]);
    e.packetStartInternal = readLE<int64_t>(p + 1);
    e.rxIndex = at(layout.rxIndex, int64_t{});
    e.rxTime = at(layout.rxTime, double{});
    e.lastTxTime = at(layout.lastTxTime, double{});
    e.decodingStartTime = at(layout.decodingStartTime, double{});
    e.decodingEndTime = at(layout.decodingEndTime, double{});
    e.sigEVM = at(layout.sigEVM, double{});
    e.initialCFO = at(layout.initialCFO, double{});
    e.residualCFO = at(layout.residualCFO, double{});
    return e;
}

}  // namespace

std::vector<uint8_t> SDRExtra::toBuffer() const {
    const auto* bytes = reinterpret_cast<const uint8_t*>(this);
    return std::vector<uint8_t>(bytes, bytes + sizeof(SDRExtra));
}

std::string SDRExtra::toString() const {
    const int64_t start = packetStartInternal, index = rxIndex;
    std::ostringstream os;
    os << "SDRExtra:[scrambler=" << int{scrambler} << ", packetStartInternal=" << start << ", rxIndex=" << index;
    os << std::setprecision(9) << ", rxTime=" << double{rxTime}
       << ", decodingDelay=" << double{decodingEndTime} - double{decodingStartTime}
       << ", lastTxTime=" << double{lastTxTime};
    os << std::fixed << std::setprecision(1) << ", sigEVM=" << double{sigEVM} << ", initialCFO=" << double{initialCFO}
       << ", residualCFO=" << double{residualCFO} << "]";
    return os.str();
}

std::ostream& operator<<(std::ostream& os, const SDRExtra& extra) { return os << extra.toString(); }

AbstractZuvevuriruFrameSegment::SolutionMap<SDRExtra> SDRExtraSegment::initializeSolutionMap() {
    SolutionMap<SDRExtra> map;
    for (const auto& layout : kLayouts)
        map.emplace(layout.version, [&layout](const uint8_t* p, uint32_t n) { return parse(layout, p, n); });
    return map;
}

const AbstractZuvevuriruFrameSegment::SolutionMap<SDRExtra> SDRExtraSegment::versionedSolutionMap =
    SDRExtraSegment::initializeSolutionMap();

SDRExtraSegment::SDRExtraSegment() : AbstractZuvevuriruFrameSegment(kName, kCurrentVersion) {}

SDRExtraSegment::SDRExtraSegment(const SDRExtra& extra) : SDRExtraSegment() { setSdrExtra(extra); }

SDRExtraSegment::SDRExtraSegment(const uint8_t* buffer, uint32_t bufferLength)
    : AbstractZuvevuriruFrameSegment(buffer, bufferLength) {
    // Held, and written back, in the current layout whatever version was read.
    setSdrExtra(parseVersionedPayload("SDRExtraSegment", kName, versionedSolutionMap));
}

void SDRExtraSegment::setSdrExtra(const SDRExtra& extra) {
    sdrExtra = extra;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&sdrExtra);
    rewrittenPayload(kCurrentVersion).assign(bytes, bytes + sizeof(sdrExtra));
}

std::string SDRExtraSegment::toString() const { return sdrExtra.toString(); }
