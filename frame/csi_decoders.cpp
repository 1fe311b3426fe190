// Raw CSI decoders of the Intel 5300, the QCA9300 and the Intel MVM NICs.
#include <stdexcept>
#include <string>

#include "frame/csi.h"
#include "frame/csi_raw_unpack.h"
#include "frame/csi_subcarrier_index.h"
#include "frame/csi_timing_offsets.h"

namespace {

using Matrix = SignalMatrix<std::complex<float>>;

[[noreturn]] void tooShort(const std::string& decoder, uint64_t length, uint64_t needed, const std::string& what)
{
    throw std::runtime_error(decoder + " CSI data too short: " + std::to_string(length) + " bytes, " + what +
                             " need " + std::to_string(needed) + ".");
}

// Fields every decoder sets alike.
void fillCommonFields(CSI& csi, const uint8_t* buffer, uint32_t length, PacketFormatEnum format, ChannelBandwidthEnum cbw,
                      int16_t subcarrierOffset)
{
    csi.packetFormat = format;
    csi.cbw = cbw;
    csi.numCSI = 1;
    csi.subcarrierOffset = subcarrierOffset;
    csi.timingOffsets = computeTimingOffsetPreEHT(format, cbw, 1);
    csi.rawCSIData.assign(buffer, buffer + length);
    if (subcarrierOffset != 0)
        for (int16_t& k : csi.subcarrierIndices) k = static_cast<int16_t>(k + subcarrierOffset);
}

// Stream count of the raw data, refused when it is fewer than the streams
// declared or more than one byte can count.
uint32_t checkedStreamCount(const char* decoder, uint32_t perStream, uint32_t numRx, uint8_t numTx, uint32_t length)
{
    const uint32_t streams = length / perStream / numRx;
    if (streams < numTx || streams == 0)
        tooShort(decoder, length, uint64_t{perStream} * numRx * (numTx == 0 ? 1 : numTx), "the declared streams");
    if (streams > 255)
        throw std::runtime_error(std::string(decoder) + " CSI data holds " + std::to_string(streams) +
                                 " streams, more than a CSI can count.");
    return streams;
}

}  // namespace

Matrix parseIWL5300CSIData(const uint8_t* data, uint32_t length, int numStreams, int numRx, uint8_t antSel)
{
    const std::size_t needed = iwl5300RequiredBytes(static_cast<std::size_t>(numStreams), static_cast<std::size_t>(numRx));
    if (numRx > kIWL5300MaxChains)
        throw std::runtime_error("IWL5300 CSI has at most 3 receive chains, not " + std::to_string(numRx) + ".");
    if (numStreams < 0 || numRx < 0 || length < needed) tooShort("IWL5300", length, needed, "the streams and chains");
    std::vector<std::complex<float>> values(kIWL5300Tones * static_cast<std::size_t>(numStreams) * static_cast<std::size_t>(numRx));
    parseIWL5300CSIData(values.begin(), data, numStreams, numRx, antSel);
    return Matrix(std::move(values), std::vector<int64_t>{static_cast<int64_t>(kIWL5300Tones), numStreams, numRx, 1},
                  SignalMatrixStorageMajority::ColumnMajor);
}

Matrix parseQCA9300CSIData(const uint8_t* data, uint32_t length, int numStreams, int numRx, int numTones)
{
    const std::size_t needed = qca9300RequiredBytes(static_cast<std::size_t>(numStreams), static_cast<std::size_t>(numRx),
                                                    static_cast<std::size_t>(numTones));
    if (numStreams < 0 || numRx < 0 || numTones < 0 || length < needed)
        tooShort("QCA9300", length, needed, "the tones, streams and chains");
    std::vector<std::complex<float>> values(static_cast<std::size_t>(numStreams) * static_cast<std::size_t>(numRx) *
                                            static_cast<std::size_t>(numTones));
    parseQCA9300CSIData(values.begin(), data, numStreams, numRx, numTones);
    return Matrix(std::move(values), std::vector<int64_t>{numTones, numStreams, numRx, 1},
                  SignalMatrixStorageMajority::ColumnMajor);
}

std::shared_ptr<CSI> CSI::fromIWL5300(const uint8_t* buffer, uint32_t length, uint8_t numTx, uint8_t numRx,
                                      uint8_t numTones, ChannelBandwidthEnum cbw, int16_t subcarrierOffset,
                                      uint8_t antSel)
{
    if (numRx == 0 || numRx > kIWL5300MaxChains)
        throw std::runtime_error("IWL5300 CSI has 1 to 3 receive chains, not " + std::to_string(numRx) + ".");
    constexpr uint32_t kGapBytes = 12;
    constexpr uint32_t kBytesPerStreamAndChain = 60;
    if (length < kGapBytes) tooShort("IWL5300", length, kGapBytes, "the tone gaps");
    const uint32_t streams = checkedStreamCount("IWL5300", kBytesPerStreamAndChain, numRx, numTx, length - kGapBytes);

    auto csi = std::make_shared<CSI>();
    csi->deviceType = ZuvevuriruDeviceType::IWL5300;
    csi->rawFormatRevision = 0x34;
    csi->numTones = numTones;
    csi->numTx = numTx;
    csi->numRx = numRx;
    csi->numESS = static_cast<uint8_t>(streams - numTx);
    csi->antSel = antSel;
    csi->CSIArray = parseIWL5300CSIData(buffer, length, static_cast<int>(streams), numRx, antSel);
    if (cbw == ChannelBandwidthEnum::CBW_20 || cbw == ChannelBandwidthEnum::CBW_40)
        csi->subcarrierIndices = CSISubcarrierIndex::getIWL5300Subcarriers(cbw);
    fillCommonFields(*csi, buffer, length, PacketFormatEnum::PacketFormat_HT, cbw, subcarrierOffset);
    return csi;
}

