#include "baseband/tx/dsss/dsss_info.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace ZD::wlan::internal {

namespace {

bool textIs(const coder::array<char, 2>& text, const char* word)
{
    const std::string w(word);
    if (text.numel() != static_cast<int>(w.size())) return false;
    for (int i = 0; i < text.numel(); ++i) {
        if (text[i] != w[static_cast<std::size_t>(i)]) return false;
    }
    return true;
}

void writeBits(unsigned value, int count, signed char* out)
{
    for (int i = 0; i < count; ++i) out[i] = static_cast<signed char>((value >> i) & 1u);
}

// Running phase sum over the increments, as unit symbols.
template <typename Increment>
void differentialModulate(int count, Increment increment, coder::array<creal_T, 1>& symbols)
{
    symbols.set_size(count);
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        phase += increment(i);
        symbols[i] = {std::cos(phase), std::sin(phase)};
    }
}

}  // namespace

bool dsssShortPreamble(const wlanNonHTConfig& cfg) { return textIs(cfg.Preamble, "Short"); }

bool dsssTwoMbps(const wlanNonHTConfig& cfg) { return std::string(cfg.DataRate.data(), 5) == "2Mbps"; }

void dsssPreambleFixup(wlanNonHTConfig& cfg)
{
    if (dsssShortPreamble(cfg) && !dsssTwoMbps(cfg)) {
        const std::string longWord = "Long";
        cfg.Preamble.set_size(1, static_cast<int>(longWord.size()));
        for (int i = 0; i < cfg.Preamble.numel(); ++i) cfg.Preamble[i] = longWord[static_cast<std::size_t>(i)];
    }
}

void dsssInfo(wlanNonHTConfig& cfg, signed char scramblerState[7], coder::array<signed char, 1>& sync,
              signed char sfd[16], signed char signal[8], signed char service[8], signed char length[16],
              double& numChips, double& durationMicroseconds)
{
    dsssPreambleFixup(cfg);
    const bool shortPreamble = dsssShortPreamble(cfg);
    const bool twoMbps = dsssTwoMbps(cfg);

    static constexpr signed char longState[7] = {1, 1, 0, 1, 1, 0, 0};
    static constexpr signed char shortState[7] = {0, 0, 1, 1, 0, 1, 1};
    for (int i = 0; i < 7; ++i) scramblerState[i] = shortPreamble ? shortState[i] : longState[i];

    const int syncBits = shortPreamble ? 56 : 128;
    sync.set_size(syncBits);
    for (int i = 0; i < syncBits; ++i) sync[i] = shortPreamble ? 0 : 1;
    writeBits(shortPreamble ? 0x05CFu : 0xF3A0u, 16, sfd);
    const double headerChipsPerBit = shortPreamble ? 5.5 : 11.0;

    writeBits(twoMbps ? 20u : 10u, 8, signal);
    const double lengthValue = std::ceil(8.0 * cfg.PSDULength / (twoMbps ? 2.0 : 1.0));
    if (!(lengthValue >= 0.0 && lengthValue <= 65535.0)) {
        throw std::invalid_argument("DSSS LENGTH of " + std::to_string(lengthValue) +
                                    " microseconds does not fit 16 bits (PSDU length " +
                                    std::to_string(cfg.PSDULength) + " octets)");
    }
    writeBits(static_cast<unsigned>(lengthValue), 16, length);
    const double dataChipsPerBit = twoMbps ? 5.5 : 11.0;

    writeBits(cfg.LockedClocks ? 4u : 0u, 8, service);

    numChips = (syncBits + 16) * 11.0 + 48.0 * headerChipsPerBit + 8.0 * cfg.PSDULength * dataChipsPerBit;
    durationMicroseconds = numChips / 11.0;
}

void dsssPSKModulate(const coder::array<signed char, 1>& bits, coder::array<creal_T, 1>& symbols)
{
    const double pi = 3.141592653589793;
    differentialModulate(bits.numel(), [&](int i) { return bits[i] != 0 ? pi : 0.0; }, symbols);
}

void b_dsssPSKModulate(const coder::array<signed char, 1>& bits, coder::array<creal_T, 1>& symbols)
{
    // Position of 2 d0 + d1 in the Gray order 0, 1, 3, 2, times pi/2.
    static constexpr double quarterTurns[4] = {0.0, 1.0, 3.0, 2.0};
    const double halfPi = 1.5707963267948966;
    differentialModulate(
        bits.numel() / 2,
        [&](int i) { return quarterTurns[2 * (bits[2 * i] != 0) + (bits[2 * i + 1] != 0)] * halfPi; }, symbols);
}

}  // namespace ZD::wlan::internal
