// Fragments of a frame too long for one PPDU: every part of the serialised Tx
// segments travels as a PayloadCargo in a "Cargo" segment of its own frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/frame_segment.h"

class PayloadCargo {
public:
    uint16_t taskId = 0;
    uint8_t numSegs = 0;     // segments in the whole payload
    uint8_t sequence = 0;    // index of this part, from 0
    uint8_t totalParts = 0;
    bool compressed = false;
    uint32_t totalPayloadLength = 0;  // of the whole, possibly compressed, payload
    std::vector<uint8_t> payloadData;

    // Size of the fixed fields in front of the part's bytes, length field included.
    static constexpr uint32_t kHeaderLength = 14;

    // The wire form: uint32 cargo length, then the fields and the part's bytes.
    std::vector<uint8_t> toBuffer() const;
    // The cargo length field: the part's bytes plus 10.
    uint32_t totalLength() const;

    // Throws std::runtime_error "cargo segment length inconsistent".
    static std::shared_ptr<PayloadCargo> fromBuffer(const uint8_t* buffer, uint32_t length);
    static std::shared_ptr<PayloadCargo> fromBuffer(const std::vector<uint8_t>& buffer);

    // True when the parts number 0 to total-1 each exactly once, agree on the
    // total and the total length, and their bytes add up to that length.
    static bool isCompleteGroup(const std::vector<std::shared_ptr<PayloadCargo>>& cargos);

    // Joins a complete group in sequence order (whatever order it is given
    // in), decompresses it when flagged and checks that it holds whole
    // segments. Throws std::runtime_error for an incomplete group,
    // "corrupted segment..." or "incorrect cargo length".
    static std::vector<uint8_t> mergeAndValidateCargo(const std::vector<std::shared_ptr<PayloadCargo>>& cargos);
};

// Optional compression of the joined payload; used only when both are set.
struct CargoCompression {
    using Transform = std::function<std::optional<std::vector<uint8_t>>(const uint8_t*, uint64_t)>;
    static Transform compressor;
    static Transform decompressor;
    static bool enabled() { return compressor && decompressor; }
};

class CargoSegment : public AbstractZuvevuriruFrameSegment {
public:
    static constexpr const char* kName = "Cargo";
    static constexpr uint16_t kCurrentVersion = 1;

    CargoSegment();
    explicit CargoSegment(const std::shared_ptr<PayloadCargo>& cargo);
    CargoSegment(const uint8_t* buffer, uint32_t length);

    const std::shared_ptr<PayloadCargo>& getCargo() const { return cargo; }
    void setCargo(const std::shared_ptr<PayloadCargo>& newCargo);

    std::string toString() const override;

private:
    static const SolutionMap<std::shared_ptr<PayloadCargo>>& versionedSolutionMap();
    static SolutionMap<std::shared_ptr<PayloadCargo>> initializeSolutionMap();

    std::shared_ptr<PayloadCargo> cargo;
};
