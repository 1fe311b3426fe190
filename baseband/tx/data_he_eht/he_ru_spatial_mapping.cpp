/*
 * Chooses between copying the configured matrix, returning the scalar 1 and cutting out the RU's
 * rows. The cut matches the RU's subcarriers against the ordered list of occupied 20 MHz
 * subcarriers, whose positions are taken as the matrix's row numbers.
 */
#include "baseband/tx/data_he_eht/he_ru_spatial_mapping.h"

#include <stdexcept>
#include <string>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/config/tones/subcarrier_indices_he.h"
#include "baseband/numeric/set_operations.h"

namespace ZD::wlan::internal {

namespace {

// Below this many rows a matrix is one matrix for every subcarrier (the
// smallest RU has 26 tones).
constexpr int kFewestPerSubcarrierRows = 26;
constexpr int kOccupied20MHz = 242;

// The occupied HE subcarriers of a 20 MHz channel, ascending.
coder::array<double, 1> occupiedSubcarriers20MHz()
{
    coder::array<double, 1> k;
    k.set_size(kOccupied20MHz);
    int i = 0;
    // The 245 numbers from -122 to 122 less the three around the centre fill exactly the 242
    // entries; subcarrier -122 lands at position 0 and 2 at position 121.
    for (int n = -122; n <= 122; ++n) {
        if (n >= -1 && n <= 1) continue;
        k[i++] = n;
    }
    return k;
}

}  // namespace

void heExtractRUFromSpatialMappingMatrix(const wlanHESUConfig& cfg, coder::array<creal_T, 3>& Q)
{
    const coder::array<creal_T, 3>& m = cfg.SpatialMappingMatrix;
    if (!cfg.isExtendedRangeFormat()) {
        Q = m;
        return;
    }
    if (!ZD::config::equals(cfg.SpatialMapping, "Custom")) {
        Q.set_size(1, 1, 1);
        Q[0] = {1.0, 0.0};
        return;
    }
    double numRUs, ruIndex, ruSize, users, streams, boost, number;
    cfg.ruInfo(numRUs, ruIndex, ruSize, users, streams, boost, number);
    const int rows = m.size(0);
    // With no more rows than the RU has tones there is nothing to cut: the matrix is either common
    // to all subcarriers or already limited to the RU.
    if (rows < kFewestPerSubcarrierRows || rows <= ruSize) {
        Q = m;
        return;
    }
    coder::array<double, 1> ru;
    heRUSubcarrierIndices(cbwStr2Num(cfg.ChannelBandwidth), ruSize, ruIndex, ru);
    const coder::array<double, 1> occupied = occupiedSubcarriers20MHz();
    coder::array<bool, 1> inRU;
    isMember(occupied, ru, inRU);
    int selected = 0;
    int last = 0;
    for (int p = 0; p < kOccupied20MHz; ++p) {
        if (inRU[p]) {
            ++selected;
            // Kept as a 1-based row number, so it is also the fewest rows the matrix must have for
            // the copy below to stay inside it.
            last = p + 1;
        }
    }
    if (last > rows) {
        throw std::invalid_argument("HE RU spatial mapping: per-subcarrier matrix of " + std::to_string(rows) +
                                    " rows has no row " + std::to_string(last) + " for the RU of " +
                                    std::to_string(static_cast<int>(ruSize)) + " tones");
    }
    const int d2 = m.size(1);
    const int d3 = m.size(2);
    Q.set_size(selected, d2, d3);
    // The second and third dimensions are walked as one run of columns, and t advances only on the
    // RU's rows, which packs them in ascending subcarrier order.
    for (int c = 0; c < d2 * d3; ++c) {
        int t = 0;
        for (int p = 0; p < kOccupied20MHz; ++p) {
            if (inRU[p]) Q[t++ + c * selected] = m[p + c * rows];
        }
    }
}

}  // namespace ZD::wlan::internal
