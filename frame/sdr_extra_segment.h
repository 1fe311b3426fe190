#pragma once
// Receive values known only to a software receiver, and their segment "SDRExtra" (versions 1 to
// 6 read; every record is held and written back in the 73-byte version-6 layout).

#include "frame/frame_segment.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct SDRExtra {
    int8_t scrambler;
    int64_t packetStartInternal;
    int64_t rxIndex;
    double rxTime;
    double lastTxTime;
    double decodingStartTime;
    double decodingEndTime;
    double sigEVM;
    double initialCFO;
    double residualCFO;

    std::vector<uint8_t> toBuffer() const;
    std::string toString() const;
};
#pragma pack(pop)
static_assert(sizeof(SDRExtra) == 73);

std::ostream& operator<<(std::ostream& os, const SDRExtra& extra);

class SDRExtraSegment : public AbstractZuvevuriruFrameSegment {
public:
    static constexpr const char* kName = "SDRExtra";
    static constexpr uint16_t kCurrentVersion = 6;

    SDRExtraSegment();
    explicit SDRExtraSegment(const SDRExtra& extra);
    SDRExtraSegment(const uint8_t* buffer, uint32_t bufferLength);

    const SDRExtra& getSdrExtra() const { return sdrExtra; }
    void setSdrExtra(const SDRExtra& extra);

    std::string toString() const override;

private:
    static const SolutionMap<SDRExtra> versionedSolutionMap;
    static SolutionMap<SDRExtra> initializeSolutionMap();

    SDRExtra sdrExtra{};
};
