#include "baseband/api/transmit_call.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <type_traits>

#include "baseband/tx/road/tx_road_state.h"
#include "baseband/tx/road/waveform_conditioning.h"
#include "baseband/tx/waveform/block_copy.h"

namespace {

using ZD::coder::array;

template <typename From>
void toDoubleRow(const std::vector<From>& values, array<double, 2>& row)
{
    row.set_size(1, static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) row[static_cast<int>(i)] = static_cast<double>(values[i]);
}

// The first three dimensions of a column-major source; a source whose value
// count differs from their product is refused.
std::string toArray3(const std::vector<std::uint16_t>& dims, const std::vector<std::complex<double>>& values,
                     const char* name, array<creal_T, 3>& out)
{
    if (dims.size() < 3) return std::string(name) + " has " + std::to_string(dims.size()) + " dimensions, not 3";
    const std::size_t count = std::size_t{dims[0]} * dims[1] * dims[2];
    if (count != values.size()) {
        return std::string(name) + " of " + std::to_string(dims[0]) + " x " + std::to_string(dims[1]) + " x " +
               std::to_string(dims[2]) + " holds " + std::to_string(values.size()) + " values";
    }
    out.set_size(dims[0], dims[1], dims[2]);
    for (std::size_t i = 0; i < count; ++i) out[static_cast<int>(i)] = {values[i].real(), values[i].imag()};
    return {};
}

std::string fillPrecoding(const BasebandTxModulationParameters& m, PrecodingParameters& p)
{
    p = PrecodingParameters{};  // inactive: no source
    if (!m.precoding) return {};
    const auto& src = *m.precoding;
    p.txDistance = src.simulatedDistance;
    if (!src.steeringMatrix.empty()) return toArray3(src.steeringMatrixDims, src.steeringMatrix, "steering matrix", p.steeringMatrix);
    if (!src.csi.empty()) {
        p.numStreams = src.csiParameter;
        return toArray3(src.csiDims, src.csi, "CSI", p.csi);
    }
    if (!src.antennaPositions.empty()) {
        const int n = static_cast<int>(src.antennaPositions.size());
        p.antennaPositions.set_size(3, n);
        for (int j = 0; j < n; ++j) {
            for (int r = 0; r < 3; ++r) p.antennaPositions[r + 3 * j] = src.antennaPositions[static_cast<std::size_t>(j)][static_cast<std::size_t>(r)];
        }
        p.steeringAngle = src.steeringAngle;
        p.carrierFrequency = src.carrierFrequency;
    }
    return {};
}

// The caller's vector (kept from call to call) given the samples of a, whose
// type has the same two parts in the same places, by one block copy.
template <typename To, typename From>
void deliver(const array<From, 2>& a, std::vector<To>& out)
{
    static_assert(sizeof(From) == sizeof(To) && std::is_trivially_copyable_v<From> && std::is_trivially_copyable_v<To>);
    out.resize(static_cast<std::size_t>(a.numel()));
    ZD::wlan::internal::copyBlock(out.data(), a.data(), out.size() * sizeof(To));
}

}  // namespace

std::string buildTxRoadCall(std::span<const TxUserMpdus> userMpdus, const BasebandTxModulationParameters& m,
                            bool floatRequested, bool int16Requested, TxRoadCall& call)
{
    call.mpdus.set_size(static_cast<int>(userMpdus.size()));
    for (std::size_t u = 0; u < userMpdus.size(); ++u) {
        auto& cells = call.mpdus[static_cast<int>(u)].f1;
        cells.set_size(1, static_cast<int>(userMpdus[u].size()));
        for (std::size_t k = 0; k < userMpdus[u].size(); ++k) {
            const auto& octets = userMpdus[u][k];
            auto& cell = cells[static_cast<int>(k)].f1;
            cell.set_size(static_cast<int>(octets.size()));
            std::copy(octets.begin(), octets.end(), cell.data());
        }
    }
    TxParameters& t = call.parameters;
    t.frameFormat = m.frameFormat;
    toDoubleRow(m.mcs, t.mcs);
    toDoubleRow(m.numSTS, t.numSTS);
    t.numTxAntennas = m.numTxAntennas;
    t.cbw = static_cast<CBWEnum>(m.cbw);
    t.guardInterval = static_cast<GIEnum>(m.guardInterval);
    t.coding.set_size(1, static_cast<int>(m.coding.size()));
    for (std::size_t i = 0; i < m.coding.size(); ++i) t.coding[static_cast<int>(i)] = static_cast<CodingSchemeEnum>(m.coding[i]);
    t.numESS = m.numESS;
    t.forceSounding = m.forceSounding != 0;
    t.prefixPaddingTime = m.prefixPaddingTime;
    t.randomPrefixPadding = m.randomPrefixPadding != 0;
    t.postfixPaddingTime = m.postfixPaddingTime;
    t.scramblerSeed = m.scramblerSeed;
    t.txIQAmplitudeImbalance = m.txIQAmplitudeImbalance;
    t.txIQPhaseImbalance = m.txIQPhaseImbalance;
    t.normalizePeakPower = !m.fixedPowerScale.has_value();
    t.fixedPowerScale = m.fixedPowerScale.value_or(0.0);
    t.samplingRate = m.samplingRate;
    t.txSFO = m.txSFO;
    t.txCFO = m.txCFO;
    t.resampleRatio = m.resampleRatio;
    t.vhtGroupId = m.vhtGroupId;
    toDoubleRow(m.allocationIndex, t.allocationIndex);
    t.txHEExtendedRange = m.txHEExtendedRange != 0;
    t.heHighDoppler = m.heHighDoppler != 0;
    t.heMidamblePeriodicity = m.heMidamblePeriodicity;
    t.heLTFType = m.heLTFType;
    t.precodingForPreHE = m.precodingForPreHE != 0;
    t.sigBMCS = 0.0;
    t.ehtAllocationFlag = m.ehtAllocationFlag != 0;
    t.ehtLTFType = m.ehtLTFType;
    t.txDistance = m.txDistance;
    t.splitChannels = m.splitChannels != 0;
    t.floatOutputRequested = floatRequested;
    t.int16OutputRequested = int16Requested;
    return fillPrecoding(m, t.precoding);
}

