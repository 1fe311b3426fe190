#include "frame/csi.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "frame/byte_codec.h"

using frame_bytes::appendLE;

namespace {

bool isIntelMVM(ZuvevuriruDeviceType type)
{
    return type == ZuvevuriruDeviceType::IWLMVM_AX200 || type == ZuvevuriruDeviceType::IWLMVM_AX210;
}

}  // namespace

bool CSI::isSDRDevice(ZuvevuriruDeviceType type)
{
    return type == ZuvevuriruDeviceType::USRP || type == ZuvevuriruDeviceType::SoapySDR ||
           type == ZuvevuriruDeviceType::VirtualSDR;
}

std::optional<int16_t> CSI::get0thSubcarrierIndex() const
{
    const auto it = std::find(subcarrierIndices.begin(), subcarrierIndices.end(), int16_t{0});
    if (it == subcarrierIndices.end()) return std::nullopt;
    return static_cast<int16_t>(it - subcarrierIndices.begin());
}

std::optional<std::complex<double>> CSI::getCSI(int16_t subcarrierIndex, uint8_t stsIndex, uint8_t rxIndex,
                                                uint16_t csiIndex) const
{
    if (!get0thSubcarrierIndex()) return std::nullopt;
    if (stsIndex >= numTx + numESS || rxIndex >= numRx || csiIndex >= numCSI) return std::nullopt;
    const auto it = std::find(subcarrierIndices.begin(), subcarrierIndices.end(), subcarrierIndex);
    if (it == subcarrierIndices.end()) return std::nullopt;

    // One coordinate per dimension of the array; missing dimensions count as 0.
    std::vector<int64_t> coordinates(CSIArray.dimensions.size(), 0);
    const int64_t wanted[4] = {it - subcarrierIndices.begin(), stsIndex, rxIndex, csiIndex};
    for (std::size_t i = 0; i < coordinates.size() && i < 4; ++i) coordinates[i] = wanted[i];
    for (std::size_t i = coordinates.size(); i < 4; ++i)
        if (wanted[i] != 0) throw std::out_of_range("invalid vector subscript");
    for (std::size_t i = 0; i < coordinates.size(); ++i)
        if (coordinates[i] >= CSIArray.dimensions[i]) throw std::out_of_range("invalid vector subscript");

    const uint64_t position =
        SignalMatrix<std::complex<float>>::computeIndex4Coordinates(CSIArray.dimensions, CSIArray.majority, coordinates);
    if (position >= CSIArray.values.size()) throw std::out_of_range("invalid vector subscript");
    const std::complex<float> v = CSIArray.values[position];
    return std::complex<double>(v.real(), v.imag());
}

std::optional<double> CSI::getMagnitude(int16_t subcarrierIndex, uint8_t stsIndex, uint8_t rxIndex,
                                        uint16_t csiIndex) const
{
    const auto v = getCSI(subcarrierIndex, stsIndex, rxIndex, csiIndex);
    if (!v) return std::nullopt;
    return std::hypot(v->real(), v->imag());
}

std::optional<double> CSI::getPhase(int16_t subcarrierIndex, uint8_t stsIndex, uint8_t rxIndex,
                                    uint16_t csiIndex) const
{
    const auto v = getCSI(subcarrierIndex, stsIndex, rxIndex, csiIndex);
    if (!v) return std::nullopt;
    return std::atan2(v->imag(), v->real());
}

void CSI::checkStorable() const
{
    if (isSDRDevice(deviceType) && (subcarrierIndices.size() > std::numeric_limits<uint16_t>::max() ||
                                    timingOffsets.size() > std::numeric_limits<uint16_t>::max()))
        throw std::length_error("CSI::toBuffer: too many subcarrier numbers or timing offsets to store.");
}

std::vector<uint8_t> CSI::toBuffer() const
{
    std::vector<uint8_t> out;
    appendBuffer(out);
    return out;
}

void CSI::appendBuffer(std::vector<uint8_t>& out) const
{
    checkStorable();
    const bool sdr = isSDRDevice(deviceType);
    uint16_t storedTones = numTones;
    if (sdr) {
        // The reader takes the tone count as the number of subcarrier numbers.
        storedTones = static_cast<uint16_t>(subcarrierIndices.size());
    } else if (isIntelMVM(deviceType)) {
        // The stored header describes the raw bytes, which hold every tone of
        // the sweep; the decoder drops pilots and gap tones again on reading.
        const std::size_t perTone = std::size_t{4} * numTx * numRx;
        if (perTone != 0 && rawCSIData.size() % perTone == 0 &&
            rawCSIData.size() / perTone <= std::numeric_limits<uint16_t>::max())
            storedTones = static_cast<uint16_t>(rawCSIData.size() / perTone);
    }

    out.reserve(out.size() + kPayloadHeaderLength + 4 +
                (sdr ? CSIArray.bufferLength() + 2 * subcarrierIndices.size() + 2 + 4 * timingOffsets.size()
                     : rawCSIData.size()));
    appendLE(out, deviceType);
    appendLE(out, rawFormatRevision);
    appendLE(out, packetFormat);
    appendLE(out, cbw);
    appendLE(out, carrierFreq);
    appendLE(out, carrierFreq2);
    appendLE(out, carrierFreq2Valid);
    appendLE(out, samplingRate);
    appendLE(out, subcarrierBandwidth);
    appendLE(out, storedTones);
    appendLE(out, numTx);
    appendLE(out, numRx);
    appendLE(out, numESS);
    appendLE(out, numCSI);
    appendLE(out, antSel);
    appendLE(out, subcarrierOffset);

    if (sdr) {
        appendLE(out, static_cast<uint32_t>(CSIArray.bufferLength()));
        CSIArray.appendBuffer(out, SignalMatrixStorageMajority::Undefined);
        for (int16_t k : subcarrierIndices) appendLE(out, k);
        appendLE(out, static_cast<uint16_t>(timingOffsets.size()));
        for (uint32_t t : timingOffsets) appendLE(out, t);
    } else {
        appendLE(out, static_cast<uint32_t>(rawCSIData.size()));
        out.insert(out.end(), rawCSIData.begin(), rawCSIData.end());
    }
}
