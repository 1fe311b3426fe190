/*
 * Demodulates a data field symbol by symbol while following the phase line its pilots draw across
 * frequency. For each symbol trackedDemodulate cuts the samples, transforms them, scales the
 * occupied bins, correlates the pilots with the expected ones and fits a line, whose slope a
 * PilotSlopeTracker smooths and which may move the next symbol's window by a sample. The rotation
 * by these lines follows after the last symbol, then the pilots are read again and their error
 * power is returned. The demodulateWithPhaseTrackingCore overloads differ in reference type,
 * stream scaling and rotation, and share the engine's FFT plans and tracking workspace.
 */
#include "baseband/rx/demod/tracked_ofdm_demodulate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "baseband/dsp/part_scaling_kernels.h"
#include "baseband/dsp/phasor_turn_kernels.h"
#include "baseband/dsp/sine_cosine_kernels.h"
#include "baseband/dsp/unwrap.h"
#include "baseband/numeric/consecutive_runs.h"
#include "baseband/numeric/complex_division.h"
#include "baseband/rx/demod/pilot_slope_tracker.h"
#include "baseband/rx/demod/rx_demod_state.h"
#include "baseband/rx/demod/rx_pilots_estimate.h"
#include "baseband/rx/frontend/ofdm_demodulate.h"

