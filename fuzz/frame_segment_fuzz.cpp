// Every segment parser over bytes from outside: the first byte picks the
// segment class, the rest is the segment. A parser may refuse its input with
// an exception; it must never crash, and what it accepts must write back.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "frame/baseband_signal_segment.h"
#include "frame/cargo_segment.h"
#include "frame/csi_segment.h"
#include "frame/extra_info_segment.h"
#include "frame/mvm_extra_segment.h"
#include "frame/payload_segment.h"
#include "frame/rx_sbasic_segment.h"
#include "frame/sdr_extra_segment.h"

namespace {

using Parser = std::function<std::shared_ptr<AbstractZuvevuriruFrameSegment>(const uint8_t*, uint32_t)>;

template <typename Segment>
Parser parserOf()
{
    return [](const uint8_t* p, uint32_t n) { return std::make_shared<Segment>(p, n); };
}

const std::vector<Parser>& parsers()
{
    static const std::vector<Parser> all = {
        [](const uint8_t* p, uint32_t n) { return std::make_shared<AbstractZuvevuriruFrameSegment>(p, n); },
        parserOf<RxSBasicSegment>(),
        parserOf<ExtraInfoSegment>(),
        parserOf<CSISegment>(),
        parserOf<MVMExtraSegment>(),
        parserOf<SDRExtraSegment>(),
        parserOf<BasebandSignalSegment>(),
        parserOf<PayloadSegment>(),
        parserOf<CargoSegment>(),
    };
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1 || size > UINT32_MAX) return 0;
    const Parser& parse = parsers()[data[0] % parsers().size()];
    const uint8_t* bytes = data + 1;
    std::shared_ptr<AbstractZuvevuriruFrameSegment> segment;
    try {
        // As the frame readers do: the segment test first, then exactly the declared bytes.
        const uint32_t total =
            std::get<1>(AbstractZuvevuriruFrameSegment::extractSegmentMetaData(bytes, static_cast<uint32_t>(size - 1))) + 4;
        segment = parse(bytes, total);
    } catch (const std::exception&) {
        return 0;
    }
    try {
        (void)segment->toString();
    } catch (const std::runtime_error&) {
        // Unlisted enumeration values have no text.
    }
    (void)segment->getSyncedRawBuffer();
    // Writing from the members fills exactly the length they add up to.
    std::vector<uint8_t> written(segment->totalLength());
    if (segment->toBuffer(written.data(), static_cast<uint32_t>(written.size())) != written.size()) __builtin_trap();
    return 0;
}
