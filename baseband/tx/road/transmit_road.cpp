// The transmit road of an engine: MPDUs closed by their FCS, the format's PPDU,
// then the conditioning chain. A request the road cannot carry is refused
// before any waveform is generated: all three outputs are empty and the
// reason is kept for the caller (lastTransmitRefusal).
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "baseband/engine/dsp_forwarders.h"
#include "baseband/tx/road/format_enum.h"
#include "baseband/tx/road/frame_check_sequence.h"
#include "baseband/tx/road/ppdu_assembly.h"
#include "baseband/tx/road/tx_road_state.h"
#include "baseband/tx/road/waveform_conditioning.h"

namespace {

using ZD::coder::array;

std::string valueText(double v)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

void requireFinite(double v, const char* name)
{
    if (!std::isfinite(v)) throw std::invalid_argument(std::string(name) + " " + valueText(v) + " is not finite");
}

void requireNotNegative(double v, const char* name)
{
    requireFinite(v, name);
    if (v < 0.0) throw std::invalid_argument(std::string(name) + " " + valueText(v) + " is negative");
}

void requirePositive(double v, const char* name)
{
    requireFinite(v, name);
    if (!(v > 0.0)) throw std::invalid_argument(std::string(name) + " " + valueText(v) + " is not positive");
}

// The checks of the conditioning chain's own parameters: whatever passes them
// gives finite samples of the length the parameters ask for.
void validateParameters(const TxParameters& p)
{
    if (p.frameFormat > 6) {
        throw std::invalid_argument("frame format " + std::to_string(p.frameFormat) + " is not one of 0 to 6");
    }
    requireFinite(p.numTxAntennas, "number of transmit antennas");
    if (p.numTxAntennas < 1.0) {
        throw std::invalid_argument("number of transmit antennas " + valueText(p.numTxAntennas) + " is below 1");
    }
    requireNotNegative(p.prefixPaddingTime, "prefix padding time");
    requireNotNegative(p.postfixPaddingTime, "postfix padding time");
    const double prefixRows = static_cast<double>(static_cast<int>(p.cbw)) * p.prefixPaddingTime * 1e6;
    if (prefixRows > 1e8) {
        throw std::invalid_argument("prefix padding time " + valueText(p.prefixPaddingTime) + " s is too long");
    }
    requireFinite(p.txIQAmplitudeImbalance, "IQ amplitude imbalance");
    requireFinite(p.txIQPhaseImbalance, "IQ phase imbalance");
    requireNotNegative(p.txDistance, "transmit distance");
    requireFinite(p.txSFO, "sampling frequency offset");
    requireFinite(p.txCFO, "carrier frequency offset");
    const bool resampled = p.txSFO != 0.0 || p.resampleRatio != 1.0;
    if (resampled || p.txDistance != 0.0) {
        requirePositive(p.samplingRate, "sampling rate");
        requirePositive(p.resampleRatio, "resample ratio");
    }
    if (resampled) requirePositive(p.samplingRate + p.txSFO, "sampling rate with its offset");
    if (p.txCFO != 0.0) requirePositive(p.samplingRate, "sampling rate");
    if (!p.normalizePeakPower) requireFinite(p.fixedPowerScale, "fixed power scale");
}

void buildTemplates(ZuvevuriruZedudored* inst, TxConfigurationSet& t)
{
    array<double, 2> allocationZero;
    allocationZero.set_size(1, 1);
    allocationZero[0] = 0.0;
    t.ehtMUTransmit.b_init(inst, allocationZero);
    t.ehtMU.init(inst);
    t.heSU.init();
    t.heMU.init(allocationZero);
    t.heMU.set_NumTransmitAntennas();
    t.heMU.set_PreHECyclicShifts();
    t.heMU.set_STBC();
    t.heMU.set_GuardInterval();
    t.heMU.set_HELTFType();
    t.heMU.set_SIGBCompression();
    t.heMU.set_SIGBMCS();
    t.heMU.set_SIGBDCM();
    t.heMU.set_UplinkIndication();
    t.heMU.set_BSSColor();
    t.heMU.set_SpatialReuse();
    t.heMU.set_TXOPDuration();
    t.heMU.set_HighDoppler();
    t.heMU.set_MidamblePeriodicity();
    t.vht.init();
    t.ht.init();
    array<double, 2> zeroMapping;
    zeroMapping.set_size(static_cast<int>(ZD::randi(inst)), 4);
    for (int i = 0; i < zeroMapping.numel(); ++i) zeroMapping[i] = 0.0;
    t.ht.set_SpatialMappingMatrix(zeroMapping);
    t.nonHT.init();
    t.splitFilterCutoff = 0.0;
    t.splitFilterOrder = 50.0;
    t.splitFilterCoefficients.set_size(1, 10);
    for (int i = 0; i < 10; ++i) t.splitFilterCoefficients[i] = 0.0;
}

// Per user and MPDU, the octets (as doubles) with the FCS appended unless the
// MPDUs carry it already, and the first user's first MPDU so made also as
// octets (empty when there is none). An empty MPDU gets no FCS.
void prepareMPDUs(MacFramingState& framing, const array<ZD::cell_wrap_2, 1>& mpdus, bool fcsIncluded,
                  array<ZD::cell_wrap_9, 1>& prepared, array<std::uint8_t, 1>& firstOctets)
{
    const int users = mpdus.size(0);
    prepared.set_size(users);
    firstOctets.set_size(0);
    for (int u = 0; u < users; ++u) {
        const auto& list = mpdus[u].f1;
        auto& out = prepared[u].f1;
        out.set_size(1, list.numel());
        for (int k = 0; k < list.numel(); ++k) {
            const auto& octets = list[k].f1;
            const int n = octets.numel();
            std::uint8_t fcs[4];
            const bool append = !fcsIncluded && n > 0;
            if (append) {
                appendFCSOctets(framing, std::span<const std::uint8_t>(octets.data(), static_cast<std::size_t>(n)),
                                std::span<std::uint8_t, 4>(fcs));
            }
            auto& column = out[k].f1;
            column.set_size(n + (append ? 4 : 0), 1);
            for (int i = 0; i < n; ++i) column[i] = octets[i];
            if (append) {
                for (int i = 0; i < 4; ++i) column[n + i] = fcs[i];
            }
            if (u == 0 && k == 0) {
                firstOctets.set_size(column.numel());
                std::copy(octets.data(), octets.data() + n, firstOctets.data());
                if (append) std::copy(fcs, fcs + 4, firstOctets.data() + n);
            }
        }
    }
}

// The set the PPDU is assembled in: the caller's, first made the templates;
// or, when the caller wants none, the road's own, in which only the
// configuration the format builds on in place is made its template again
// (the other formats build theirs in the scratch and assign it whole).
TxConfigurationSet& configurationsToBuild(TxRoadState& state, const TxParameters& p, TxConfigurationSet* requested)
{
    if (requested) {
        *requested = state.templates;
        return *requested;
    }
    TxConfigurationSet& own = state.built;
    if (p.frameFormat == static_cast<std::uint8_t>(FormatEnum::NonHT)) own.nonHT = state.templates.nonHT;
    if (p.frameFormat == static_cast<std::uint8_t>(FormatEnum::HT)) own.ht = state.templates.ht;
    return own;
}

void refuse(array<creal_T, 2>& waveform, array<creal32_T, 2>& single, array<cint16_T, 2>& int16)
{
    waveform.set_size(0, 0);
    single.set_size(0, 0);
    int16.set_size(0, 0);
}

}  // namespace