std::shared_ptr<CSI> CSI::fromQCA9300(const uint8_t* buffer, uint32_t length, uint8_t numTx, uint8_t numRx,
                                      uint8_t numTones, ChannelBandwidthEnum cbw, int16_t subcarrierOffset)
{
    const auto& tones = CSISubcarrierIndex::getAllSubcarrierIndices(PacketFormatEnum::PacketFormat_HT, cbw);
    if (numRx == 0) throw std::runtime_error("QCA9300 CSI needs at least one receive chain.");
    const uint32_t perStream = cbw == ChannelBandwidthEnum::CBW_20 ? 140 : 285;
    const uint32_t streams = checkedStreamCount("QCA9300", perStream, numRx, numTx, length);

    auto csi = std::make_shared<CSI>();
    csi->deviceType = ZuvevuriruDeviceType::QCA9300;
    csi->numTones = numTones;
    csi->numTx = numTx;
    csi->numRx = numRx;
    csi->numESS = static_cast<uint8_t>(streams - numTx);
    csi->subcarrierIndices = tones;
    csi->CSIArray = parseQCA9300CSIData(buffer, length, static_cast<int>(streams), numRx, numTones);
    fillCommonFields(*csi, buffer, length, PacketFormatEnum::PacketFormat_HT, cbw, subcarrierOffset);
    return csi;
}

std::shared_ptr<CSI> CSI::fromIWLMVM(const uint8_t* buffer, uint32_t length, uint8_t rawFormatRevision, uint8_t numTx,
                                     uint8_t numRx, uint16_t numTones, PacketFormatEnum packetFormat,
                                     ChannelBandwidthEnum cbw, int16_t subcarrierOffset, bool removePilots,
                                     uint8_t antSel)
{
    const uint64_t valueCount = uint64_t{numTx} * numRx * numTones;
    if (uint64_t{length} != 4 * valueCount || valueCount == 0)
        throw std::runtime_error("Incorrect Intel MVM-based CSI data format.");

    const auto& pilots = CSISubcarrierIndex::getPilotSubcarrierIndices(packetFormat, cbw);
    const auto& dataTones = CSISubcarrierIndex::getDataSubcarrierIndices(packetFormat, cbw);
    const auto& allTones = CSISubcarrierIndex::getAllSubcarrierIndices(packetFormat, cbw);

    const bool is160 = cbw == ChannelBandwidthEnum::CBW_160;
    const bool fullLayout = numTones == allTones.size();
    bool knownLayout = fullLayout;
    if (rawFormatRevision >= 83) {
        knownLayout = knownLayout ||
                      (is160 &&
                       (packetFormat == PacketFormatEnum::PacketFormat_VHT ||
                        packetFormat == PacketFormatEnum::PacketFormat_HESU) &&
                       (numTones == 498 || numTones == 2020)) ||
                      (static_cast<uint16_t>(cbw) < 160 && numTones == dataTones.size());
    }
    // A layout of data tones alone carries no pilots to drop.
    const bool dataLayout = knownLayout && !fullLayout && numTones == dataTones.size();
    const bool dropPilots = removePilots && knownLayout && !dataLayout;

    std::vector<std::complex<float>> kept;
    kept.reserve(valueCount);
    std::size_t pilotCursor = 0;
    for (uint64_t i = 0; i < valueCount; ++i) {
        int64_t n = static_cast<int64_t>(i % numTones);
        if (is160 && rawFormatRevision >= 67) {
            // The raw 160 MHz layouts carry a gap between the two 80 MHz halves.
            if (packetFormat == PacketFormatEnum::PacketFormat_HESU) {
                if (n >= 996 && n <= 1023) continue;
                if (n >= 1024) n -= 28;
            } else if (packetFormat == PacketFormatEnum::PacketFormat_VHT) {
                if (n >= 242 && n <= 255) continue;
                if (n >= 256) n -= 14;
            }
        }
        if (dropPilots) {
            if (n == 0) pilotCursor = 0;
            else if (pilotCursor < pilots.size() && n == pilots[pilotCursor]) {
                ++pilotCursor;
                continue;
            }
        }
        const uint8_t* p = buffer + 4 * i;
        const auto imag = frame_bytes::readLE<int16_t>(p);
        const auto real = frame_bytes::readLE<int16_t>(p + 2);
        kept.emplace_back(static_cast<float>(real), static_cast<float>(imag));
    }

    const uint64_t perTone = uint64_t{numTx} * numRx;
    const auto keptTones = static_cast<int64_t>(kept.size() / perTone);
    auto csi = std::make_shared<CSI>();
    csi->CSIArray = Matrix(std::move(kept), std::vector<int64_t>{keptTones, numTx, numRx, 1},
                           SignalMatrixStorageMajority::ColumnMajor);
    csi->deviceType = static_cast<ZuvevuriruDeviceType>(0);
    csi->rawFormatRevision = rawFormatRevision;
    csi->numTones = static_cast<uint16_t>(keptTones);
    csi->numTx = numTx;
    csi->numRx = numRx;
    csi->numESS = 0;
    csi->antSel = antSel;
    csi->subcarrierIndices = dropPilots || dataLayout ? dataTones : allTones;
    fillCommonFields(*csi, buffer, length, packetFormat, cbw, subcarrierOffset);
    return csi;
}
