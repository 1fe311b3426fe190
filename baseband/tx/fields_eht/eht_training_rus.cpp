/*
 * Turns a configuration into the list of RUs that the training fields place, in the order in which
 * the configuration reports the RUs with users. The three per-RU lists of the result share one
 * index: entry r of the placed RUs, of the data positions and of the pilot positions belong
 * together. The result borrows from its inputs, since mapping texts point to a static table and
 * mapping matrices point into the configuration.
 */
#include "baseband/tx/fields_eht/eht_training_rus.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/tones/subcarrier_indices_eht.h"
#include "baseband/tx/fields_eht/eht_field_checks.h"

namespace ZD::wlan::internal {

namespace {

// The mapping texts of the RU's mapping byte 0 .. 3 (any other byte: "Custom").
const coder::array<char, 2>& mappingText(std::uint8_t mapping)
{
    // Static because the plan stores pointers to these texts, which must stay valid after the
    // call; the table is filled once, on first use.
    static const std::array<coder::array<char, 2>, 4> texts = [] {
        std::array<coder::array<char, 2>, 4> t;
        const char* words[4] = {"Direct", "Hadamard", "Fourier", "Custom"};
        for (std::size_t i = 0; i < 4; ++i) {
            const std::string w(words[i]);
            t[i].set_size(1, static_cast<int>(w.size()));
            for (std::size_t c = 0; c < w.size(); ++c) t[i][static_cast<int>(c)] = w[c];
        }
        return t;
    }();
    return texts[std::min<std::size_t>(mapping, 3)];
}

}  // namespace

void ehtTrainingPlan(const EHTMUConfig& cfg, EhtTrainingPlan& out)
{
    coder::array<cell_wrap_7, 2> ruIndices;
    coder::array<cell_wrap_7, 2> ruSizes;
    coder::array<double, 2> usersPerRU;
    coder::array<double, 2> streamsPerRU;
    coder::array<double, 2> boosts;
    coder::array<double, 2> ruNumbers;
    double numRUs = 0.0;
    cfg.ruInfo(ruIndices, ruSizes, usersPerRU, streamsPerRU, boosts, ruNumbers, numRUs);
    const int count = static_cast<int>(numRUs);
    if (count < 1) throw std::invalid_argument("EHT training fields: no RU carries a user");

    HeTrainingPlan& plan = out.plan;
    plan.bandwidthMHz = cbwStr2Num(cfg.ChannelBandwidth);
    plan.fftLength = static_cast<int>(256.0 * plan.bandwidthMHz / 20.0);
    plan.chains = ehtPreEHTChains(cfg.NumTransmitAntennas);
    // The lists are replaced and maxStreams is reset, so a plan object can be reused without
    // keeping RUs of an earlier configuration.
    plan.rus.assign(static_cast<std::size_t>(count), HeTrainingRU{});
    out.dataPositions.assign(static_cast<std::size_t>(count), {});
    out.pilotPositions.assign(static_cast<std::size_t>(count), {});
    out.maxStreams = 0;
    for (int r = 0; r < count; ++r) {
        // r counts only the RUs that carry a user, while ruNumbers holds their 1-based numbers in
        // cfg.RU. If RU 2 is empty in a list of three, r = 1 leads to cfg.RU[2].
        const b_wlanEHTRU& source = cfg.RU[static_cast<int>(ruNumbers[r]) - 1];
        HeTrainingRU& ru = plan.rus[static_cast<std::size_t>(r)];
        ehtOccupiedSubcarrierIndices(nullptr, plan.bandwidthMHz, source.Size, source.Index,
                                     out.dataPositions[static_cast<std::size_t>(r)],
                                     out.pilotPositions[static_cast<std::size_t>(r)], ru.subcarriers);
        if (ru.subcarriers.numel() == 0) {
            throw std::invalid_argument("EHT training fields: RU " + std::to_string(ruNumbers[r]) +
                                        " has no subcarriers");
        }
        ru.streams = ehtCheckedStreams(streamsPerRU[r], "EHT training fields");
        // Mapping byte 0 is Direct, which sends stream i to chain i and so works only with equal
        // counts.
        if (source.SpatialMapping == 0 && ru.streams != plan.chains) {
            throw std::invalid_argument("EHT training fields: Direct mapping of " + std::to_string(ru.streams) +
                                        " streams onto " + std::to_string(plan.chains) + " transmit antennas");
        }
        ru.ruSize = source.totalSize();
        ru.powerFactor = boosts[r];
        ru.mappingType = &mappingText(source.SpatialMapping);
        // This is a pointer into cfg, not a copy, so cfg must outlive the plan and keep its RU
        // list unchanged while the plan is in use.
        ru.mappingMatrix = &source.SpatialMappingMatrix;
        ru.matrixRows.set_size(ru.subcarriers.numel());
        // Matrix rows are numbered 1, 2, 3 and so on within the RU, independent of where its
        // subcarriers lie in the channel.
        for (int j = 0; j < ru.subcarriers.numel(); ++j) ru.matrixRows[j] = j + 1.0;
        out.maxStreams = std::max(out.maxStreams, ru.streams);
    }
}

}  // namespace ZD::wlan::internal
