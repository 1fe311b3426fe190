// The segment that carries a frame's CSI ("CSI", or "LegacyCSI" for a second
// one). It reads payload versions 1 to 7 and writes version 7.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "frame/csi.h"
#include "frame/frame_segment.h"

class CSISegment : public AbstractZuvevuriruFrameSegment {
public:
    static constexpr uint16_t kCurrentVersion = 7;

    CSISegment();
    // `csi` must not be null.
    explicit CSISegment(const std::shared_ptr<CSI>& csi);
    // Reads one whole segment; throws std::runtime_error for a wrong name,
    // an unknown version or a payload that does not decode.
    CSISegment(const uint8_t* buffer, uint32_t length);

    const std::shared_ptr<CSI>& getCSI() const;
    // Shares `csi` and re-serialises it as the current version.
    void setCSI(const std::shared_ptr<CSI>& csi);

    std::string toString() const override;

private:
    using PayloadParser = std::function<std::shared_ptr<CSI>(const uint8_t*, uint32_t)>;
    static const std::map<uint16_t, PayloadParser>& versionedSolutionMap();
    static std::map<uint16_t, PayloadParser> initializeSolutionMap();

    std::shared_ptr<CSI> csi;
};
