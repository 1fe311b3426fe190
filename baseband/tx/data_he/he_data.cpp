#include "baseband/tx/data_he/he_data.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string>

#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/coding_parameters_he.h"
#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/parameters/sigb_coding_he.h"
#include "baseband/config/ru/ru_tone_counts_he.h"
#include "baseband/config/tones/subcarrier_indices_he.h"
#include "baseband/tx/data/data_field_common.h"
#include "baseband/tx/data/post_fec_padding.h"
#include "baseband/tx/data_he/he_sts_per_user.h"
#include "baseband/tx/data_he_eht/post_fec_padding_kept_he_eht.h"
#include "baseband/tx/data_he_eht/ru_data_placement.h"
#include "baseband/tx/data_he_eht/user_coding_he_eht.h"
#include "baseband/tx/fields_he/configuration_match_he.h"
#include "baseband/tx/fields_he/he_field_checks.h"

namespace ZD::wlan::internal {

namespace {

// A 7-bit scrambler initial value 1 .. 127 (truncated); 0 would leave the
// register stuck at zero.
int scramblerValue(double v)
{
    const double t = std::trunc(v);
    if (!(t >= 1.0 && t <= 127.0)) {
        throw std::invalid_argument("HE scrambler initial value " + describeValue(v) + " is not in 1..127");
    }
    return static_cast<int>(t);
}

// Column c of the [7 x K] initialisation: the bits of `value`, bit 6 first.
void putScramblerColumn(int value, int c, coder::array<unsigned char, 2>& columns)
{
    for (int r = 0; r < 7; ++r) columns.at(r, c) = static_cast<unsigned char>((value >> (6 - r)) & 1);
}

// HE SU: one value, or seven values that are the state bits themselves.
void singleUserScramblerColumns(const coder::array<double, 2>& init, coder::array<unsigned char, 2>& columns)
{
    const int k = init.numel();
    if (k == 1) {
        columns.set_size(7, 1);
        putScramblerColumn(scramblerValue(init[0]), 0, columns);
        return;
    }
    if (k != 7) {
        throw std::invalid_argument(std::to_string(k) +
                                    " HE scrambler initial values: one 7-bit value or seven state bits are due");
    }
    columns.set_size(7, 7);
    bool any = false;
    for (int c = 0; c < 7; ++c) {
        const double bit = init[c];
        if (bit != 0.0 && bit != 1.0) {
            throw std::invalid_argument("HE scrambler state bit " + describeValue(bit) + " is neither 0 nor 1");
        }
        any = any || bit == 1.0;
        putScramblerColumn(static_cast<int>(bit), c, columns);
    }
    if (!any) throw std::invalid_argument("HE scrambler state bits are all 0: the register would stay at zero");
}

// HE MU: the column of user number m (one value for every user, or one per user).
void multiUserScramblerColumn(const coder::array<double, 2>& init, int m, coder::array<unsigned char, 2>& column)
{
    const int k = init.numel();
    if (k != 1 && k < m) {
        throw std::invalid_argument(std::to_string(k) + " HE scrambler initial values leave user " +
                                    std::to_string(m) + " without one");
    }
    column.set_size(7, 1);
    putScramblerColumn(scramblerValue(init[k == 1 ? 0 : m - 1]), 0, column);
}

// The pad bits of user number m: the "User-defined" list repeated, or the
// padding generator with the source text and seed.
void padBitsOf(HeEhtDataContext& ctx, int m, const coder::array<char, 2>& source, double seed,
               const coder::array<signed char, 2>& list, const HeCodingParameters& user,
               coder::array<signed char, 2>& padBits)
{
    if (config::equals(source, "User-defined")) {
        userDefinedPostFECPadding(std::span<const signed char>(list.data(), static_cast<std::size_t>(list.numel())),
                                  user.NumPostFECPadBits, user.STBCFactor, padBits);
        return;
    }
    keptRandomPostFECPadding(ctx.scratch.seededPadding, m - 1, ctx.padding, ctx.globalStream, user.NumPostFECPadBits,
                             user.STBCFactor, source, seed, padBits);
}

// Everything about a user that can be refused before generation: its coding
// text, its PSDU and a user-defined padding list with nothing to repeat
// (refused whether or not this PSDU needs pad bits).
void checkUser(const coder::array<cell_wrap_10, 2>& psdus, int m, const HeCodingParameters& user,
               const coder::array<char, 2>& source, const coder::array<signed char, 2>& list)
{
    userCoding(user);
    if (psdus.numel() < m) {
        throw std::invalid_argument(std::to_string(psdus.numel()) + " PSDUs leave HE user " + std::to_string(m) +
                                    " without one");
    }
    const int bits = psdus[m - 1].f1.size(0);
    const double expected = 8.0 * user.PSDULength;
    if (bits != expected) {
        throw std::invalid_argument("HE user " + std::to_string(m) + " PSDU of " + std::to_string(bits) +
                                    " bits where " + describeValue(expected) + " are due");
    }
    if (config::equals(source, "User-defined") && list.numel() == 0) {
        throw std::invalid_argument("HE user " + std::to_string(m) +
                                    ": user-defined post-FEC padding list is empty, no bits to repeat");
    }
}

// The 0-based rows of the RU's data and pilot tones in its tone order.
void ruToneRows(const HeTrainingPlan& plan, const HeTrainingRU& ru, HeEhtDataScratch& w)
{
    hePilotSubcarrierIndices(plan.bandwidthMHz, ru.ruSize, w.pilotSubcarriers);
    const int tones = ru.subcarriers.size(0);
    const double* pilotsBegin = w.pilotSubcarriers.data();
    const double* pilotsEnd = pilotsBegin + w.pilotSubcarriers.size(0);
    // The pilot rows in rising order, then the others: tones and pilots both
    // rising (as the RUs lay them out) are walked side by side, any other
    // order searched tone by tone.
    w.pilotRows.set_size(tones);
    int pilots = 0;
    const double* subcarriers = ru.subcarriers.data();
    const auto strictlyRising = [](const double* begin, const double* end) {
        for (const double* v = begin; v + 1 < end; ++v) {
            if (!(v[0] < v[1])) return false;  // also where a value is not a number
        }
        return begin == end || begin[0] == begin[0];
    };
    const bool rising = strictlyRising(subcarriers, subcarriers + tones) && strictlyRising(pilotsBegin, pilotsEnd);
    if (rising) {
        const double* pilot = pilotsBegin;
        for (int j = 0; j < tones && pilot != pilotsEnd; ++j) {
            while (pilot != pilotsEnd && *pilot < subcarriers[j]) ++pilot;
            if (pilot != pilotsEnd && *pilot == subcarriers[j]) w.pilotRows[pilots++] = j;
        }
    } else {
        for (int j = 0; j < tones; ++j) {
            if (std::find(pilotsBegin, pilotsEnd, subcarriers[j]) != pilotsEnd) w.pilotRows[pilots++] = j;
        }
    }
    w.pilotRows.set_size(pilots);  // shrinking keeps the rows found
    w.dataRows.set_size(tones - pilots);
    for (int j = 0, d = 0, p = 0; j < tones; ++j) {
        if (p < pilots && w.pilotRows[p] == j) {
            ++p;
        } else {
            w.dataRows[d++] = j;
        }
    }
}

// The RU of an HE SU data field, its data and pilot rows in w, from the plan
// kept for the configuration's training values when they are unchanged.
const HeTrainingPlan& heSUDataPlan(const wlanHESUConfig& cfg, HeEhtDataScratch& w)
{
    HeSUDataPlan& kept = w.heSUPlan;
    if (kept.built && sameHeSUTraining(kept.builtFor, cfg)) {
        w.dataRows = kept.dataRows;
        w.pilotRows = kept.pilotRows;
    } else {
        kept.built = false;
        heTrainingPlan(cfg, 1.0, kept.plan);
        ruToneRows(kept.plan, kept.plan.rus[0], w);
        idleGridRows(kept.plan, kept.idleRows);
        kept.dataRows = w.dataRows;
        kept.pilotRows = w.pilotRows;
        kept.builtFor = cfg;
        kept.built = true;
    }
    // The mapping text is read where the configuration holds it.
    kept.plan.rus[0].mappingType = &cfg.SpatialMapping;
    return kept.plan;
}

void startSymbolIndices(int nsym, HeEhtDataScratch& w)
{
    w.symbolIndices.set_size(1, nsym);
    for (int n = 0; n < nsym; ++n) w.symbolIndices[n] = n;
}

// The user's chain output and pilots in w.userPoints and w.userPilots.
void codeUser(HeEhtDataContext& ctx, const coder::array<signed char, 1>& psdu, const HeTrainingRU& ru,
              const HeCodingParameters& user, double userStreams, double pilotOffset)
{
    HeEhtDataScratch& w = ctx.scratch;
    heSTSPerUser(ctx.data, psdu, w.scramblerColumns, w.padBits, ru.ruSize, user, w.toneMap, w.userPoints);
    if (w.userPoints.size(2) != userStreams) {
        throw std::invalid_argument("HE user of " + describeValue(userStreams) + " space-time streams codes into " +
                                    std::to_string(w.userPoints.size(2)));
    }
    hePilots(ru.ruSize, userStreams, w.symbolIndices, pilotOffset, w.userPilots, w.pilotPatterns);
}

double ruTones(double ruSize)
{
    double pilots, tones;
    heRUToneAllocationConstants(ruSize, pilots, tones);
    return tones;
}

// The data field's symbol count; describe() names the field in the refusal
// of a count below one (and is called only then).
template <class Describe>
int dataSymbols(double nsym, Describe describe)
{
    if (!(nsym >= 1.0)) throw std::invalid_argument(describe() + " has no data symbols");
    return static_cast<int>(nsym);
}

}  // namespace

void heData(HeEhtDataContext& ctx, const coder::array<cell_wrap_10, 2>& psdus, const wlanHESUConfig& cfg,
            const coder::array<double, 2>& scramblerInit, coder::array<creal_T, 2>& y)
{
    HeEhtDataScratch& w = ctx.scratch;
    checkedStreamCount(cfg.NumSpaceTimeStreams, "HE SU data field");
    w.heUsers.set_size(1);
    HeCodingParameters& user = w.heUsers[0];
    double nsymInit, mSTBC, a, aInit;
    bool extra;
    const double nsymValue = heCodingParameters(&cfg, user, nsymInit, mSTBC, a, aInit, extra);
    const int nsym =
        dataSymbols(nsymValue, [&] { return "HE SU data field of APEPLength " + describeValue(cfg.APEPLength); });
    checkUser(psdus, 1, user, cfg.PostFECPaddingSource, cfg.PostFECPaddingBits);
    singleUserScramblerColumns(scramblerInit, w.scramblerColumns);
    const HeTrainingPlan& plan = heSUDataPlan(cfg, w);
    const HeTrainingRU& ru = plan.rus[0];

    padBitsOf(ctx, 1, cfg.PostFECPaddingSource, cfg.PostFECPaddingSeed, cfg.PostFECPaddingBits, user, w.padBits);
    startSymbolIndices(nsym, w);
    codeUser(ctx, psdus[0].f1, ru, user, ru.streams, cfg.isExtendedRangeFormat() ? 6.0 : 4.0);
    takeOnlyUserStreams(w.dataRows.size(0), w.pilotRows.size(0), nsym, ru.streams, w);

    startChannelGridOutside(plan.fftLength, nsym, plan.chains, w.heSUPlan.idleRows, w);
    // The points of constellations of two or more bits (without dual carrier
    // modulation) are normal numbers.
    placeRuStreams(plan, ru, 1.0 / std::sqrt(static_cast<double>(ru.streams)), w,
                   user.BitsPerSubcarrier >= 2.0 && !user.DCM);
    double unitBoost = 1.0;
    double toneCount = ruTones(ru.ruSize);
    coder::array<double, 2> one, tones;  // views of the two values
    one.set(&unitBoost, 1, 1);
    tones.set(&toneCount, 1, 1);
    modulateChannelGrid(ctx, heEhtCyclicPrefix(plan.bandwidthMHz, cfg.GuardInterval),
                        binary_expand_op_50(plan.fftLength, one, tones), y);
}

void heData(HeEhtDataContext& ctx, const coder::array<cell_wrap_10, 2>& psdus, const wlanHEMUConfig& cfg,
            const coder::array<double, 2>& scramblerInit, coder::array<creal_T, 2>& y)
{
    HeEhtDataScratch& w = ctx.scratch;
    for (int u = 0; u < cfg.User.numel(); ++u) {
        checkedStreamCount(cfg.User[u].NumSpaceTimeStreams, "HE MU data field user " + std::to_string(u + 1));
    }
    double nsymInit, mSTBC, a, aInit;
    bool extra;
    const int nsym =
        dataSymbols(c_heCodingParameters(&cfg, w.heUsers, nsymInit, mSTBC, a, aInit, extra),
                    [] { return std::string("HE MU data field without a user that carries data"); });
    coder::array<double, 2> usersPerCC, cc1, cc2;
    bool centre26[2];
    double nbpscs, ncbps, nsd, ndbps, nss, sigbSymbols, channels;
    bool sigbDCM, sigbCompression;
    heSIGBCodingInfo(&cfg, usersPerCC, cc1, cc2, centre26, nbpscs, ncbps, nsd, ndbps, nss, sigbDCM,
                     sigbCompression, channels, sigbSymbols);
    const double pilotOffset = 4.0 + sigbSymbols;

    coder::array<double, 2> indices, sizes, usersPerRU, streams, boosts, numbers;
    double numRUs = 0.0;
    cfg.ruInfo(indices, sizes, usersPerRU, streams, boosts, numbers, numRUs);
    heTrainingPlan(cfg, w.hePlan);
    const HeTrainingPlan& plan = w.hePlan;
    const int count = static_cast<int>(plan.rus.size());

    // Every refusal before any generation.
    const auto forEachUser = [&](int r, auto&& visit) {
        const wlanHEMURU& ru = cfg.RU[static_cast<int>(numbers[r]) - 1];
        for (int i = 0; i < ru.UserNumbers.numel(); ++i) {
            const int m = static_cast<int>(ru.UserNumbers[i]);
            if (m < 1 || m > cfg.User.numel() || m > w.heUsers.numel()) {
                throw std::invalid_argument("HE MU RU " + describeValue(numbers[r]) + " names user " +
                                            describeValue(ru.UserNumbers[i]) + " of " +
                                            std::to_string(cfg.User.numel()));
            }
            visit(m, cfg.User[m - 1]);
        }
    };
    for (int r = 0; r < count; ++r) {
        forEachUser(r, [&](int m, const wlanHEMUUser& u) {
            if (u.effectiveAPEPLength() == 0.0) return;
            checkUser(psdus, m, w.heUsers[m - 1], u.PostFECPaddingSource, u.PostFECPaddingBits);
            multiUserScramblerColumn(scramblerInit, m, w.scramblerColumns);
        });
    }

    startSymbolIndices(nsym, w);
    startChannelGrid(plan.fftLength, nsym, plan.chains, w);
    coder::array<double, 2> tones;
    tones.set_size(1, count);
    for (int r = 0; r < count; ++r) {
        const HeTrainingRU& ru = plan.rus[static_cast<std::size_t>(r)];
        tones[r] = ruTones(ru.ruSize);
        ruToneRows(plan, ru, w);
        startRuStreams(w.dataRows.size(0), w.pilotRows.size(0), nsym, ru.streams, w);
        int offset = 0;
        forEachUser(r, [&](int m, const wlanHEMUUser& u) {
            // A user without data keeps its streams, empty.
            if (u.effectiveAPEPLength() != 0.0) {
                const HeCodingParameters& user = w.heUsers[m - 1];
                multiUserScramblerColumn(scramblerInit, m, w.scramblerColumns);
                padBitsOf(ctx, m, u.PostFECPaddingSource, u.PostFECPaddingSeed, u.PostFECPaddingBits, user, w.padBits);
                codeUser(ctx, psdus[m - 1].f1, ru, user, u.NumSpaceTimeStreams, pilotOffset);
                putUserStreams(offset, w);
            }
            offset += static_cast<int>(u.NumSpaceTimeStreams);
        });
        placeRuStreams(plan, ru, boosts[r] / std::sqrt(static_cast<double>(ru.streams)), w);
    }
    modulateChannelGrid(ctx, heEhtCyclicPrefix(plan.bandwidthMHz, cfg.GuardInterval),
                        binary_expand_op_50(plan.fftLength, boosts, tones), y);
}

void heData(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 2>& psdus, const wlanHESUConfig& cfg,
            const coder::array<double, 2>& scramblerInit, coder::array<creal_T, 2>& y, const ChainRows* into)
{
    HeEhtDataContext ctx = heDataContext(inst, into);
    heData(ctx, psdus, cfg, scramblerInit, y);
}

void heData(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 2>& psdus, const wlanHEMUConfig& cfg,
            const coder::array<double, 2>& scramblerInit, coder::array<creal_T, 2>& y, const ChainRows* into)
{
    HeEhtDataContext ctx = heDataContext(inst, into);
    heData(ctx, psdus, cfg, scramblerInit, y);
}

}  // namespace ZD::wlan::internal