namespace ZD::wlan::internal {

namespace {

// The spread of the timing drift before any symbol is seen: that of a
// sampling clock offset of 40 ppm, the most two clocks within the usual
// tolerance of 20 ppm each differ by.
constexpr double kDriftSpread = 40e-6;

// Indices are 1-based. The test is written as a negated conjunction so that NaN, which fails both
// comparisons, is rejected too.
void checkIndices(std::span<const double> indices, int limit, const char* what)
{
    for (const double v : indices) {
        if (!(v >= 1.0 && v <= limit)) {
            throw std::invalid_argument(std::string("tracked demodulation: ") + what + " " + std::to_string(v) +
                                        " outside 1.." + std::to_string(limit));
        }
    }
}

// Samples of one symbol, rows start .. start + L - 1 of every column; rows
// beyond the block read as zero.
void cutSymbol(const coder::array<creal32_T, 2>& samples, int numAntennas, long long start, int symbolLength,
               coder::array<creal32_T, 2>& block)
{
    const long long rows = samples.size(0);
    block.set_size(symbolLength, numAntennas);
    // Rows j of the symbol with 0 <= start + j < rows are read, in one run.
    const long long first = std::clamp(-start, 0LL, static_cast<long long>(symbolLength));
    // With 100 rows, start 90 and 20 samples per symbol, first is 0 and end is 10: ten samples are
    // copied and ten zeros follow. For start -2, first is 2, so two zeros lead. A symbol wholly
    // past the block gets end equal to first and is all zeros.
    const long long end = std::clamp(rows - start, first, static_cast<long long>(symbolLength));
    for (int r = 0; r < numAntennas; ++r) {
        const creal32_T* column = samples.data() + static_cast<std::size_t>(rows) * r;
        creal32_T* out = block.data() + static_cast<std::size_t>(symbolLength) * r;
        std::fill(out, out + first, creal32_T{0.0F, 0.0F});
        // Skipped for an empty run, where the source pointers could lie outside the column.
        if (end > first) std::copy(column + start + first, column + start + end, out + first);
        std::fill(out + end, out + symbolLength, creal32_T{0.0F, 0.0F});
    }
}

// Rotates every value of symbol n by exp(j (f(k) a(n) + b(n))): the angles
// of every symbol first (the frequencies rounded to single precision once
// into `single`), their cosines and sines by the vector kernel in one run,
// then the turn of every antenna's values by the phasor turn kernel.
void derotate(coder::array<creal32_T, 3>& values, std::span<const double> freq, const std::vector<float>& slope,
              const std::vector<float>& intercept, std::vector<float>& single, std::vector<float>& angles,
              std::vector<creal32_T>& turns)
{
    const int rows = values.size(0), symbols = values.size(1), antennas = values.size(2);
    // The kernels are looked up once, at the first call, and kept for later ones.
    static ZD::SineCosineKernel* const sineCosine = ZD::sineCosineKernels().best().function;
    static ZD::PhasorTurnKernel* const turnColumn = ZD::phasorTurnKernels().best().function;
    const std::size_t plane = static_cast<std::size_t>(rows) * static_cast<std::size_t>(symbols);
    single.resize(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) single[static_cast<std::size_t>(i)] = static_cast<float>(freq[i]);
    angles.resize(plane);
    turns.resize(plane);
    for (int n = 0; n < symbols; ++n) {
        // Angles are laid out like one antenna's plane, rows within symbols, so that one index
        // addresses an angle, its turn and the value it rotates.
        float* theta = angles.data() + static_cast<std::size_t>(rows) * n;
        const float a = slope[n], b = intercept[n];
        for (int i = 0; i < rows; ++i) {
            const float product = single[static_cast<std::size_t>(i)] * a;
            theta[i] = product + b;
        }
    }
    // The line of a symbol is common to the antennas, so sines and cosines are computed once per
    // plane and used again for each antenna.
    sineCosine(angles.data(), static_cast<int>(plane), turns.data());
    for (int r = 0; r < antennas; ++r) {
        creal32_T* v = values.data() + plane * static_cast<std::size_t>(r);
        turnColumn(turns.data(), v, static_cast<int>(plane), v);
    }
}

// Least-squares line p[0] f + p[1] through the pilot phases, each pilot
// weighted by the power the channel gives it: the phase of a pilot in a
// notch is mostly noise and would otherwise tilt the line for every tone.
// The phases are taken relative to the ramp `priorSlope` (the slope the
// symbols before predict) and the common phase left after it, so that they
// are small and need no unwrap across the pilots, which a pilot of any
// phase in a notch would break for every pilot after it. False when the
// weights do not fix a line (fewer than two pilots with power, all at one
// frequency, or a weight that is not finite); the caller then fits without
// weights. `spread` is the sum of w (f - mean f)^2 and `centre` the
// weighted mean frequency, where the line's phase has the least error.
bool weightedLineFit(const coder::array<double, 1>& freq, const std::vector<creal32_T>& correlation,
                     const std::vector<float>& weight, double priorSlope, float p[2], double& spread,
                     double& centre)
{
    const int pilots = freq.numel();
    double sw = 0.0, swf = 0.0, swff = 0.0;
    double cr = 0.0, ci = 0.0;
    for (int i = 0; i < pilots; ++i) {
        const double w = weight[static_cast<std::size_t>(i)];
        // An infinite or NaN weight would spread through every sum, so the fit is given up at
        // once.
        if (!std::isfinite(w)) return false;
        const double f = freq[i];
        sw += w;
        swf += w * f;
        swff += w * f * f;
        const creal32_T c = correlation[static_cast<std::size_t>(i)];
        // Each correlation is turned back by the predicted ramp before it is added, so that the
        // pilots add up in phase and the angle of the sum is their common phase. Without the turn
        // a steep ramp would make them cancel.
        const double turn = -priorSlope * f;
        cr += c.re * std::cos(turn) - c.im * std::sin(turn);
        ci += c.re * std::sin(turn) + c.im * std::cos(turn);
    }
    // Also false for a NaN sum; it keeps the divisions by `sw` below from dividing by zero.
    if (!(sw > 0.0)) return false;
    const double meanF = swf / sw;
    // Equals the sum of w (f - mean f)^2. Unit weights at -21, -7, 7 and 21 give sw = 4, swf = 0
    // and swff = 980, hence a spread of 980 and a centre of 0.
    spread = swff - swf * meanF;
    centre = meanF;
    // The limit is relative to swff because pilots at one frequency leave a rounding residue in
    // the difference rather than a clean zero. A single pilot at frequency 0 has both sides zero
    // and fails as well.
    if (!(spread > 1e-9 * swff)) return false;
    const double common = std::atan2(ci, cr);
    double swy = 0.0, swfy = 0.0;
    for (int i = 0; i < pilots; ++i) {
        const double w = weight[static_cast<std::size_t>(i)];
        const double f = freq[i];
        const creal32_T c = correlation[static_cast<std::size_t>(i)];
        // The remainder brings the difference into -pi .. pi: a pilot phase of 3.0 against a
        // predicted -3.0 differs by 6.0, which becomes about -0.283. Pilots are wrapped one by
        // one, so a bad one does not disturb its neighbours.
        const double y = std::remainder(std::atan2(c.im, c.re) - priorSlope * f - common, 6.283185307179586);
        swy += w * y;
        swfy += w * f * y;
    }
    const double meanY = swy / sw;
    // `a` is the slope left over after the prediction, the weighted covariance of frequency and
    // phase over the spread.
    const double a = (swfy - swf * meanY) / spread;
    p[0] = static_cast<float>(priorSlope + a);
    // The prior ramp and common phase taken out above are put back, and the mean phase is carried
    // from the mean frequency to frequency 0, where the intercept is defined.
    p[1] = static_cast<float>(common + meanY - a * meanF);
    return true;
}

// The pilot error power of symbol s left by its own line: the predicted
// pilots divided by the mean reference magnitude against the received ones
// turned by the line, summed over the pilots and antennas.
double pilotFitError(const TrackedDemodWorkspace& ws, const coder::array<creal32_T, 3>& pilots, int s, int symbols,
                     int numAntennas, float meanMagnitude, const float line[2])
{
    const int numPilots = pilots.size(0);
    double power = 0.0;
    for (int i = 0; i < numPilots; ++i) {
        // The same angle derotate applies, so the error is the one that would remain if the symbol
        // were corrected by its own line.
        const double theta = ws.pilotFreq[i] * line[0] + line[1];
        const double c = std::cos(theta), sn = std::sin(theta);
        for (int r = 0; r < numAntennas; ++r) {
            // Pilot within symbol within antenna; `pilots` and `expected` share this layout as
            // long as both have numPilots rows.
            const creal32_T e = ws.expected[i + numPilots * (s + symbols * r)];
            const creal32_T y = pilots[i + numPilots * (s + symbols * r)];
            // The received pilots must not be derotated yet, since the turn is applied here.
            // Dividing the expected value by the mean reference magnitude puts it on the scale of
            // the received ones.
            const double dr = e.re / meanMagnitude - (y.re * c - y.im * sn);
            const double di = e.im / meanMagnitude - (y.re * sn + y.im * c);
            power += dr * dr + di * di;
        }
    }
    return power;
}

}  // namespace

// Checks the inputs, builds the expected pilots, then runs the symbol loop and the final rotation.
// `reference` is stored by pilot row, symbol, then page and may hold more symbols than are used.
// `numSymbols` below zero counts as zero. The workspace is overwritten throughout, so it must not
// be shared by two calls at the same time. Sizes that do not fit together throw
// std::invalid_argument before any output array is resized.
template <typename Real>
float trackedDemodulate(coder::internal::fft::fftw::FftPlanState& plans, TrackedDemodWorkspace& ws,
                        const TrackedDemodGeometry& geometry, const coder::array<creal32_T, 2>& samples,
                        int numAntennas, int numSymbols, const coder::array<creal32_T, 3>& channel,
                        std::span<const Real> reference, int refRows, int refPages, bool firstStreamOnly,
                        coder::array<creal32_T, 3>& subcarriers, coder::array<creal32_T, 3>& pilots,
                        coder::array<float, 1>& phase, coder::array<float, 1>& slope)
{
    const int n = geometry.fftLength, cp = geometry.cpLength;
    const int occupied = static_cast<int>(geometry.occupiedBins.size());
    const int numPilots = static_cast<int>(geometry.pilotPositions.size());
    const int symbols = std::max(numSymbols, 0);
    if (n < 1 || cp < 0) {
        throw std::invalid_argument("tracked demodulation: FFT length " + std::to_string(n) + ", prefix " +
                                    std::to_string(cp));
    }
    if (static_cast<int>(geometry.occupiedFreq.size()) != occupied) {
        throw std::invalid_argument("tracked demodulation: " + std::to_string(geometry.occupiedFreq.size()) +
                                    " frequency indices for " + std::to_string(occupied) + " bins");
    }
    // These checks carry the later loops, which subtract 1 from the indices and use them as
    // offsets without another test.
    checkIndices(geometry.occupiedBins, n, "FFT bin");
    checkIndices(geometry.pilotPositions, occupied, "pilot position");
    // An empty rotation is allowed and means no rotation; otherwise there must be one factor per
    // FFT bin, not per occupied bin.
    if (!geometry.rotation.empty() && static_cast<int>(geometry.rotation.size()) != n) {
        throw std::invalid_argument("tracked demodulation: " + std::to_string(geometry.rotation.size()) +
                                    " rotation factors for " + std::to_string(n) + " bins");
    }
    if (channel.size(2) < numAntennas || samples.size(1) < numAntennas) {
        throw std::invalid_argument("tracked demodulation: " + std::to_string(numAntennas) +
                                    " antennas, channel of " + std::to_string(channel.size(2)) + ", samples of " +
                                    std::to_string(samples.size(1)));
    }
    // The number of reference columns is not passed but follows from the total size: 240 values in
    // 4 rows and 2 pages are 30 symbols. A zero row or page count gives 0 instead of a division by
    // zero.
    const long long refSymbols = refRows > 0 && refPages > 0
                                     ? static_cast<long long>(reference.size()) / (static_cast<long long>(refRows) * refPages)
                                     : 0;
    if (refSymbols < symbols || (refRows != numPilots && refRows != 1)) {
        throw std::invalid_argument("tracked demodulation: reference of " + std::to_string(refRows) + " x " +
                                    std::to_string(refSymbols) + " for " + std::to_string(numPilots) + " pilots x " +
                                    std::to_string(symbols) + " symbols");
    }

    // The channel at the pilots.
    const int streams = channel.size(1), chanAntennas = channel.size(2);
    // The channel may come for the occupied subcarriers or for the pilots alone. The occupied
    // count is tested first, so when both counts are equal the rows are still picked by pilot
    // position.
    if (channel.size(0) == occupied) {
        ws.pilotChannel.set_size(numPilots, streams, chanAntennas);
        for (int c = 0; c < streams * chanAntennas; ++c) {
            for (int i = 0; i < numPilots; ++i) {
                // Streams and antennas are walked as one run of columns, c = stream + streams *
                // antenna.
                ws.pilotChannel[i + numPilots * c] =
                    channel[static_cast<int>(geometry.pilotPositions[i]) - 1 + occupied * c];
            }
        }
    } else if (channel.size(0) == numPilots) {
        ws.pilotChannel = channel;
    } else {
        throw std::invalid_argument("tracked demodulation: channel of " + std::to_string(channel.size(0)) +
                                    " rows for " + std::to_string(occupied) + " subcarriers");
    }
    // With `firstStreamOnly` the sum over streams stops after the first, and one reference page is
    // then enough whatever the channel holds.
    const int used = firstStreamOnly ? std::min(streams, 1) : streams;
    if (refPages != 1 && refPages < used) {
        throw std::invalid_argument("tracked demodulation: " + std::to_string(refPages) + " reference pages for " +
                                    std::to_string(used) + " streams");
    }
    // Comes to numPilots in both cases, as refRows was checked to be that or 1; later indexing of
    // `expected` relies on it.
    const int expectedRows = refRows != 1 ? refRows : numPilots;
    ws.expected.set_size(expectedRows, symbols, chanAntennas);
    estimateReceivedPilots<Real>({ws.pilotChannel.data(), static_cast<std::size_t>(ws.pilotChannel.numel())}, numPilots,
                                 streams, chanAntennas, used, reference, refRows, static_cast<int>(refSymbols),
                                 refPages, symbols, {ws.expected.data(), static_cast<std::size_t>(ws.expected.numel())});

    double magnitude = 0.0;
    // The mean is taken over the whole reference, unused symbols and pages included. Values of +1
    // and -1 give 1; if half of the values are zero it drops to 0.5.
    for (const Real v : reference) magnitude += std::abs(static_cast<double>(v));
    const auto meanMagnitude = static_cast<float>(magnitude / static_cast<double>(reference.size()));

    const int symbolLength = n + cp;
    const long long rows = samples.size(0);
    // The samples left over after the nominal symbols bound how far the window may move forward:
    // 10 symbols of 80 in 803 samples leave 3. A block that is too short gives 0.
    const long long lastShift = std::max(0LL, rows - static_cast<long long>(symbols) * symbolLength);
    subcarriers.set_size(occupied, symbols, numAntennas);
    pilots.set_size(numPilots, symbols, numAntennas);
    phase.set_size(symbols);
    slope.set_size(symbols);
    ws.lineSlope.resize(static_cast<std::size_t>(symbols));
    ws.lineIntercept.resize(static_cast<std::size_t>(symbols));
    ws.pilotPhase.set_size(numPilots);
    ws.pilotFreq.set_size(numPilots);
    for (int i = 0; i < numPilots; ++i) {
        // Two steps of lookup: a pilot position points into the occupied list, whose entry is the
        // tone's frequency index.
        ws.pilotFreq[i] = geometry.occupiedFreq[static_cast<std::size_t>(geometry.pilotPositions[i]) - 1];
    }
    // The pilot frequencies are the same for every symbol, so the unweighted fit kept for the
    // fallback is factored once, before the loop.
    ws.lineFit.factor({ws.pilotFreq.data(), static_cast<std::size_t>(numPilots)});
    ws.pilotWeight.resize(static_cast<std::size_t>(numPilots));
    ws.pilotCorrelation.resize(static_cast<std::size_t>(numPilots));
    const auto scale = static_cast<float>(geometry.scale);
    static ZD::PartScalingKernel* const scaleParts = ZD::partScalingKernels().best().function;
    // Division by exactly 1 changes nothing: without other rotation factors
    // at the occupied bins the bins are only scaled.
    ws.occupiedBins.resize(static_cast<std::size_t>(occupied));
    ws.transformBins.resize(static_cast<std::size_t>(occupied));
    bool rotated = false;
    for (int k = 0; k < occupied; ++k) {
        const int m = static_cast<int>(geometry.occupiedBins[k]) - 1;
        ws.occupiedBins[static_cast<std::size_t>(k)] = m;
        // Turns a bin counted from the lowest frequency into its place in the transform's output,
        // where frequency 0 comes first. For n = 64, m = 32 reads bin 0, m = 0 reads bin 32 and m
        // = 31 reads bin 63.
        ws.transformBins[static_cast<std::size_t>(k)] = (m + n - n / 2) % n;
        if (!geometry.rotation.empty()) {
            const creal_T rho = geometry.rotation[static_cast<std::size_t>(m)];
            // One occupied bin with a factor other than 1 sends the whole field down the
            // bin-by-bin path; factors at unoccupied bins do not count.
            rotated = rotated || rho.re != 1.0 || rho.im != 0.0;
        }
    }
    const int* bins = ws.occupiedBins.data();
    // The symbols' bins are read in the transform's order, with no centring
    // pass over them.
    const int* read = ws.transformBins.data();
    // The occupied bins as runs of consecutive bins as read, each scaled as
    // one stretch of values; the last start is the list's end.
    std::vector<int>& runs = ws.binRunStarts;
    runs.clear();
    // Reads of 60, 61, 62, 63, 1, 2, 3 give the starts 0 and 4, and with the end added the list is
    // 0, 4, 7. The break falls where the transform order wraps around.
    numeric::forEachConsecutiveRun(read, occupied, [&runs](int start, int) { runs.push_back(start); });
    runs.push_back(occupied);
    // Phase step from one bin to the next caused by a window displacement of one sample: about
    // 0.0982 rad for n = 64.
    const double sampleRamp = 6.283185307179586 / n;
    // The window moves once the slope is worth nine tenths of a sample, about 0.0884 rad per bin
    // for n = 64. A move then leaves a slope near zero, far from the opposite threshold, so the
    // window does not swing back and forth.
    const double threshold = 0.9 * sampleRamp;
    long long shift = 0;
    // The slope is tracked as an unmoved window would see it; a window `shift`
    // samples later sees shift ramps of one sample less.
    PilotSlopeTracker tracker(kDriftSpread * sampleRamp * symbolLength);
    // Pilot weights are powers of the expected pilots before their division by the mean magnitude,
    // while the fit errors are taken after it; dividing the spread by this square brings both to
    // one scale.
    const float squaredMagnitude = meanMagnitude * meanMagnitude;
    for (int s = 0; s < symbols; ++s) {
        // One antenna's symbol within the samples is read in place.
        const long long start = static_cast<long long>(s) * symbolLength + shift;
        // Declared within the loop, so each symbol starts with a fresh view that does not outlast
        // the samples it points into.
        coder::array<creal32_T, 2> view;
        const coder::array<creal32_T, 2>* block = &ws.block;
        if (numAntennas == 1 && start >= 0 && start + symbolLength <= rows) {
            // The const_cast only satisfies the signature of `set`; the block is handed on through
            // a pointer to const.
            view.set(const_cast<creal32_T*>(samples.data()) + start, symbolLength, 1);
            block = &view;
        } else {
            // Used for several antennas, whose columns need packing into one block, and for a
            // symbol reaching over either end of the samples.
            cutSymbol(samples, numAntennas, start, symbolLength, ws.block);
        }
        comm::internal::ofdm::demodulateInTransformOrder(plans, *block, numAntennas, n, geometry.samplingOffset, cp,
                                                         ws.window, ws.bins);
        for (int r = 0; r < numAntennas; ++r) {
            // Only the occupied bins are scaled and derotated, as they are read.
            const creal32_T* x = ws.bins.data() + static_cast<std::size_t>(n) * r;
            creal32_T* y = subcarriers.data() + static_cast<std::size_t>(occupied) * (s + static_cast<std::size_t>(symbols) * r);
            if (!rotated) {
                for (std::size_t j = 0; j + 1 < runs.size(); ++j) {
                    const int k = runs[j];
                    // A run is scaled as plain floats, real and imaginary parts in turn, hence
                    // twice its length in values.
                    scaleParts(&x[read[k]].re, 2 * (runs[j + 1] - k), scale, &y[k].re);
                }
            } else {
                for (int k = 0; k < occupied; ++k) {
                    const int m = bins[k];
                    const creal32_T b = x[read[k]];
                    creal32_T v{b.re * scale, b.im * scale};
                    const creal_T rho = geometry.rotation[static_cast<std::size_t>(m)];
                    if (rho.re != 1.0 || rho.im != 0.0) {
                        // Division takes the tone's rotation factor out again; it comes after the
                        // scaling and is left out where the factor is exactly 1.
                        v = detail::divide(v, creal32_T{static_cast<float>(rho.re), static_cast<float>(rho.im)});
                    }
                    y[k] = v;
                }
            }
            creal32_T* p = pilots.data() + static_cast<std::size_t>(numPilots) * (s + static_cast<std::size_t>(symbols) * r);
            // A first copy, still with the symbol's phase error, which the correlation and
            // pilotFitError need. It is replaced after the derotation.
            for (int i = 0; i < numPilots; ++i) p[i] = y[static_cast<int>(geometry.pilotPositions[i]) - 1];
        }
        for (int i = 0; i < numPilots; ++i) {
            float re = 0.0F, im = 0.0F, power = 0.0F;
            for (int r = 0; r < numAntennas; ++r) {
                const creal32_T e = ws.expected[i + numPilots * (s + symbols * r)];
                const creal32_T y = pilots[i + numPilots * (s + symbols * r)];
                // Expected pilot times the conjugate of the received one, summed over the
                // antennas. Its angle is the turn that brings the received pilot onto the expected
                // one: a pilot received 0.1 rad ahead gives -0.1. Stronger antennas count for
                // more, as nothing is normalised.
                re += e.re * y.re + e.im * y.im;
                im += e.im * y.re - e.re * y.im;
                // The weight is the expected power alone, so noise in the received pilot does not
                // change how much the pilot counts.
                power += e.re * e.re + e.im * e.im;
            }
            ws.pilotCorrelation[static_cast<std::size_t>(i)] = {re, im};
            ws.pilotWeight[static_cast<std::size_t>(i)] = power;
        }
        float line[2];
        // The tracker works in the frame of an unmoved window and the fit in that of the current
        // one. This ramp converts between them: it is subtracted on the way to the fit and added
        // on the way back.
        const double windowRamp = static_cast<double>(shift) * sampleRamp;
        double spread = 0.0, centre = 0.0;
        if (!weightedLineFit(ws.pilotFreq, ws.pilotCorrelation, ws.pilotWeight, tracker.predicted(0.0) - windowRamp,
                             line, spread, centre)) {
            // Without a weighted line the plain phases are used, unwrapped from pilot to pilot in
            // the order of the pilot list and fitted with equal weights. Both steps need the
            // complete phase vector, so it is filled first.
            for (int i = 0; i < numPilots; ++i) {
                const creal32_T c = ws.pilotCorrelation[static_cast<std::size_t>(i)];
                ws.pilotPhase[i] = std::atan2(c.im, c.re);
            }
            unwrap(ws.pilotPhase);
            ws.lineFit.solve({ws.pilotPhase.data(), static_cast<std::size_t>(numPilots)}, line);
            // The fallback line is used for this symbol but not fed to the tracker, which starts
            // over instead of carrying on from it.
            tracker.restart();
        } else if (std::isfinite(line[0]) && std::isfinite(line[1])) {
            // The error is measured with the symbol's own line, before the tracked slope replaces
            // it. Of its 2 Nsp Nr real dimensions the line has used two, slope and intercept: 4
            // pilots on 2 antennas leave 14. The noise is added ahead of the update for the same
            // symbol.
            tracker.addNoise(pilotFitError(ws, pilots, s, symbols, numAntennas, meanMagnitude, line),
                             2 * numPilots * numAntennas - 2);
            const double tracked = tracker.update(line[0] + windowRamp, spread / squaredMagnitude) - windowRamp;
            // The line turns about the weighted centre of the pilots, where
            // their phase is known best.
            line[1] = static_cast<float>(line[1] + (line[0] - tracked) * centre);
            // Must come after the intercept, which needs the fitted slope. With a fitted slope of
            // 0.02, a tracked one of 0.015 and centre 10, the intercept gains 0.05 and the line's
            // value at frequency 10 stays the same.
            line[0] = static_cast<float>(tracked);
        }
        // The lines are stored rather than applied here, so that derotate can treat all symbols in
        // one pass.
        ws.lineSlope[static_cast<std::size_t>(s)] = line[0];
        ws.lineIntercept[static_cast<std::size_t>(s)] = line[1];
        const double a = line[0];
        // Takes effect from the next symbol. With n = 64 a slope of 0.09 exceeds 0.0884, the
        // window starts one sample later and the next line is about 0.09 - 0.098 = -0.008. Forward
        // moves stop at lastShift; when a backward move leads before the first sample, cutSymbol
        // fills in zeros. A NaN slope fails both comparisons and leaves the window where it is.
        if (a >= threshold) {
            if (shift < lastShift) ++shift;
        } else if (a <= -threshold) {
            --shift;
        }
    }
    // Runs after the loop because it overwrites the subcarriers, whose uncorrected pilots the loop
    // has copied for its fits.
    derotate(subcarriers, geometry.occupiedFreq, ws.lineSlope, ws.lineIntercept, ws.occupiedFreqSingle, ws.angles,
             ws.turns);
    // The pilots are occupied subcarriers at their own frequencies: they are
    // read again from the derotated subcarriers, the same values to the bit.
    for (int r = 0; r < numAntennas; ++r) {
        for (int s = 0; s < symbols; ++s) {
            const creal32_T* y =
                subcarriers.data() + static_cast<std::size_t>(occupied) * (s + static_cast<std::size_t>(symbols) * r);
            creal32_T* p = pilots.data() + static_cast<std::size_t>(numPilots) * (s + static_cast<std::size_t>(symbols) * r);
            for (int i = 0; i < numPilots; ++i) p[i] = y[static_cast<int>(geometry.pilotPositions[i]) - 1];
        }
    }
    for (int s = 0; s < symbols; ++s) {
        // The lines hold the correction; the outputs report the phase and slope found in the
        // signal, hence the opposite sign. The slopes include the jumps made by window moves.
        phase[s] = -ws.lineIntercept[static_cast<std::size_t>(s)];
        slope[s] = -ws.lineSlope[static_cast<std::size_t>(s)];
    }

    float power = 0.0F;
    const int count = numPilots * symbols * numAntennas;
    for (int r = 0; r < numAntennas; ++r) {
        for (int s = 0; s < symbols; ++s) {
            for (int i = 0; i < numPilots; ++i) {
                const creal32_T e = ws.expected[i + numPilots * (s + symbols * r)];
                const creal32_T y = pilots[i + numPilots * (s + symbols * r)];
                // The pilots are now corrected by the tracked lines, so this measures what the
                // returned subcarriers still carry, unlike pilotFitError with its untracked line.
                const float dr = e.re / meanMagnitude - y.re;
                const float di = e.im / meanMagnitude - y.im;
                power += dr * dr + di * di;
            }
        }
    }
    // Each symbol's common phase takes one of the 2 Nsp Nr real dimensions
    // of its pilot errors (the tracked slope, drawn from many symbols, next
    // to none): the error left is scaled back to the noise's.
    const int perSymbol = 2 * numPilots * numAntennas;
    // 4 pilots on one antenna have 8 real dimensions, so the mean error is raised by 8/7. The
    // guard covers the case without pilots or antennas.
    const float fitted = perSymbol > 1 ? static_cast<float>(perSymbol) / static_cast<float>(perSymbol - 1) : 1.0F;
    // Without a pilot, a symbol or an antenna there is nothing to average, and the result is NaN
    // rather than a zero that would read as no noise.
    return count > 0 ? fitted * (power / static_cast<float>(count)) : std::numeric_limits<float>::quiet_NaN();
}

}  // namespace ZD::wlan::internal

