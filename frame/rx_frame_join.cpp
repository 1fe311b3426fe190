// Joining the Cargo fragments of one task back into one frame.
#include <algorithm>

#include "frame/rx_frame.h"

std::optional<ModularZuvevuriruRxFrame> ModularZuvevuriruRxFrame::concatenateFragmentedZuvevuriruRxFrames(
    const std::vector<ModularZuvevuriruRxFrame>& frames)
{
    std::vector<std::shared_ptr<PayloadCargo>> cargos;
    const ModularZuvevuriruRxFrame* firstPart = nullptr;
    for (const auto& frame : frames)
        for (const auto& segment : frame.cargoSegments) {
            cargos.push_back(segment->getCargo());
            if (segment->getCargo() && segment->getCargo()->sequence == 0 && !firstPart) firstPart = &frame;
        }
    if (!PayloadCargo::isCompleteGroup(cargos) || !firstPart) return std::nullopt;

    const std::vector<uint8_t> joined = PayloadCargo::mergeAndValidateCargo(cargos);
    if (joined.empty()) return std::nullopt;

    // The frame that carried part 0 gives the MAC header and the frame header.
    ModularZuvevuriruRxFrame result = *firstPart;
    if (!result.frameHeader) return std::nullopt;
    std::size_t pos = 0;
    std::size_t payloadsRead = result.payloadSegments.size();  // the joined ones come after them
    while (pos < joined.size()) {
        const auto remaining = static_cast<uint32_t>(joined.size() - pos);
        const uint32_t total =
            std::get<1>(AbstractZuvevuriruFrameSegment::extractSegmentMetaData(joined.data() + pos, remaining)) + 4;
        result.addTxSegment(joined.data() + pos, total, payloadsRead);
        pos += total;
    }
    result.cargoSegments.clear();
    // The header counts the segments that the rebuilt MPDU actually carries.
    result.rebuildRawBuffer();
    return result;
}
