#include "baseband/tx/data_eht/eht_data.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string>

#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/coding_parameters_eht.h"
#include "baseband/config/parameters/eht_config_work.h"
#include "baseband/config/parameters/pilots_eht.h"
#include "baseband/config/parameters/sig_coding_eht.h"
#include "baseband/config/ru/ru_tone_counts_he.h"
#include "baseband/tx/data/data_field_common.h"
#include "baseband/tx/data/post_fec_padding.h"
#include "baseband/tx/data_eht/eht_sts_per_user.h"
#include "baseband/tx/data_eht/scramble_eht.h"
#include "baseband/tx/data_he_eht/post_fec_padding_kept_he_eht.h"
#include "baseband/tx/data_he_eht/ru_data_placement.h"
#include "baseband/tx/data_he_eht/user_coding_he_eht.h"
#include "baseband/tx/fields_eht/configuration_match_eht.h"
#include "baseband/tx/fields_eht/eht_field_checks.h"

namespace ZD::wlan::internal {

namespace {

// Padding sources of an EHT user.
constexpr std::uint8_t kSeededSource = 0;
constexpr std::uint8_t kUserDefinedSource = 2;

double scramblerStateOf(const coder::array<double, 2>& init, int m)
{
    const int k = init.numel();
    if (k != 1 && k < m) {
        throw std::invalid_argument(std::to_string(k) + " EHT scrambler initial states leave user " +
                                    std::to_string(m) + " without one");
    }
    return init[k == 1 ? 0 : m - 1];
}

// Everything about a user with data that can be refused before generation; a
// user-defined padding list without bits is refused whether or not this PSDU
// needs pad bits.
void checkUser(const coder::array<cell_wrap_10, 2>& psdus, const coder::array<double, 2>& scramblerInit, int m,
               const b_wlanEHTUser& u, const EhtCodingParameters& record)
{
    ehtScramblerState(scramblerStateOf(scramblerInit, m));
    if (psdus.numel() < m) {
        throw std::invalid_argument(std::to_string(psdus.numel()) + " PSDUs leave EHT user " + std::to_string(m) +
                                    " without one");
    }
    const int bits = psdus[m - 1].f1.size(0);
    if (bits != 8.0 * record.PSDULength) {
        throw std::invalid_argument("EHT user " + std::to_string(m) + " PSDU of " + std::to_string(bits) +
                                    " bits where " + describeValue(8.0 * record.PSDULength) + " are due");
    }
    if (u.PostFECPaddingSource == kUserDefinedSource && u.PostFECPaddingBits.numel() == 0) {
        throw std::invalid_argument("EHT user " + std::to_string(m) +
                                    ": user-defined post-FEC padding list is empty, no bits to repeat");
    }
}

// The NPAD,post-FEC pad bits of user number m: its list repeated, the
// generator seeded with its seed, or the global stream.
void padBitsOf(HeEhtDataContext& ctx, int m, const b_wlanEHTUser& u, const EhtCodingParameters& record)
{
    HeEhtDataScratch& w = ctx.scratch;
    if (u.PostFECPaddingSource == kUserDefinedSource) {
        userDefinedPostFECPadding(std::span<const signed char>(u.PostFECPaddingBits.data(),
                                                               static_cast<std::size_t>(u.PostFECPaddingBits.numel())),
                                  record.NumPostFECPadBits, 1.0, w.padBits);
    } else {
        static const coder::array<char, 2> seeded = config::makeText("mt19937ar with seed");
        static const coder::array<char, 2> global = config::makeText("Global stream");
        keptRandomPostFECPadding(w.seededPadding, m - 1, ctx.padding, ctx.globalStream, record.NumPostFECPadBits, 1.0,
                                 u.PostFECPaddingSource == kSeededSource ? seeded : global, u.PostFECPaddingSeed,
                                 w.padBits);
    }
    w.padColumn.set_size(w.padBits.numel());
    std::copy(w.padBits.begin(), w.padBits.end(), w.padColumn.begin());
}

// The RUs of the data field, kept with the configuration they were built
// for; each RU's mapping matrix is read where the configuration holds it.
const EhtTrainingPlan& ehtDataPlan(const EHTMUConfig& cfg, const coder::array<double, 2>& ruNumbers,
                                   HeEhtDataScratch& w)
{
    if (w.ehtPlanBuilt && sameEhtConfiguration(w.ehtPlanFor, cfg)) {
        for (std::size_t r = 0; r < w.ehtPlan.plan.rus.size(); ++r) {
            w.ehtPlan.plan.rus[r].mappingMatrix =
                &cfg.RU[static_cast<int>(ruNumbers[static_cast<int>(r)]) - 1].SpatialMappingMatrix;
        }
        return w.ehtPlan;
    }
    w.ehtPlanBuilt = false;
    ehtTrainingPlan(cfg, w.ehtPlan);
    w.ehtPlanFor = cfg;
    w.ehtPlanBuilt = true;
    return w.ehtPlan;
}

void ehtDataField(HeEhtDataContext& ctx, const coder::array<cell_wrap_10, 2>& psdus, const EHTMUConfig& cfg,
                  const coder::array<double, 2>& scramblerInit, coder::array<creal_T, 2>& y)
{
    HeEhtDataScratch& w = ctx.scratch;
    for (int u = 0; u < cfg.User.numel(); ++u) {
        ehtCheckedStreams(cfg.User[u].NumSpaceTimeStreams,
                          [u] { return "EHT data field user " + std::to_string(u + 1); });
    }
    const EHTDataSymbols common = ehtDataSymbols(cfg, &w.ehtUsers);
    if (!(common.numSymbols >= 1.0)) {
        throw std::invalid_argument("EHT data field without a user that carries data has no data symbols");
    }
    const int nsym = static_cast<int>(common.numSymbols);
    EhtConfigWork& work = ehtConfigWork(ctx.engine);
    ehtSIGCodingInfoLocal(cfg, work.sig, work.sigUserLists, work.sigWork);
    const double pilotOffset = work.sig.NumEHTSIGSymbols + 4.0;

    cfg.ruInfo(w.ehtRUs);
    const coder::array<double, 2>& boosts = w.ehtRUs.powerBoosts;
    const coder::array<double, 2>& numbers = w.ehtRUs.ruNumbers;
    const HeTrainingPlan& plan = ehtDataPlan(cfg, numbers, w).plan;
    const int count = static_cast<int>(plan.rus.size());

    // Every refusal before any generation.
    const auto forEachUser = [&](int r, auto&& visit) {
        const b_wlanEHTRU& ru = cfg.RU[static_cast<int>(numbers[r]) - 1];
        for (int i = 0; i < ru.UserNumbers.numel(); ++i) {
            const int m = static_cast<int>(ru.UserNumbers[i]);
            if (m < 1 || m > cfg.User.numel() || m > w.ehtUsers.numel()) {
                throw std::invalid_argument("EHT RU " + describeValue(numbers[r]) + " names user " +
                                            describeValue(ru.UserNumbers[i]) + " of " +
                                            std::to_string(cfg.User.numel()));
            }
            visit(ru, m, cfg.User[m - 1]);
        }
    };
    coder::array<double, 2>& tones = w.ruTones;
    tones.set_size(1, count);
    for (int r = 0; r < count; ++r) {
        double pilots, toneCount;
        heRUToneAllocationConstants(plan.rus[static_cast<std::size_t>(r)].ruSize, pilots, toneCount);
        const int occupied = plan.rus[static_cast<std::size_t>(r)].subcarriers.size(0);
        if (toneCount != occupied) {
            throw std::invalid_argument("EHT RU " + describeValue(numbers[r]) + " of " +
                                        describeValue(plan.rus[static_cast<std::size_t>(r)].ruSize) +
                                        " tones places " + std::to_string(occupied) + " subcarriers");
        }
        tones[r] = toneCount;
        forEachUser(r, [&](const b_wlanEHTRU&, int m, const b_wlanEHTUser& u) {
            if (u.effectiveAPEPLength() != 0.0) checkUser(psdus, scramblerInit, m, u, w.ehtUsers[m - 1]);
        });
    }
    const double factor = binary_expand_op_50(plan.fftLength, boosts, tones);

    w.symbolIndices.set_size(1, nsym);
    for (int n = 0; n < nsym; ++n) w.symbolIndices[n] = n;
    startChannelGrid(plan.fftLength, nsym, plan.chains, w);
    for (int r = 0; r < count; ++r) {
        const HeTrainingRU& ru = plan.rus[static_cast<std::size_t>(r)];
        toneRows(w.ehtPlan.dataPositions[static_cast<std::size_t>(r)], nullptr, w.dataRows);
        toneRows(w.ehtPlan.pilotPositions[static_cast<std::size_t>(r)], nullptr, w.pilotRows);
        startRuStreams(w.dataRows.size(0), w.pilotRows.size(0), nsym, ru.streams, w);
        int offset = 0;
        forEachUser(r, [&](const b_wlanEHTRU& source, int m, const b_wlanEHTUser& u) {
            // A user without data keeps its streams, empty.
            if (u.effectiveAPEPLength() != 0.0) {
                const EhtCodingParameters& record = w.ehtUsers[m - 1];
                padBitsOf(ctx, m, u, record);
                w.ruSizes = source.Size;
                ehtSTSPerUser(ctx, psdus[m - 1].f1, scramblerStateOf(scramblerInit, m), w.padColumn, w.ruSizes,
                              record, w.userPoints);
                if (w.userPoints.size(2) != u.NumSpaceTimeStreams) {
                    throw std::invalid_argument("EHT user " + std::to_string(m) + " of " +
                                                describeValue(u.NumSpaceTimeStreams) +
                                                " space-time streams codes into " +
                                                std::to_string(w.userPoints.size(2)));
                }
                ehtPilots(source.Size, u.NumSpaceTimeStreams, w.symbolIndices, pilotOffset, w.userPilots,
                          w.pilotPatterns);
                putUserStreams(offset, w);
            }
            offset += static_cast<int>(u.NumSpaceTimeStreams);
        });
        placeRuStreams(plan, ru, boosts[r] / std::sqrt(static_cast<double>(ru.streams)), w);
    }
    modulateChannelGrid(ctx, heEhtCyclicPrefix(plan.bandwidthMHz, cfg.GuardInterval), factor, y);
}

}  // namespace

void ehtData(HeEhtDataContext& ctx, const coder::array<cell_wrap_10, 2>& psdus, const c_wlanEHTMUConfig& cfg,
             const coder::array<double, 2>& scramblerInit, coder::array<creal_T, 2>& y)
{
    ehtDataField(ctx, psdus, cfg, scramblerInit, y);
}

void ehtData(HeEhtDataContext& ctx, const coder::array<cell_wrap_10, 2>& psdus, const d_wlanEHTMUConfig& cfg,
             const coder::array<double, 2>& scramblerInit, coder::array<creal_T, 2>& y)
{
    ehtDataField(ctx, psdus, cfg, scramblerInit, y);
}

void ehtData(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 2>& psdus, const c_wlanEHTMUConfig& cfg,
             const coder::array<double, 2>& scramblerInit, coder::array<creal_T, 2>& y, const ChainRows* into)
{
    HeEhtDataContext ctx = ehtDataContext(inst, into);
    ehtDataField(ctx, psdus, cfg, scramblerInit, y);
}

void ehtData(ZuvevuriruZedudored* inst, const coder::array<cell_wrap_10, 2>& psdus, const d_wlanEHTMUConfig& cfg,
             const coder::array<double, 2>& scramblerInit, coder::array<creal_T, 2>& y, const ChainRows* into)
{
    HeEhtDataContext ctx = ehtDataContext(inst, into);
    ehtDataField(ctx, psdus, cfg, scramblerInit, y);
}

}  // namespace ZD::wlan::internal