// The template's body is in this file, so the reference types other units may link against are
// instantiated here: float and double.
template float ZD::wlan::internal::trackedDemodulate<float>(
    coder::internal::fft::fftw::FftPlanState&, TrackedDemodWorkspace&, const TrackedDemodGeometry&,
    const coder::array<creal32_T, 2>&, int, int, const coder::array<creal32_T, 3>&, std::span<const float>, int, int,
    bool, coder::array<creal32_T, 3>&, coder::array<creal32_T, 3>&, coder::array<float, 1>&, coder::array<float, 1>&);
template float ZD::wlan::internal::trackedDemodulate<double>(
    coder::internal::fft::fftw::FftPlanState&, TrackedDemodWorkspace&, const TrackedDemodGeometry&,
    const coder::array<creal32_T, 2>&, int, int, const coder::array<creal32_T, 3>&, std::span<const double>, int, int,
    bool, coder::array<creal32_T, 3>&, coder::array<creal32_T, 3>&, coder::array<float, 1>&, coder::array<float, 1>&);

namespace {

using ZD::coder::array;
using ZD::wlan::internal::TrackedDemodGeometry;

// The lengths count as whole samples: the FFT length and prefix of the
// scaling and window arithmetic are those handed to the demodulator.
TrackedDemodGeometry geometryOf(double fftLength, double cpLength, double numTones, double numStreams,
                                const array<double, 1>& occupiedFreq, const array<double, 1>& occupiedBins,
                                const array<double, 1>& pilotPositions, double samplingOffset,
                                const array<creal_T, 1>* rotation)
{
    // The spans point into the caller's arrays without copying them, so those arrays must stay
    // alive and keep their size while the geometry is in use.
    TrackedDemodGeometry g;
    g.fftLength = static_cast<int>(fftLength);
    g.cpLength = static_cast<int>(cpLength);
    g.samplingOffset = samplingOffset;
    // Undoes the transform's gain for a signal spread over the tones and streams: 56 tones, one
    // stream and N = 64 give sqrt(56) / 64, about 0.117.
    g.scale = static_cast<float>(std::sqrt(numTones * numStreams) / fftLength);
    g.occupiedFreq = {occupiedFreq.data(), static_cast<std::size_t>(occupiedFreq.numel())};
    g.occupiedBins = {occupiedBins.data(), static_cast<std::size_t>(occupiedBins.numel())};
    g.pilotPositions = {pilotPositions.data(), static_cast<std::size_t>(pilotPositions.numel())};
    // Without an array the span stays empty, which trackedDemodulate takes as no rotation.
    if (rotation != nullptr) g.rotation = {rotation->data(), static_cast<std::size_t>(rotation->numel())};
    return g;
}

// Bridges the array overloads to trackedDemodulate. A two-dimensional reference counts as one page
// that serves every stream summed; a three-dimensional one brings its page count with it.
template <typename Real, int Dims>
float track(ZuvevuriruZedudored* instance, const TrackedDemodGeometry& g, const array<creal32_T, 2>& samples,
            const array<creal32_T, 3>& channel, const array<Real, Dims>& reference, double numAntennas,
            double numSymbols, bool firstStreamOnly, array<creal32_T, 3>& subcarriers, array<creal32_T, 3>& pilots,
            array<float, 1>& phase, array<float, 1>& slope)
{
    const int pages = Dims == 3 ? reference.size(Dims - 1) : 1;
    // Plans and workspace belong to the engine, so two demodulations on one engine must not
    // overlap.
    return ZD::wlan::internal::trackedDemodulate<Real>(
        *instance->getStackData()->pd, rxDemodState(instance).tracking, g, samples, static_cast<int>(numAntennas),
        static_cast<int>(numSymbols), channel, {reference.data(), static_cast<std::size_t>(reference.numel())},
        reference.size(0), pages, firstStreamOnly, subcarriers, pilots, phase, slope);
}

}  // namespace

