// Channel state information of one received frame: what measured it, its
// shape, the subcarrier number of every tone and the complex channel values.
#pragma once

#include <complex>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "frame/frame_enums.h"
#include "frame/signal_matrix.h"

class CSI {
public:
    ZuvevuriruDeviceType deviceType = ZuvevuriruDeviceType::Unknown;
    uint8_t rawFormatRevision = 0;
    PacketFormatEnum packetFormat = PacketFormatEnum::PacketFormat_Unknown;
    ChannelBandwidthEnum cbw = ChannelBandwidthEnum::CBW_20;
    uint64_t carrierFreq = 0;
    uint64_t carrierFreq2 = 0;
    uint8_t carrierFreq2Valid = 0;
    uint64_t samplingRate = 0;
    uint32_t subcarrierBandwidth = 0;
    uint16_t numTones = 0;
    uint8_t numTx = 0;   // space-time streams
    uint8_t numRx = 0;   // receive chains
    uint8_t numESS = 0;  // extension spatial streams
    uint16_t numCSI = 0;
    uint8_t antSel = 0;
    int16_t subcarrierOffset = 0;
    std::vector<int16_t> subcarrierIndices;
    std::vector<uint32_t> timingOffsets;
    // [tones, numTx + numESS, numRx, numCSI]
    SignalMatrix<std::complex<float>> CSIArray;
    // Filled by removeCSDAndInterpolateCSI only.
    SignalMatrix<float> magnitudeArray;
    SignalMatrix<float> phaseArray;
    SignalMatrix<float> phaseSlopeArray;      // [numTx + numESS, numRx, numCSI]
    SignalMatrix<float> phaseInterceptArray;  // [numTx + numESS, numRx, numCSI]
    std::vector<uint8_t> rawCSIData;

    // Size of the fixed header of the payload that toBuffer writes.
    static constexpr std::size_t kPayloadHeaderLength = 45;

    CSI() = default;
    CSI(CSI&&) noexcept = default;
    CSI& operator=(CSI&&) noexcept = default;
    ~CSI() = default;

    // True for the software-defined radios, whose CSI is stored as values
    // rather than as raw chip bytes.
    static bool isSDRDevice(ZuvevuriruDeviceType type);

    // One value; empty when the tone list lacks DC or the coordinates lie
    // outside the CSI. Throws std::out_of_range "invalid vector subscript"
    // when the array is too small for the shape the fields declare.
    std::optional<std::complex<double>> getCSI(int16_t subcarrierIndex, uint8_t stsIndex, uint8_t rxIndex,
                                               uint16_t csiIndex) const;
    std::optional<double> getMagnitude(int16_t subcarrierIndex, uint8_t stsIndex, uint8_t rxIndex,
                                       uint16_t csiIndex) const;
    std::optional<double> getPhase(int16_t subcarrierIndex, uint8_t stsIndex, uint8_t rxIndex,
                                   uint16_t csiIndex) const;
    // Position of subcarrier number 0 in the tone list.
    std::optional<int16_t> get0thSubcarrierIndex() const;

    // The payload of the current CSI segment version.
    std::vector<uint8_t> toBuffer() const;
    // The same payload appended to `out`. Throws std::length_error, before
    // anything is written, when checkStorable does.
    void appendBuffer(std::vector<uint8_t>& out) const;
    // Throws std::length_error when a radio's CSI has more subcarrier numbers
    // or timing offsets than the stored form counts.
    void checkStorable() const;

    // Raw decoders of commodity NICs. Every one checks the buffer against the
    // layout it claims and throws std::runtime_error when it is too short.
    static std::shared_ptr<CSI> fromIWL5300(const uint8_t* buffer, uint32_t length, uint8_t numTx, uint8_t numRx,
                                            uint8_t numTones, ChannelBandwidthEnum cbw, int16_t subcarrierOffset,
                                            uint8_t antSel);
    static std::shared_ptr<CSI> fromQCA9300(const uint8_t* buffer, uint32_t length, uint8_t numTx, uint8_t numRx,
                                            uint8_t numTones, ChannelBandwidthEnum cbw, int16_t subcarrierOffset);
    static std::shared_ptr<CSI> fromIWLMVM(const uint8_t* buffer, uint32_t length, uint8_t rawFormatRevision,
                                           uint8_t numTx, uint8_t numRx, uint16_t numTones,
                                           PacketFormatEnum packetFormat, ChannelBandwidthEnum cbw,
                                           int16_t subcarrierOffset, bool removePilots, uint8_t antSel);

    // Removes the cyclic-shift delay of every stream, interpolates the gaps
    // of the tone list and fills the magnitude, phase and phase-line arrays.
    // Throws std::invalid_argument, leaving the object unchanged, for a CSI
    // whose tone list or array does not match its declared shape.
    void removeCSDAndInterpolateCSI();
};
