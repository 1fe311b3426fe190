/*
 * Keeps a per-engine table of HE tone geometry and answers lookups by bandwidth text from it. The
 * first lookup fills all four rows, whichever bandwidth is asked for, and later ones only compare
 * the text and copy the positions out.
 */
#include "baseband/rx/signalling_he/pre_he_information.h"

#include "baseband/config/formats/config_text.h"
#include "baseband/config/tones/ofdm_info_he.h"
#include "baseband/engine/zuvevuriru_zedudored.h"

namespace {

// The order fixes the row numbers: filling and lookup both use the index into this list.
constexpr const char* kBandwidths[4] = {"CBW20", "CBW40", "CBW80", "CBW160"};

}  // namespace

double getPreHEInformation(PreHEInformationTable& table, ZuvevuriruZedudored* instance,
                           const ZD::coder::array<char, 2>& bandwidth, ZD::coder::array<double, 1>& dataPositions)
{
    if (!table.filled) {
        for (int i = 0; i < 4; ++i) {
            PreHEInformationTable::Row& r = table.rows[static_cast<std::size_t>(i)];
            r.fftLength = ZD::wlanHEOFDMInfo(instance, ZD::config::makeText(kBandwidths[i]), r.active, r.fftIndices,
                                             r.dataPositions, r.pilotPositions, r.sampleRate, r.cpLength,
                                             r.numSubchannels, r.numTones);
        }
        // Set only after all four rows are written, so an exception during filling leaves the
        // table to be filled again on the next call.
        table.filled = true;
    }
    for (int i = 0; i < 4; ++i) {
        if (ZD::config::equals(bandwidth, kBandwidths[i])) {
            const PreHEInformationTable::Row& r = table.rows[static_cast<std::size_t>(i)];
            dataPositions = r.dataPositions;
            return r.numSubchannels;
        }
    }
    dataPositions.set_size(0);
    return 0.0;
}

double getPreHEInformation(ZuvevuriruZedudored* instance, const ZD::coder::array<char, 2>& bandwidth,
                           ZD::coder::array<double, 1>& dataPositions)
{
    return getPreHEInformation(instance->getStackData()->pd->rxSignalling.get<PreHEInformationTable>(), instance,
                               bandwidth, dataPositions);
}