// Single-precision pattern shared by all channel streams, which are summed. Scaling is for one
// stream, and the unnamed parameters are not used.
float demodulateWithPhaseTrackingCore(ZuvevuriruZedudored* instance, const array<creal32_T, 2>& samples,
                                      const array<creal32_T, 3>& channel, const array<float, 2>& reference,
                                      double fftLength, double cpLength, double numTones,
                                      const array<double, 1>& occupiedFreq, const array<double, 1>& occupiedBins,
                                      const array<double, 1>& pilotPositions, double numAntennas, double,
                                      double numSymbols, double samplingOffset, double,
                                      const array<creal_T, 1>& rotation, array<creal32_T, 3>& subcarriers,
                                      array<creal32_T, 3>& pilots, array<float, 1>& phase, array<float, 1>& slope)
{
    const auto g = geometryOf(fftLength, cpLength, numTones, 1.0, occupiedFreq, occupiedBins, pilotPositions,
                              samplingOffset, &rotation);
    return track(instance, g, samples, channel, reference, numAntennas, numSymbols, false, subcarriers, pilots, phase,
                 slope);
}

// Sums the first channel stream only, yet scales by numStreams: the scale covers the streams sent,
// the pilot estimate just the one.
float demodulateWithPhaseTrackingCore(ZuvevuriruZedudored* instance, const array<creal32_T, 2>& samples,
                                      const array<creal32_T, 3>& channel, const array<double, 2>& reference,
                                      double fftLength, double cpLength, double numTones,
                                      const array<double, 1>& occupiedFreq, const array<double, 1>& occupiedBins,
                                      const array<double, 1>& pilotPositions, double numAntennas, double,
                                      double numSymbols, double samplingOffset, double, double numStreams,
                                      const array<creal_T, 1>& rotation, array<creal32_T, 3>& subcarriers,
                                      array<creal32_T, 3>& pilots, array<float, 1>& phase, array<float, 1>& slope)
{
    const auto g = geometryOf(fftLength, cpLength, numTones, numStreams, occupiedFreq, occupiedBins, pilotPositions,
                              samplingOffset, &rotation);
    return track(instance, g, samples, channel, reference, numAntennas, numSymbols, true, subcarriers, pilots, phase,
                 slope);
}

