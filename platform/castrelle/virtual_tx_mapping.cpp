#include "platform/castrelle/virtual_tx_mapping.h"

#include <algorithm>

double txSamplingRateHz(const ZuvevuriruFrameTxParameters& frame, const VirtualSDRSettings& radio) {
    if (radio.txSamplingRateHz) return *radio.txSamplingRateHz;
    return frame.samplingRate < 10000 ? frame.samplingRate * 1e6 : frame.samplingRate;
}

namespace {

// The values of a row-major matrix in column-major order.
std::vector<std::complex<double>> columnMajor(const SignalMatrix<std::complex<double>>& m) {
    std::vector<std::complex<double>> out(m.values.size());
    const std::size_t n = m.dimensions.size();
    std::vector<int64_t> coordinate(n, 0);
    for (std::size_t rowPosition = 0; rowPosition < m.values.size(); ++rowPosition) {
        std::size_t columnPosition = 0, stride = 1;
        for (std::size_t k = 0; k < n; ++k) {
            columnPosition += static_cast<std::size_t>(coordinate[k]) * stride;
            stride *= static_cast<std::size_t>(m.dimensions[k]);
        }
        out[columnPosition] = m.values[rowPosition];
        // Row-major: the last coordinate runs fastest.
        for (std::size_t k = n; k-- > 0;) {
            if (++coordinate[k] < m.dimensions[k]) break;
            coordinate[k] = 0;
        }
    }
    return out;
}

BasebandTxPrecodingParameters precodingOf(const TxPrecodingParameters& p, double carrierFrequencyHz) {
    BasebandTxPrecodingParameters out;
    const auto& m = p.precodingMatrix;
    // The road reads three dimensions; a matrix of fewer has trailing ones.
    for (std::size_t i = 0; i < 3; ++i)
        out.steeringMatrixDims.push_back(static_cast<std::uint16_t>(i < m.dimensions.size() ? m.dimensions[i] : 1));
    out.steeringMatrix = m.majority == SignalMatrixStorageMajority::RowMajor ? columnMajor(m) : m.values;
    out.simulatedDistance = p.distance;
    out.antennaPositions = p.positions;
    out.carrierFrequency = carrierFrequencyHz;
    return out;
}

}  // namespace

BasebandTxModulationParameters basebandTxParameters(const ZuvevuriruFrameTxParameters& f,
                                                    const VirtualSDRSettings& radio, std::uint8_t numTxAntennas) {
    BasebandTxModulationParameters m;
    m.frameFormat = static_cast<std::uint8_t>(f.frameFormat);
    m.mcs = f.mcs;
    m.numSTS = f.numSTS;
    m.numTxAntennas = std::max<std::uint8_t>(1, numTxAntennas);
    m.cbw = static_cast<std::uint16_t>(f.cbw);
    m.guardInterval = static_cast<std::uint16_t>(f.guardInterval);
    m.coding.clear();
    for (const auto coding : f.coding) m.coding.push_back(static_cast<std::uint8_t>(coding));
    m.numESS = f.numExtraSounding;
    m.forceSounding = f.forceSounding ? 1 : 0;
    m.prefixPaddingTime = f.prefixPaddingTime;
    m.postfixPaddingTime = f.postfixPaddingTime;
    m.txIQAmplitudeImbalance = radio.txIQMismatch.first;
    m.txIQPhaseImbalance = radio.txIQMismatch.second;
    m.fixedPowerScale = f.txPowerScale;
    m.samplingRate = txSamplingRateHz(f, radio);
    m.txSFO = radio.txSFO;
    m.txCFO = radio.txCFO;
    // The radio's software resampling, else the frame's (a preset's).
    m.resampleRatio = radio.txResampleRatio != 1.0 ? radio.txResampleRatio : f.resampleRatio;
    m.txDistance = f.distance;
    m.splitChannels = radio.splitMode ? 1 : 0;
    m.txHEExtendedRange = f.txHEExtendedRange ? 1 : 0;
    m.heHighDoppler = f.heHighDoppler ? 1 : 0;
    m.heMidamblePeriodicity = f.heMidamblePeriodicity;
    m.heLTFType = f.heSetting;
    m.precodingForPreHE = f.precodingForPreHE ? 1 : 0;
    m.ehtLTFType = f.ehtSetting;
    if (f.precoding) m.precoding = precodingOf(*f.precoding, radio.txCarrierFrequencyHz);
    return m;
}

double txWaveformRateHz(const BasebandTxModulationParameters& parameters) {
    const double bandwidthRate = static_cast<double>(parameters.cbw) * 1e6 * parameters.resampleRatio;
    return parameters.splitChannels ? bandwidthRate / 2 : bandwidthRate;
}
