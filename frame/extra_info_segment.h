#pragma once
// Segment "ExtraInfo" carrying an ExtraInfo record (versions 1 and 2 read alike, 2 written).

#include "frame/extra_info.h"
#include "frame/frame_segment.h"

class ExtraInfoSegment : public AbstractZuvevuriruFrameSegment {
public:
    static constexpr const char* kName = "ExtraInfo";
    static constexpr uint16_t kCurrentVersion = 2;

    ExtraInfoSegment();
    explicit ExtraInfoSegment(const ExtraInfo& info);
    explicit ExtraInfoSegment(ExtraInfo&& info);
    ExtraInfoSegment(const uint8_t* buffer, uint32_t bufferLength);

    const ExtraInfo& getExtraInfo() const { return extraInfo; }
    void setExtraInfo(const ExtraInfo& info);

    std::string toString() const override;

private:
    static const SolutionMap<ExtraInfo> versionedSolutionMap;
    static SolutionMap<ExtraInfo> initializeSolutionMap();

    ExtraInfo extraInfo;
};
