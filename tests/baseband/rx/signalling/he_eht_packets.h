// HE and EHT packets of the transmit road (first transmit chain, one
// antenna, GI 0.8 us, 2x LTF) for the receive tests.
#pragma once

#include "baseband/config/formats/config_eht.h"
#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/tx/waveform/waveform_generator_eht.h"
#include "baseband/tx/waveform/waveform_generator_he.h"
#include "tests/baseband/rx/signalling/signalling_test_support.h"
#include "tests/baseband/tx/data_he_eht/he_eht_data_test_support.h"

namespace he_eht_packets {

using sig_test::Samples;
using zdtest::row;
using zdtest::text;

inline ZD::coder::array<signed char, 1> bitVector(int n, int seed)
{
    ZD::coder::array<signed char, 1> b;
    b.set_size(n);
    for (int i = 0; i < n; ++i) b[i] = static_cast<signed char>(((i * 5 + seed) ^ (i / 3)) & 1);
    return b;
}

inline ZD::coder::array<ZD::cell_wrap_10, 1> psdus(int count, int bits)
{
    ZD::coder::array<ZD::cell_wrap_10, 1> cells;
    cells.set_size(count);
    for (int u = 0; u < count; ++u) cells[u].f1 = bitVector(bits, u);
    return cells;
}

inline Samples firstChain(const ZD::coder::array<creal_T, 2>& y)
{
    Samples out;
    sig_test::append(out, y);
    return out;
}

inline Samples heSU(ZuvevuriruZedudored& engine, const char* cbw, double mcs, bool extendedRange, const char* coding,
             double apep)
{
    ZD::wlanHESUConfig cfg;
    cfg.b_init(text(cbw), 0.8, text(coding), 2.0, 1.0, row({mcs}), row({1.0}), extendedRange, false, 10.0,
               text("Direct"), false);
    cfg.APEPLength = apep;
    ZD::coder::array<creal_T, 2> y;
    ZD::wlanWaveformGenerator(&engine, psdus(1, 8 * static_cast<int>(cfg.getPSDULength())), cfg, 0.0, 93.0, y);
    return firstChain(y);
}

inline Samples heMU(ZuvevuriruZedudored& engine, std::initializer_list<double> codes, double apep)
{
    ZD::wlanHEMUConfig cfg;
    cfg.init(row(codes), 0.8, 1.0, 2.0, 0.0);
    for (int u = 0; u < cfg.User.numel(); ++u) {
        cfg.User[u].APEPLength = apep + 7.0 * u;
        cfg.User[u].MCS = u % 8;
        cfg.User[u].NumSpaceTimeStreams = 1.0;
        cfg.User[u].set_ChannelCoding(text("BCC"));
        cfg.User[u].STAID = u + 1.0;
    }
    ZD::coder::array<double, 2> lengths;
    cfg.getPSDULength(lengths);
    ZD::coder::array<ZD::cell_wrap_10, 1> bits;
    bits.set_size(lengths.numel());
    for (int u = 0; u < lengths.numel(); ++u) bits[u].f1 = bitVector(8 * static_cast<int>(lengths[u]), u);
    ZD::coder::array<creal_T, 2> y;
    ZD::wlanWaveformGenerator(&engine, bits, cfg, 0.0, 93.0, y);
    return firstChain(y);
}

// APEP length 0 gives the sounding NDP; `extraLTFs` extra EHT-LTF symbols.
inline Samples ehtSU(ZuvevuriruZedudored& engine, int mhz, double mcs, double apep, double extraLTFs = 0.0)
{
    ZD::d_wlanEHTMUConfig cfg;
    switch (mhz) {
    case 20: cfg.init(&engine, 0.8, 2.0, 1.0, extraLTFs, false); break;
    case 40: cfg.b_init(&engine, 0.8, 2.0, 1.0, extraLTFs, false); break;
    case 80: cfg.c_init(&engine, 0.8, 2.0, 1.0, extraLTFs, false); break;
    case 160: cfg.d_init(&engine, 0.8, 2.0, 1.0, extraLTFs, false); break;
    default: cfg.e_init(&engine, 0.8, 2.0, 1.0, extraLTFs, false); break;
    }
    cfg.User[0].APEPLength = apep;
    cfg.User[0].MCS = mcs;
    cfg.User[0].NumSpaceTimeStreams = 1.0;
    cfg.User[0].ChannelCoding = ZD::wlan::type::ChannelCoding::LDPC;
    cfg.RU[0].SpatialMapping = 0;
    ZD::coder::array<creal_T, 2> y;
    ZD::wlanWaveformGenerator(&engine, bitVector(8 * static_cast<int>(apep), 0), cfg, 0.0, 93.0, y);
    return firstChain(y);
}

inline Samples ehtMU(ZuvevuriruZedudored& engine, std::initializer_list<double> codes, double apep)
{
    const ZD::c_wlanEHTMUConfig cfg =
        hedata::ehtOfdma(engine, codes, 0.8, 2.0, 1.0, apep, [](int u) { return static_cast<double>(u % 12); });
    ZD::coder::array<creal_T, 2> y;
    ZD::wlanWaveformGenerator(&engine, psdus(cfg.User.numel(), 8 * static_cast<int>(apep)), cfg, 0.0, 93.0, y);
    return firstChain(y);
}

}  // namespace he_eht_packets