// One reference page per stream, no rotation factors and scaling for one stream; the HE and EHT
// data fields come through here.
float demodulateWithPhaseTrackingCore(ZuvevuriruZedudored* instance, const array<creal32_T, 2>& samples,
                                      const array<creal32_T, 3>& channel, const array<double, 3>& reference,
                                      double fftLength, double cpLength, double numTones,
                                      const array<double, 1>& occupiedFreq, const array<double, 1>& occupiedBins,
                                      const array<double, 1>& pilotPositions, double numAntennas, double,
                                      double numSymbols, double samplingOffset, double,
                                      array<creal32_T, 3>& subcarriers, array<creal32_T, 3>& pilots,
                                      array<float, 1>& phase, array<float, 1>& slope)
{
    const auto g = geometryOf(fftLength, cpLength, numTones, 1.0, occupiedFreq, occupiedBins, pilotPositions,
                              samplingOffset, nullptr);
    return track(instance, g, samples, channel, reference, numAntennas, numSymbols, false, subcarriers, pilots, phase,
                 slope);
}

// Like the form above with its pages per stream, but with rotation factors taken out and
// numStreams in the scale.
float demodulateWithPhaseTrackingCore(ZuvevuriruZedudored* instance, const array<creal32_T, 2>& samples,
                                      const array<creal32_T, 3>& channel, const array<double, 3>& reference,
                                      double fftLength, double cpLength, double numTones,
                                      const array<double, 1>& occupiedFreq, const array<double, 1>& occupiedBins,
                                      const array<double, 1>& pilotPositions, double numAntennas, double,
                                      double numSymbols, double samplingOffset, double, double numStreams,
                                      const array<creal_T, 1>& rotation, array<creal32_T, 3>& subcarriers,
                                      array<creal32_T, 3>& pilots, array<float, 1>& phase, array<float, 1>& slope)
{
    const auto g = geometryOf(fftLength, cpLength, numTones, numStreams, occupiedFreq, occupiedBins, pilotPositions,
                              samplingOffset, &rotation);
    return track(instance, g, samples, channel, reference, numAntennas, numSymbols, false, subcarriers, pilots, phase,
                 slope);
}

// Chooses between the measured pilot error and a variance given by the caller. The given one is
// multiplied by the factor the demodulated values' noise gets, N times the squared scale of
// geometryOf: 0.01 with 56 tones, one stream and N = 64 becomes 0.00875.
float dataFieldNoise(float tracked, const trackingRecoveryConfig& options, double fftLength, double numTones,
                     double numStreams)
{
    // Zero, negative and NaN variances all count as not given, and the tracked value passes
    // through unchanged.
    if (!(options.KnownNoiseVariance > 0)) return tracked;
    return static_cast<float>(options.KnownNoiseVariance * numTones * numStreams / fftLength);
}
