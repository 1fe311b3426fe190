#include "baseband/rx/frontend/lltf_channel_estimate.h"

#include <algorithm>
#include <cmath>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/numeric/complex_division.h"
#include "baseband/numeric/option_words.h"
#include "baseband/tx/fields/l_ltf.h"

void wlanLLTFChannelEstimate_mod(const coder::array<creal32_T, 3>& demodulated, const coder::array<char, 2>& cbw,
                                 coder::array<creal32_T, 3>& estimate, coder::array<creal32_T, 4>& perSymbol)
{
    const int tones = demodulated.size(0);
    const int symbols = demodulated.size(1);
    const int antennas = demodulated.size(2);
    if (tones == 0 || symbols == 0 || antennas == 0) {
        estimate.set_size(tones, 1, antennas);
        std::fill(estimate.begin(), estimate.end(), creal32_T{0.0F, 0.0F});
        perSymbol.set_size(tones, 1, antennas, 2);
        std::fill(perSymbol.begin(), perSymbol.end(), creal32_T{0.0F, 0.0F});
        return;
    }
    // The longest bandwidth word fits on the stack: completing takes nothing from the heap.
    char wordChars[8];
    coder::array<char, 2> word;
    word.set(wordChars, 1, 8);
    ZD::e_get_match(cbw, word);
    const double mhz = ZD::wlan::internal::cbwStr2Num(word);
    const int subchannels = mhz <= 20.0 ? 1 : static_cast<int>(mhz / 20.0);
    // The 52 known values of each subchannel, subcarriers -26 .. -1, 1 .. 26.
    float known[52];
    int j = 0;
    for (int i = 6; i <= 58; ++i) {
        if (i != 32) {
            known[j++] = ZD::wlan::internal::kLegacyLTFPattern[static_cast<std::size_t>(i)];
        }
    }
    perSymbol.set_size(tones, symbols, antennas, 1);
    estimate.set_size(tones, 1, antennas);
    for (int a = 0; a < antennas; ++a) {
        for (int k = 0; k < tones; ++k) {
            // A subcarrier beyond the 52 n legacy ones has no known value.
            const float value = k < 52 * subchannels ? known[k % 52] : 0.0F;
            float re = 0.0F;
            float im = 0.0F;
            for (int s = 0; s < symbols; ++s) {
                const int at = (a * symbols + s) * tones + k;
                const creal32_T h = value == 0.0F ? creal32_T{0.0F, 0.0F}
                                                  : ZD::detail::divide(demodulated[at], creal32_T{value, 0.0F});
                perSymbol[at] = h;
                re += h.re;
                im += h.im;
            }
            estimate[a * tones + k] = {re / static_cast<float>(symbols), im / static_cast<float>(symbols)};
        }
    }
}

float helperNoiseEstimate(const coder::array<creal32_T, 3>& demodulated)
{
    const int tones = demodulated.size(0);
    const int symbols = demodulated.size(1);
    const int antennas = demodulated.size(2);
    if (tones == 0 || symbols < 2 || antennas == 0) {
        return 0.0F;
    }
    float total = 0.0F;
    for (int a = 0; a < antennas; ++a) {
        float power = 0.0F;
        for (int k = 0; k < tones; ++k) {
            const creal32_T& x1 = demodulated[(a * symbols) * tones + k];
            const creal32_T& x2 = demodulated[(a * symbols + 1) * tones + k];
            const float m = std::hypot(x1.re - x2.re, x1.im - x2.im);
            power += m * m;
        }
        total += power / (2.0F * static_cast<float>(tones));
    }
    return total / static_cast<float>(antennas);
}
