// In-place preprocessing of a CSI through this thread's preprocessor.
#include <memory>
#include <stdexcept>

#include "frame/csi.h"
#include "frame/csi_preprocessor.h"

namespace {

const CSIPreprocessor& threadPreprocessor()
{
    thread_local const std::shared_ptr<CSIPreprocessor> preprocessor = std::make_shared<CSIPreprocessor>();
    return *preprocessor;
}

// The CSI values as a column-major block of the shape the fields declare.
CSIValueBlock columnMajorBlock(const CSI& csi)
{
    CSIValueBlock block;
    block.dims = {csi.numTones, static_cast<std::size_t>(csi.numTx + csi.numESS), csi.numRx, csi.numCSI};
    const auto& dims = csi.CSIArray.dimensions;
    if (dims.size() != 4 || dims[0] != static_cast<int64_t>(block.dims[0]) ||
        dims[1] != static_cast<int64_t>(block.dims[1]) || dims[2] != static_cast<int64_t>(block.dims[2]) ||
        dims[3] != static_cast<int64_t>(block.dims[3]))
        throw std::invalid_argument("CSI preprocessing found an array whose dimensions differ from the CSI's shape.");
    if (csi.CSIArray.majority == SignalMatrixStorageMajority::RowMajor) {
        const auto buffer = csi.CSIArray.toBuffer(SignalMatrixStorageMajority::ColumnMajor);
        block.values = SignalMatrix<std::complex<float>>::fromBuffer(buffer.data(), buffer.data() + buffer.size(),
                                                                     SignalMatrixStorageMajority::Undefined)
                           .values;
    } else {
        block.values = csi.CSIArray.values;
    }
    return block;
}

}  // namespace

void CSI::removeCSDAndInterpolateCSI()
{
    CSIValueBlock block = columnMajorBlock(*this);
    CSIPreprocessingResult out;
    threadPreprocessor().InterpolateCSIAndRemoveCSD(
        block, subcarrierIndices, static_cast<double>(numTx), static_cast<double>(numRx), static_cast<double>(numCSI),
        static_cast<double>(static_cast<int8_t>(packetFormat)), static_cast<double>(static_cast<uint16_t>(cbw)), 1, out);

    // Nothing is written before the routine has returned.
    std::vector<int64_t> dims = {static_cast<int64_t>(out.subcarriers.size()), static_cast<int64_t>(block.dims[1]),
                                 static_cast<int64_t>(block.dims[2]), static_cast<int64_t>(block.dims[3])};
    std::vector<int64_t> lineDims(dims.begin() + 1, dims.end());
    const auto floatMajority = magnitudeArray.majority;
    CSIArray.values = std::move(out.values);
    CSIArray.dimensions = dims;
    // The values are column-major now, whatever order they had before.
    if (CSIArray.majority == SignalMatrixStorageMajority::RowMajor) CSIArray.majority = SignalMatrixStorageMajority::ColumnMajor;
    magnitudeArray = SignalMatrix<float>(std::move(out.magnitudes), std::vector<int64_t>(dims), floatMajority);
    phaseArray = SignalMatrix<float>(std::move(out.phases), std::vector<int64_t>(dims), phaseArray.majority);
    phaseSlopeArray = SignalMatrix<float>(std::move(out.phaseSlopes), std::vector<int64_t>(lineDims), phaseSlopeArray.majority);
    phaseInterceptArray =
        SignalMatrix<float>(std::move(out.phaseIntercepts), std::move(lineDims), phaseInterceptArray.majority);
    subcarrierIndices = std::move(out.subcarriers);
    numTones = static_cast<uint16_t>(subcarrierIndices.size());
}
