/*
 * Builds the occupied and pilot subcarrier lists one subchannel at a time, and splits a tone list
 * by membership in another. The two lists of the first function can serve as a and b of the
 * second, which returns positions within a, not subcarrier numbers.
 */
#include "baseband/config/tones/tone_indices_preeht.h"

#include "baseband/numeric/set_operations.h"

#include <cmath>

namespace ZD::wlan::internal {

void preEHTToneIndices(double numSubchannels, coder::array<double, 1>& occupied, coder::array<double, 1>& pilots)
{
    const double t = std::trunc(numSubchannels);
    const int n = (t == 1.0 || t == 2.0 || t == 4.0 || t == 8.0) ? static_cast<int>(t) : 16;
    occupied.set_size(56 * n);
    pilots.set_size(4 * n);
    int o = 0;
    int p = 0;
    for (int k = 0; k < n; ++k) {
        // Centres lie 64 apart and symmetric about 0: n = 4 gives -96, -32, 32 and 96, and n = 1
        // gives 0.
        const int centre = 64 * k - 32 * (n - 1);
        for (int sc = -28; sc <= 28; ++sc) {
            if (sc != 0) occupied[o++] = centre + sc;
        }
        for (int sc : {-21, -7, 7, 21}) pilots[p++] = centre + sc;
    }
}

void preEHTOccupiedIndices(const coder::array<double, 1>& a, const coder::array<double, 1>& b,
                           coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions)
{
    // The membership flags live on the stack for every tone plan up to 16
    // subchannels of 64 tones.
    bool flagStore[1024];
    coder::array<bool, 1> isPilot;
    isPilot.set(flagStore, 1024);
    ZD::isMember(a, b, isPilot);
    int pilots = 0;
    // Counting the pilots first gives both outputs their exact sizes before the second pass fills
    // them.
    for (int i = 0; i < a.numel(); ++i) pilots += isPilot[i] ? 1 : 0;
    dataPositions.set_size(a.numel() - pilots);
    pilotPositions.set_size(pilots);
    int d = 0;
    int p = 0;
    for (int i = 0; i < a.numel(); ++i) {
        if (isPilot[i]) {
            pilotPositions[p++] = i + 1;
        } else {
            dataPositions[d++] = i + 1;
        }
    }
}

}  // namespace ZD::wlan::internal
