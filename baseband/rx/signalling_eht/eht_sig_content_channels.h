// What every EHT-SIG recovery shares: where the content channels lie in the
// equalised EHT-SIG data tones (80 MHz subblocks, one or two content channels
// of 52 tones each), the decoder parameters of the EHT-SIG MCS, the size and
// encoding blocks of the common field, and a reader that decodes every
// content channel at most once.
#pragma once

#include <vector>

#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/signalling_eht/eht_sig_work.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

struct EhtSigLayout {
    double bandwidthMHz = 0.0;
    wlan::type::EHTPPDUType type = wlan::type::EHTPPDUType::Undetermined;
    int subblocks = 1;
    int subblockRows = 0;  // tone rows per subblock
    int channels = 1;
    double bitsPerSubcarrier = 1.0;
    double codedBitsPerSymbol = 52.0;
    double dataSubcarriers = 52.0;
    double dataBitsPerSymbol = 26.0;
    int commonBits = 0;                                 // N: bits of the common field per content channel
    int n1 = 0;                                         // allocation subfields of the first common block
    int n2 = 0;                                         // ... of the second
    int commonBlocks = 1;                               // with a check of their own (OFDMA at 160 and 320 MHz: 2)
    int commonOut = 0;                                  // common bits reported per content channel
    int firstBlockBits() const { return 9 * n1 + 17; }  // OFDMA: L1
};

// The layout of `cfg` for `toneRows` equalised data tones.
EhtSigLayout ehtSIGLayout(const wlanEHTRecoveryConfig& cfg, int toneRows);

// Decodes content channel c of subblock s (0-based) on first request, into
// the channel list the engine keeps (one reader at a time).
class EhtSigChannelReader {
public:
    EhtSigChannelReader(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols, float noiseVar,
                        const EhtSigLayout& layout, double mcs);
    const coder::array<signed char, 1>& bits(int subblock, int channel);

private:
    ZuvevuriruZedudored* instance_;
    const coder::array<creal32_T, 3>& symbols_;
    float noiseVar_;
    EhtSigLayout layout_;
    double mcs_;
    std::vector<EhtSigDecodedChannel>& decoded_;
    coder::array<creal32_T, 2>& tones_;
    SIGContentChannelWork& decodeWork_;
};

}  // namespace ZD::wlan::internal
