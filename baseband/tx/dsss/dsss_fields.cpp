#include "baseband/tx/dsss/dsss_fields.h"

#include "baseband/tx/dsss/dsss_info.h"

#include <algorithm>
#include <vector>

namespace ZD::wlan::internal {

namespace {

enum class Field { Preamble, Header, Data };

constexpr double kBarker[11] = {1, -1, 1, 1, -1, 1, 1, 1, -1, -1, -1};

// The PPDU's bit stream up to the end of `last`, where each bit knows whether
// it is sent at 1 Mbit/s (one DBPSK symbol) or 2 Mbit/s (pairs, DQPSK).
struct Stream {
    std::vector<signed char> bits;
    int preambleBits = 0;
    int headerBits = 0;
    bool headerTwoMbps = false;
    bool dataTwoMbps = false;
};

Stream buildStream(wlanNonHTConfig& cfg, Field last, const coder::array<signed char, 1>* psdu)
{
    dsssPreambleFixup(cfg);
    wlanNonHTConfig copy = cfg;
    signed char state[7], sfd[16], signal[8], service[8], length[16];
    coder::array<signed char, 1> sync;
    double chips = 0.0, duration = 0.0;
    dsssInfo(copy, state, sync, sfd, signal, service, length, chips, duration);

    Stream s;
    s.headerTwoMbps = dsssShortPreamble(copy);
    s.dataTwoMbps = dsssTwoMbps(copy);
    s.bits.assign(sync.begin(), sync.end());
    s.bits.insert(s.bits.end(), sfd, sfd + 16);
    s.preambleBits = static_cast<int>(s.bits.size());
    if (last != Field::Preamble) {
        signed char header[32];
        std::copy(signal, signal + 8, header);
        std::copy(service, service + 8, header + 8);
        std::copy(length, length + 16, header + 16);
        signed char crc[16];
        dsssHeaderCRC(header, crc);
        s.bits.insert(s.bits.end(), header, header + 32);
        s.bits.insert(s.bits.end(), crc, crc + 16);
        s.headerBits = 48;
    }
    if (last == Field::Data && psdu != nullptr) s.bits.insert(s.bits.end(), psdu->begin(), psdu->end());

    // Self-synchronising scrambler z^-7 + z^-4 + 1; state[0] is s1, the most recent output.
    for (signed char& b : s.bits) {
        const signed char o = static_cast<signed char>((b ^ state[3] ^ state[6]) & 1);
        for (int k = 6; k > 0; --k) state[k] = state[k - 1];
        state[0] = o;
        b = o;
    }
    return s;
}

// Modulates the whole stream from phase 0 and spreads the symbols from symbol
// `fromSymbol` on. A bit sent at 1 Mbit/s is written twice, so that the DQPSK
// mapper turns the phase by 0 or pi for it exactly as DBPSK would.
void modulateFrom(const Stream& s, int fromSymbol, coder::array<creal_T, 1>& out)
{
    const int total = static_cast<int>(s.bits.size());
    const int headerEnd = s.preambleBits + s.headerBits;
    coder::array<signed char, 1> expanded;
    expanded.set_size(2 * total);
    int n = 0;
    for (int i = 0; i < total; ++i) {
        const bool twoMbps = (i >= headerEnd) ? s.dataTwoMbps : (i >= s.preambleBits && s.headerTwoMbps);
        const signed char b = s.bits[static_cast<std::size_t>(i)];
        expanded[n++] = b;
        if (!twoMbps) expanded[n++] = b;
    }
    expanded.set_size(n);
    coder::array<creal_T, 1> symbols;
    b_dsssPSKModulate(expanded, symbols);

    const int count = symbols.numel() > fromSymbol ? symbols.numel() - fromSymbol : 0;
    out.set_size(count * 11);
    for (int k = 0; k < count; ++k) {
        const creal_T x = symbols[fromSymbol + k];
        for (int c = 0; c < 11; ++c) out[k * 11 + c] = {x.re * kBarker[c], x.im * kBarker[c]};
    }
}

}  // namespace

void dsssHeaderCRC(const signed char headerBits[32], signed char crc[16])
{
    unsigned reg = 0xFFFFu;
    for (int i = 0; i < 32; ++i) {
        const unsigned top = (reg >> 15) & 1u;
        reg = (reg << 1) & 0xFFFFu;
        if (top != static_cast<unsigned>(headerBits[i] & 1)) reg ^= 0x1021u;
    }
    reg = ~reg & 0xFFFFu;
    for (int i = 0; i < 16; ++i) crc[i] = static_cast<signed char>((reg >> (15 - i)) & 1u);
}

void wlanDSSSPreamble(wlanNonHTConfig& cfg, coder::array<creal_T, 1>& out)
{
    const Stream s = buildStream(cfg, Field::Preamble, nullptr);
    modulateFrom(s, 0, out);
}

void wlanDSSSHeader(wlanNonHTConfig& cfg, coder::array<creal_T, 1>& out)
{
    const Stream s = buildStream(cfg, Field::Header, nullptr);
    modulateFrom(s, s.preambleBits, out);
}

void wlanDSSSData(const coder::array<signed char, 1>& psduBits, wlanNonHTConfig& cfg, coder::array<creal_T, 1>& out)
{
    const Stream s = buildStream(cfg, Field::Data, &psduBits);
    modulateFrom(s, s.preambleBits + (s.headerTwoMbps ? s.headerBits / 2 : s.headerBits), out);
}

}  // namespace ZD::wlan::internal