void Frame2PPDUSignal_init(ZuvevuriruZedudored* inst) { txRoadState(inst).templatesBuilt = false; }

const std::string& lastTransmitRefusal(ZuvevuriruZedudored* inst) { return txRoadState(inst).lastRefusal; }

const std::string& lastTransmitNote(ZuvevuriruZedudored* inst) { return txRoadState(inst).lastNote; }

std::optional<double> peakLeftToCaller(ZuvevuriruZedudored* inst) { return txRoadState(inst).peakLeft; }

void ZuvevuriruZedudored::Frame2PPDUSignal(const array<ZD::cell_wrap_2, 1>& mpdus, const TxParameters* parameters,
                                           bool fcsIncluded, array<creal_T, 2>& waveform,
                                           array<creal32_T, 2>& waveformSingle, array<cint16_T, 2>& waveformInt16,
                                           TxConfigurationSet* configurations)
{
    TxRoadState& state = txRoadState(this);
    const TxParameters& p = *parameters;
    state.lastRefusal.clear();
    state.lastNote.clear();
    state.peakLeft.reset();
    const bool leaveDivision = p.peakDivisionLeftToCaller && p.normalizePeakPower;
    bool finiteAndConverted = false;  // the conditioning's last step also gave the 16-bit samples
    try {
        if (!state.templatesBuilt) {
            buildTemplates(this, state.templates);
            state.templatesBuilt = true;
        }
        TxConfigurationSet& built = configurationsToBuild(state, p, configurations);
        validateParameters(p);
        prepareMPDUs(macFramingState(this), mpdus, fcsIncluded, state.scratch.preparedMPDUs,
                     state.scratch.firstMPDUOctets);

        const AssembledPPDU ppdu = assemblePPDU(this, state.scratch, p, built, waveform);
        state.lastNote = ppdu.note;
        double peak = 0.0;
        finiteAndConverted = conditionWaveform(this, p, ppdu.splitCutoff, state.templates, waveform, state.scratch,
                                               p.int16OutputRequested ? &waveformInt16 : nullptr,
                                               leaveDivision ? &peak : nullptr);
        if (leaveDivision) {
            // The caller divides into its own buffers and makes the copies from them.
            state.peakLeft = peak;
            waveformSingle.set_size(0, 0);
            waveformInt16.set_size(0, 0);
            return;
        }
        if (!finiteAndConverted) requireFiniteSamples(waveform.data(), waveform.numel());
    } catch (const std::invalid_argument& e) {
        state.lastRefusal = e.what();
        state.lastNote.clear();
        refuse(waveform, waveformSingle, waveformInt16);
        return;
    }
    // The copies keep their size from the last PPDU until written (both are
    // written whole), so that a copy of the same size is not zeroed first.
    if (p.floatOutputRequested) {
        convertToSingle(waveform, waveformSingle);
    } else {
        waveformSingle.set_size(0, 0);
    }
    if (!p.int16OutputRequested) {
        waveformInt16.set_size(0, 0);
    } else if (!finiteAndConverted) {
        convertToInt16(waveform, waveformInt16);
    }
}