std::string runTxRoadCall(ZuvevuriruZedudored* engine, TxRoadCall& call)
{
    call.parameters.peakDivisionLeftToCaller = true;
    engine->Frame2PPDUSignal(call.mpdus, &call.parameters, false, call.waveform, call.waveformSingle,
                             call.waveformInt16, nullptr);  // the wrapper reads no configurations
    call.peakLeft = peakLeftToCaller(engine);
    call.note = lastTransmitNote(engine);
    return lastTransmitRefusal(engine);
}

void clearTxRoadCall(TxRoadCall& call)
{
    call.peakLeft.reset();
    call.note.clear();
    call.waveform.set_size(0, 0);
    call.waveformSingle.set_size(0, 0);
    call.waveformInt16.set_size(0, 0);
}

namespace {

// The returned vector is new on every call: built straight from the samples,
// one sample at a time through a forward iterator, so that nothing is zeroed
// first and no string move instruction is used (a block copy of this size
// runs one, which is several times slower than vector moves on some
// processors).
struct SampleReader {
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::complex<double>;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::complex<double>*;
    using reference = const std::complex<double>&;
    const std::complex<double>* at = nullptr;
    reference operator*() const { return *at; }
    SampleReader& operator++()
    {
        ++at;
        return *this;
    }
    SampleReader operator++(int)
    {
        SampleReader was = *this;
        ++at;
        return was;
    }
    bool operator==(const SampleReader&) const = default;
};

std::vector<std::complex<double>> copiedSamples(const std::complex<double>* first, std::size_t count)
{
    return std::vector<std::complex<double>>(SampleReader{first}, SampleReader{first + count});
}

// The samples divided by the peak straight into the returned vector (zeroed
// first: the vector has no other way to take a size, but zeroing costs less
// than the waveform written back in place and read again for a copy), the
// 16-bit samples in the same pass straight into the caller's vector (of no
// use when `finite` comes back false). The vector is made filled with a given
// zero, which the compiler turns into the library's block fill (wide stores);
// made at its size alone, each sample is zeroed by its own 16-byte store,
// which takes about twice as long for a 20 MHz PPDU.
std::vector<std::complex<double>> dividedSamples(const ZD::coder::array<creal_T, 2>& waveform, double peak,
                                                 std::vector<std::complex<std::int16_t>>* int16Out, bool& finite)
{
    const auto n = static_cast<std::size_t>(waveform.numel());
    cint16_T* int16 = nullptr;
    if (int16Out) {
        int16Out->resize(n);
        int16 = reinterpret_cast<cint16_T*>(int16Out->data());
    }
    std::vector<std::complex<double>> out(n, std::complex<double>{});
    finite = divideByPeak(waveform.data(), reinterpret_cast<creal_T*>(out.data()), static_cast<std::ptrdiff_t>(n), peak,
                          int16);
    return out;
}

}  // namespace

std::vector<std::complex<double>> deliverTxRoadCall(const TxRoadCall& call, std::vector<std::complex<float>>* floatOut,
                                                    std::vector<std::complex<std::int16_t>>* int16Out,
                                                    std::string& refusal)
{
    static_assert(sizeof(creal_T) == sizeof(std::complex<double>) && alignof(creal_T) == alignof(std::complex<double>) &&
                  std::is_trivially_copyable_v<creal_T> && std::is_trivially_copyable_v<std::complex<double>>);
    if (!call.peakLeft) {
        if (floatOut) deliver(call.waveformSingle, *floatOut);
        if (int16Out) deliver(call.waveformInt16, *int16Out);
        const auto* first = reinterpret_cast<const std::complex<double>*>(call.waveform.data());
        return copiedSamples(first, static_cast<std::size_t>(call.waveform.numel()));
    }
    bool finite = true;
    std::vector<std::complex<double>> out = dividedSamples(call.waveform, *call.peakLeft, int16Out, finite);
    auto* samples = reinterpret_cast<creal_T*>(out.data());
    const auto n = static_cast<std::ptrdiff_t>(out.size());
    if (!finite) {
        // The rest of the road's chain, on the quotients where they now are.
        repairNotANumber(samples, n);
        try {
            requireFiniteSamples(samples, n);
        } catch (const std::invalid_argument& e) {
            refusal = e.what();
            if (floatOut) floatOut->clear();
            if (int16Out) int16Out->clear();
            return {};
        }
        if (int16Out) convertToInt16(samples, reinterpret_cast<cint16_T*>(int16Out->data()), n);
    }
    if (floatOut) {
        floatOut->resize(out.size());
        convertToSingle(samples, reinterpret_cast<creal32_T*>(floatOut->data()), n);
    }
    return out;
}
