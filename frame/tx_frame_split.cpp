// Splitting a long frame into Cargo fragments.
#include <limits>
#include <stdexcept>
#include <string>

#include "frame/cargo_segment.h"
#include "frame/tx_frame.h"

namespace {

constexpr double kFragmentPostfixPadding = 0.002;  // seconds
constexpr uint16_t kDefaultAMPDUFrames = 3;
// A Cargo record holds the part index and the part count in one byte each, so 255 parts, numbered
// 0 to 254, are the most that the casts below keep intact.
constexpr uint64_t kMaxParts = std::numeric_limits<uint8_t>::max();

// Rounds up. b must not be zero; a zero a gives 0.
uint64_t ceilDiv(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

// Lengths of the parts: an optional first part of `firstPart` bytes, the
// rest cut into as few parts of at most `limit` bytes as possible, all but
// the last of equal length.
std::vector<uint64_t> partLengths(uint64_t total, uint64_t limit, std::optional<uint64_t> firstPart)
{
    std::vector<uint64_t> lengths;
    uint64_t rest = total;
    if (firstPart) {
        // The first part is not held to the limit. One that covers the total leaves rest at 0, so
        // no further parts follow.
        lengths.push_back(std::min(*firstPart, total));
        rest -= lengths.back();
    }
    const uint64_t count = ceilDiv(rest, limit);
    if (count > 0) {
        // Evening out the length keeps the last part from being a small remnant: 1001 bytes at a
        // limit of 300 give 251, 251, 251 and 248, not 300, 300, 300 and 101. The length never
        // exceeds the limit, so the parts before the last cannot use up the rest and the
        // subtraction cannot wrap.
        const uint64_t length = ceilDiv(rest, count);
        for (uint64_t i = 0; i < count; ++i) lengths.push_back(std::min(length, rest - i * length));
    }
    return lengths;
}

}  // namespace

std::vector<ModularZuvevuriruTxFrame> ModularZuvevuriruTxFrame::autoSplit(int16_t splitLimit,
                                                                        std::optional<uint16_t> firstPartLength,
                                                                        std::optional<uint16_t> maxAMPDUFrames) const
{
    // The Cargo records take their task id and segment count from the frame header, so a frame
    // without one comes back whole, before any argument is checked.
    if (!frameHeader) return {*this};
    if (splitLimit <= 0)
        throw std::invalid_argument("autoSplit needs a positive split limit, not " + std::to_string(splitLimit) + ".");
    if (firstPartLength && *firstPartLength == 0) throw std::invalid_argument("autoSplit needs a first part of at least one byte.");
    // A zero here would keep the grouping loop below from advancing.
    if (maxAMPDUFrames && *maxAMPDUFrames == 0) throw std::invalid_argument("autoSplit needs at least one frame per A-MPDU.");

    uint64_t size = 0;
    for (const auto& segment : segments) size += segment->totalLength();
    // Measured before compression; a size equal to the limit is still wrapped in Cargo.
    if (size < static_cast<uint64_t>(splitLimit)) return {*this};

    std::vector<uint8_t> bytes;
    bytes.reserve(size);
    // Segments are joined in list order into one run of bytes, so a part boundary may fall inside
    // a segment.
    for (const auto& segment : segments) {
        const auto& raw = segment->getSyncedRawBuffer();
        bytes.insert(bytes.end(), raw.begin(), raw.end());
    }
    bool compressed = false;
    if (CargoCompression::enabled()) {
        auto packed = CargoCompression::compressor(bytes.data(), bytes.size());
        // A compressor that yields nothing leaves the frame whole rather than empty.
        if (!packed || packed->empty()) return {*this};
        // From here on the part lengths and the total describe the compressed bytes, which may now
        // fit in a single part.
        bytes = std::move(*packed);
        compressed = true;
    }

    const uint64_t total = bytes.size();
    if (total > std::numeric_limits<uint32_t>::max())
        throw std::runtime_error("autoSplit cannot describe a payload of " + std::to_string(total) + " bytes.");
    const std::vector<uint64_t> lengths =
        partLengths(total, static_cast<uint64_t>(splitLimit),
                    firstPartLength ? std::optional<uint64_t>(*firstPartLength) : std::nullopt);
    if (lengths.size() > kMaxParts)
        throw std::runtime_error("autoSplit cannot split " + std::to_string(total) + " bytes at " +
                                 std::to_string(splitLimit) + " bytes per part: " + std::to_string(lengths.size()) +
                                 " parts exceed the " + std::to_string(kMaxParts) + " a Cargo record can number.");

    std::vector<ModularZuvevuriruTxFrame> fragments;
    uint64_t offset = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        auto cargo = std::make_shared<PayloadCargo>();
        cargo->taskId = frameHeader->taskId;
        // Taken from the original header, since the fragment's own count becomes 1 once its Cargo
        // segment is added.
        cargo->numSegs = frameHeader->numSegments;
        cargo->sequence = static_cast<uint8_t>(i);
        cargo->totalParts = static_cast<uint8_t>(lengths.size());
        cargo->compressed = compressed;
        cargo->totalPayloadLength = static_cast<uint32_t>(total);
        cargo->payloadData.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(offset + lengths[i]));
        offset += lengths[i];

        ModularZuvevuriruTxFrame fragment = *this;
        fragment.setSequenceId(static_cast<uint16_t>(i));
        // Clearing the list leaves the header's count behind until addSegment brings it back in
        // step, which toBuffer insists on.
        fragment.segments.clear();
        fragment.txParameters.postfixPaddingTime = kFragmentPostfixPadding;
        fragment.addSegment(std::make_shared<CargoSegment>(cargo));
        fragments.push_back(std::move(fragment));
    }

    if (!txParameters.preferAMPDU) return fragments;
    const std::size_t perAMPDU = maxAMPDUFrames.value_or(kDefaultAMPDUFrames);
    std::vector<ModularZuvevuriruTxFrame> grouped;
    // The head counts towards the maximum: seven fragments at three per A-MPDU give heads 0, 3 and
    // 6 with two, two and no further frames.
    for (std::size_t k = 0; k < fragments.size(); k += perAMPDU) {
        ModularZuvevuriruTxFrame head = fragments[k];
        for (std::size_t j = k + 1; j < k + perAMPDU && j < fragments.size(); ++j) head.appendAMPDUFrame(fragments[j]);
        grouped.push_back(std::move(head));
    }
    return grouped;
}
