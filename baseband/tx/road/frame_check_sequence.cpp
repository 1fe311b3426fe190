#include "baseband/tx/road/frame_check_sequence.h"

namespace {

template <typename Object>
Object& ready(Object& object, bool& configured)
{
    if (!configured) {
        object.init();
        configured = true;
    }
    return object;
}

}  // namespace

void append80211FCS(MacFramingState& state, const ZD::coder::array<double, 1>& mpduBits,
                    ZD::coder::array<double, 2>& out)
{
    ready(state.fcsGenerator, state.fcsGeneratorConfigured).step(mpduBits, out);
}

void append80211FCS(ZuvevuriruZedudored* inst, const ZD::coder::array<double, 1>& mpduBits,
                    ZD::coder::array<double, 2>& out)
{
    append80211FCS(macFramingState(inst), mpduBits, out);
}

void appendFCSOctets(MacFramingState& state, std::span<const std::uint8_t> mpdu, std::span<std::uint8_t, 4> fcs)
{
    ready(state.fcsGenerator, state.fcsGeneratorConfigured).isInitialized = 1;
    const std::uint32_t value = ZD::commcodegen::frameCheckSequence(mpdu);
    // FCS bit 31 is sent first and is the least significant bit of octet 0.
    for (int k = 0; k < 4; ++k) {
        std::uint8_t octet = 0;
        for (int j = 0; j < 8; ++j) octet = static_cast<std::uint8_t>(octet | (((value >> (31 - 8 * k - j)) & 1u) << j));
        fcs[static_cast<std::size_t>(k)] = octet;
    }
}

ZD::wlanMACDecodeStatus checkFCS(MacFramingState& state, const ZD::coder::array<double, 1>& bits)
{
    ZD::coder::array<double, 2> payload;
    const double flag = ready(state.fcsDetector, state.fcsDetectorConfigured).step(bits, payload);
    return (flag == 0.0) ? 0 : -1;
}

ZD::wlanMACDecodeStatus checkFCS(ZuvevuriruZedudored* inst, const ZD::coder::array<double, 1>& bits)
{
    return checkFCS(macFramingState(inst), bits);
}

ZD::wlanMACDecodeStatus checkFCS(ZuvevuriruZedudored* inst, const ZD::coder::array<signed char, 1>& bits)
{
    MacFramingState& state = macFramingState(inst);
    ready(state.fcsDetector, state.fcsDetectorConfigured).isInitialized = 1;
    const int n = bits.numel();
    if (n < 32) return -1;
    const int covered = n - 32;
    const std::uint32_t value =
        ZD::commcodegen::frameCheckSequence(std::span<const signed char>(bits.data(), static_cast<std::size_t>(covered)));
    // FCS bit 31 is sent first.
    for (int i = 0; i < 32; ++i) {
        if ((bits[covered + i] & 1) != static_cast<int>((value >> (31 - i)) & 1u)) return -1;
    }
    return 0;
}

double checkDelimiterCRC(MacFramingState& state, const ZD::coder::array<double, 1>& bits,
                         ZD::coder::array<double, 1>& header)
{
    header.set_size(16);
    return ready(state.delimiterDetector, state.delimiterDetectorConfigured).step(bits, header);
}

double checkDelimiterCRC(ZuvevuriruZedudored* inst, const ZD::coder::array<double, 1>& bits,
                         ZD::coder::array<double, 1>& header)
{
    return checkDelimiterCRC(macFramingState(inst), bits, header);
}

void append80211FCS_init(ZuvevuriruZedudored* inst) { macFramingState(inst).fcsGeneratorConfigured = false; }

void generateMPDUDelimiter_init(ZuvevuriruZedudored* inst)
{
    macFramingState(inst).delimiterGeneratorConfigured = false;
}

void checkFCS_init(ZuvevuriruZedudored* inst) { macFramingState(inst).fcsDetectorConfigured = false; }

void checkDelimiterCRC_init(ZuvevuriruZedudored* inst)
{
    macFramingState(inst).delimiterDetectorConfigured = false;
}
