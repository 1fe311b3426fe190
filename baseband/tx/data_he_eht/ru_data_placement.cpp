/*
 * Carries the users' points and pilots of each RU onto the channel grid and hands that grid to the
 * modulator. The stages share HeEhtDataScratch: user streams are gathered in ruPoints and
 * ruPilots, placeRuStreams moves them to fftGrid with cyclic shifts applied, and
 * modulateChannelGrid reads the result. The channel grid must be started before the first RU is
 * placed, and dataRows and pilotRows must describe the current RU. The remaining functions work
 * out the power normalisation, the prefix length and the grid rows that no RU uses.
 */
#include "baseband/tx/data_he_eht/ru_data_placement.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "baseband/tx/data/data_field_common.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/waveform/spatial_map_kernel.h"

namespace ZD::wlan::internal {

// Sizes the RU's arrays, from which putUserStreams later takes its limits, so it must run before
// the first user is put. The zeros keep a stream that no user fills silent instead of holding the
// last RU's values.
void startRuStreams(int nsd, int nsp, int nsym, int nsts, HeEhtDataScratch& w)
{
    w.ruPoints.set_size(nsd, nsym, nsts);
    for (creal_T& v : w.ruPoints) v = creal_T{0.0, 0.0};
    w.ruPilots.set_size(nsp, nsym, nsts);
    for (double& v : w.ruPilots) v = 0.0;
}

namespace {

// The user's points x and pilots p fit an RU of nsd data and nsp pilot tones
// in nsym symbols on its streams offset .. offset + streams - 1 of nsts.
void checkUserStreams(int offset, int nsd, int nsp, int nsym, int nsts, const coder::array<creal_T, 3>& x,
                      const coder::array<double, 3>& p)
{
    const int streams = x.size(2);
    if (x.size(0) != nsd || x.size(1) != nsym || p.size(0) != nsp || p.size(1) != nsym || p.size(2) != streams) {
        throw std::invalid_argument("user of " + std::to_string(x.size(0)) + " points and " +
                                    std::to_string(p.size(0)) + " pilots in " + std::to_string(x.size(1)) +
                                    " symbols on an RU of " + std::to_string(nsd) + " data and " +
                                    std::to_string(nsp) + " pilot tones in " + std::to_string(nsym) + " symbols");
    }
    // Offsets are 0-based while the message counts from 1: two streams at offset 3 of a 4-stream
    // RU are refused as streams 4 to 5.
    if (offset + streams > nsts) {
        throw std::invalid_argument("user streams " + std::to_string(offset + 1) + " to " +
                                    std::to_string(offset + streams) + " beyond the " + std::to_string(nsts) +
                                    " space-time streams of its RU");
    }
}

}  // namespace

void putUserStreams(int offset, HeEhtDataScratch& w)
{
    const coder::array<creal_T, 3>& x = w.userPoints;
    const coder::array<double, 3>& p = w.userPilots;
    checkUserStreams(offset, w.ruPoints.size(0), w.ruPilots.size(0), w.ruPoints.size(1), w.ruPoints.size(2), x, p);
    // Streams are the last dimension and stored page after page, so a user's block is contiguous
    // and starts offset whole pages in. With 234 points in 10 symbols, offset 2 starts at element
    // 4680.
    const long long dataPage = static_cast<long long>(x.size(0)) * x.size(1);
    const long long pilotPage = static_cast<long long>(p.size(0)) * p.size(1);
    std::copy(x.begin(), x.end(), w.ruPoints.data() + offset * dataPage);
    std::copy(p.begin(), p.end(), w.ruPilots.data() + offset * pilotPage);
}

// Saves the copy when one user fills the whole RU by exchanging buffers with it. Afterwards
// userPoints and userPilots hold the RU's former buffers, so their contents must not be read as
// this user's.
void takeOnlyUserStreams(int nsd, int nsp, int nsym, int nsts, HeEhtDataScratch& w)
{
    checkUserStreams(0, nsd, nsp, nsym, nsts, w.userPoints, w.userPilots);
    // An array that does not own its memory must not be swapped into the scratch, and a user with
    // fewer streams than the RU needs the others zeroed; both cases take the copying path.
    if (w.userPoints.size(2) != nsts || !w.userPoints.is_owner() || !w.userPilots.is_owner()) {
        startRuStreams(nsd, nsp, nsym, nsts, w);
        putUserStreams(0, w);
        return;
    }
    std::swap(w.userPoints, w.ruPoints);
    std::swap(w.userPilots, w.ruPilots);
}

namespace {

// Whether the RU grid, once filled, would be copied onto the channel grid
// unchanged: the plan's one RU, mapped directly, of unit scale (x * 1 is x),
// on a grid of the plan's size.
bool fillsChannelGrid(const HeTrainingPlan& plan, const HeTrainingRU& ru, double scale, const HeEhtDataScratch& w)
{
    // The RU is compared by address, so a copy of the plan's RU does not qualify and takes the
    // general path. The size checks also send a grid that was not started for this plan there.
    return plan.rus.size() == 1 && &plan.rus[0] == &ru && scale == 1.0 &&
           spatialMappingKindOf(*ru.mappingType) == SpatialMappingKind::Direct && w.ruPoints.size(2) == plan.chains &&
           w.fftGrid.size(0) == plan.fftLength && w.fftGrid.size(1) == w.ruPoints.size(1) &&
           w.fftGrid.size(2) == plan.chains;
}

// The RU's data and pilot tones filled straight into their rows of the
// channel grid, each stream's shifts' factors on the RU's rows and 1 on every
// other row, whose values come out as zeros.
void fillChannelGrid(const HeTrainingPlan& plan, const HeTrainingRU& ru, const creal_T* shifts, bool normalPoints,
                     HeEhtDataScratch& w)
{
    const int nfft = plan.fftLength;
    const int tones = ru.subcarriers.size(0);
    const int streams = w.ruPoints.size(2);
    const int dc = nfft / 2;
    w.gridShifts.set_size(nfft * streams);
    for (creal_T& v : w.gridShifts) v = creal_T{1.0, 0.0};
    for (int s = 0; s < streams; ++s) {
        for (int j = 0; j < tones; ++j) {
            // Subcarrier numbers count from the channel centre, which is row nfft / 2. With nfft
            // 256, subcarrier -122 of stream 1 goes to 256 - 122 + 128 = 262, row 6 of the second
            // page.
            w.gridShifts[s * nfft + static_cast<int>(ru.subcarriers[j]) + dc] = shifts[s * tones + j];
        }
    }
    // Translates rows counted within the RU to rows of the channel grid by way of the subcarrier
    // number found there.
    const auto gridRows = [&](const coder::array<int, 1>& ruRows, coder::array<int, 1>& out) {
        out.set_size(ruRows.size(0));
        for (int i = 0; i < ruRows.size(0); ++i) out[i] = static_cast<int>(ru.subcarriers[ruRows[i]]) + dc;
    };
    gridRows(w.dataRows, w.gridDataRows);
    gridRows(w.pilotRows, w.gridPilotRows);
    fillDataGrid(w.ruPoints, w.ruPilots.data(), w.gridDataRows, w.gridPilotRows, w.unitRotation, nfft, w.fftGrid,
                 w.gridShifts.data(), normalPoints);
}

}  // namespace

// Checks the RU against the tone rows and the plan, then takes one of two routes: straight into
// the channel grid, or through ruGrid and the spatial mapping. Both multiply the cyclic shifts in
// while filling, so they must not be applied again afterwards.
void placeRuStreams(const HeTrainingPlan& plan, const HeTrainingRU& ru, double scale, HeEhtDataScratch& w,
                    bool normalPoints)
{
    const int tones = ru.subcarriers.size(0);
    // Data and pilot rows together must account for every tone, otherwise some tones of the RU
    // grid would have no source.
    if (w.dataRows.size(0) != w.ruPoints.size(0) || w.pilotRows.size(0) != w.ruPilots.size(0) ||
        w.dataRows.size(0) + w.pilotRows.size(0) != tones) {
        throw std::invalid_argument("RU of " + std::to_string(tones) + " tones with " +
                                    std::to_string(w.dataRows.size(0)) + " data and " +
                                    std::to_string(w.pilotRows.size(0)) + " pilot tones for " +
                                    std::to_string(w.ruPoints.size(0)) + " points and " +
                                    std::to_string(w.ruPilots.size(0)) + " pilots");
    }
    if (spatialMappingKindOf(*ru.mappingType) == SpatialMappingKind::Direct && ru.streams != plan.chains) {
        throw std::invalid_argument("Direct spatial mapping of " + std::to_string(ru.streams) +
                                    " space-time streams onto " + std::to_string(plan.chains) +
                                    " transmit antennas");
    }
    const int nfft = plan.fftLength;
    // The rotation is all ones and only ever grows, so it is built long enough for either route:
    // the RU's tones or the full FFT length.
    const int rows = std::max(tones, nfft);
    if (w.unitRotation.size(0) < rows) {
        w.unitRotation.set_size(rows);
        for (creal_T& v : w.unitRotation) v = creal_T{1.0, 0.0};
    }
    // The streams' cyclic shifts multiplied in as the grid is filled.
    const creal_T* shifts = heTrainingRUShiftFactors(plan, ru, w.ruPoints.size(2), w.placement);
    if (fillsChannelGrid(plan, ru, scale, w)) {
        fillChannelGrid(plan, ru, shifts, normalPoints, w);
        return;
    }
    fillDataGrid(w.ruPoints, w.ruPilots.data(), w.dataRows, w.pilotRows, w.unitRotation, tones, w.ruGrid, shifts,
                 normalPoints);
    placeShiftedHeTrainingRU(plan, ru, w.ruGrid, scale, w.placement, w.fftGrid);
}

// Divides x by the root of the summed boost squared times tone count. A single boost or a single
// tone count is paired with every entry of the other list: boosts {1, 2} with tones {26} sum to 26
// + 104 = 130, giving x / sqrt(130).
double binary_expand_op_50(double x, const coder::array<double, 2>& a, const coder::array<double, 2>& b)
{
    const int na = a.numel();
    const int nb = b.numel();
    if (na != nb && na != 1 && nb != 1) {
        throw std::invalid_argument(std::to_string(na) + " power boost factors for " + std::to_string(nb) +
                                    " RU tone counts");
    }
    const int terms = nb == 1 ? na : nb;
    double sum = 0.0;
    for (int i = 0; i < terms; ++i) {
        const double boost = a[na == 1 ? 0 : i];
        sum += boost * boost * b[nb == 1 ? 0 : i];
    }
    // Written as a negation so that NaN is refused too. An empty list leaves the sum at zero and
    // also ends here.
    if (!(sum > 0.0) || !std::isfinite(sum)) {
        throw std::invalid_argument("data field normalisation over " + std::to_string(terms) +
                                    " RUs has the power sum " + describeValue(sum) + ": nothing to normalise by");
    }
    return x / std::sqrt(sum);
}

double heEhtCyclicPrefix(double bandwidthMHz, double guardInterval)
{
    // MHz times microseconds gives samples at a rate equal to the bandwidth: 20 MHz with 1.6 gives
    // 32. Any value other than 0.8 or 1.6 counts as 3.2.
    const double gi = guardInterval == 0.8 ? 0.8 : guardInterval == 1.6 ? 1.6 : 3.2;
    return bandwidthMHz * gi;
}

// Clears the whole grid, so RUs may then be placed in any number without knowing which rows stay
// unused.
void startChannelGrid(int nfft, int nsym, int chains, HeEhtDataScratch& w)
{
    w.fftGrid.set_size(nfft, nsym, chains);
    for (creal_T& v : w.fftGrid) v = creal_T{0.0, 0.0};
}

// Marks each row that some RU covers and lists the rest in ascending order. Counting the marks
// instead of the tones keeps the size right even if two RUs name the same subcarrier.
void idleGridRows(const HeTrainingPlan& plan, coder::array<int, 1>& rows)
{
    const int nfft = plan.fftLength;
    std::vector<bool> placed(static_cast<std::size_t>(nfft > 0 ? nfft : 0), false);
    for (const HeTrainingRU& ru : plan.rus) {
        for (int j = 0; j < ru.subcarriers.numel(); ++j) {
            const double k = ru.subcarriers[j] + nfft / 2;
            // Checked before the value becomes an index; the negated form refuses NaN as well. In
            // a 256-row grid, -128 maps to row 0 and 128 is refused.
            if (!(k >= 0.0 && k < nfft)) {
                throw std::invalid_argument("RU subcarrier " + describeValue(ru.subcarriers[j]) +
                                            " outside the grid of " + std::to_string(nfft) + " rows");
            }
            placed[static_cast<std::size_t>(k)] = true;
        }
    }
    int idle = 0;
    for (bool p : placed) idle += p ? 0 : 1;
    rows.set_size(idle);
    for (int r = 0, i = 0; r < nfft; ++r) {
        if (!placed[static_cast<std::size_t>(r)]) rows[i++] = r;
    }
}

// Zeroes only the listed rows, which is cheaper than clearing the grid, but the other rows may
// hold old values until an RU is placed on them. The list must therefore come from the same plan
// that is placed next.
void startChannelGridOutside(int nfft, int nsym, int chains, const coder::array<int, 1>& idleRows,
                             HeEhtDataScratch& w)
{
    w.fftGrid.set_size(nfft, nsym, chains);
    const long long columns = static_cast<long long>(nsym) * chains;
    for (long long c = 0; c < columns; ++c) {
        creal_T* column = w.fftGrid.data() + c * nfft;
        for (int r : idleRows) column[r] = creal_T{0.0, 0.0};
    }
}

void modulateChannelGrid(HeEhtDataContext& ctx, double cp, double factor, coder::array<creal_T, 2>& y)
{
    // With a target in the context the samples go there and y is left untouched, so the caller
    // must not read the result from y.
    if (ctx.into) {
        modulateScaled(ctx.data.plans, ctx.scratch.fftGrid, cp, factor, *ctx.into);
        return;
    }
    modulateScaled(ctx.data.plans, ctx.scratch.fftGrid, cp, factor, y);
}

}  // namespace ZD::wlan::internal
