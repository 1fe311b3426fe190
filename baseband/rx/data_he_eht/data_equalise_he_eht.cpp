#include "baseband/rx/data_he_eht/data_equalise_he_eht.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "baseband/rx/data/stbc_combine.h"
#include "baseband/rx/equalise/equalize_front_ends.h"

namespace ZD {

namespace {

[[noreturn]] void refuse(const std::string& reason)
{
    throw std::invalid_argument("data equaliser: " + reason);
}

void checkShapes(const coder::array<creal32_T, 3>& demod, const coder::array<creal32_T, 3>& chanEst)
{
    if (demod.size(0) != chanEst.size(0) || demod.size(2) != chanEst.size(2)) {
        refuse("symbols of " + std::to_string(demod.size(0)) + " tones and " + std::to_string(demod.size(2)) +
               " antennas, estimate of " + std::to_string(chanEst.size(0)) + " and " +
               std::to_string(chanEst.size(2)));
    }
}

// Streams first .. first + count - 1 (1-based) of `all`.
void keepStreams(const coder::array<creal32_T, 3>& all, double first, double count, coder::array<creal32_T, 3>& eq)
{
    const int streams = all.size(2);
    if (!(count >= 0.0 && first >= 1.0) || first != std::floor(first) || count != std::floor(count) ||
        first + count - 1.0 > streams) {
        refuse("streams from " + std::to_string(first) + ", " + std::to_string(count) + " of them, in an RU of " +
               std::to_string(streams));
    }
    const int plane = all.size(0) * all.size(1);
    eq.set_size(all.size(0), all.size(1), static_cast<int>(count));
    for (int s = 0; s < static_cast<int>(count); ++s) {
        for (int i = 0; i < plane; ++i) eq[i + plane * s] = all[i + plane * (static_cast<int>(first) - 1 + s)];
    }
}

// Columns first .. first + count - 1 (1-based) of the CSI kept in place, the
// streams `keepStreams` keeps.
void keepCsiStreams(coder::array<float, 2>& csi, double first, double count)
{
    const int rows = csi.size(0);
    const int from = static_cast<int>(first) - 1;
    if (from > 0) {
        std::copy_n(csi.data() + static_cast<long long>(rows) * from, rows * static_cast<int>(count), csi.data());
    }
    csi.set_size(rows, static_cast<int>(count));
}

// The method's name seen in the caller's characters.
const coder::array<char, 2>& methodText(const char* name, char (&text)[4], coder::array<char, 2>& method)
{
    const std::size_t n = std::strlen(name);
    std::memcpy(text, name, n);
    method.set(text, 1, static_cast<int>(n));
    return method;
}

bool textIs(const coder::array<char, 2>& t, const char* s)
{
    const std::string want(s);
    return std::string(t.data(), static_cast<std::size_t>(t.numel())) == want;
}

}  // namespace

void heEqualizeCombine(const coder::array<creal32_T, 3>& demod, const coder::array<creal32_T, 3>& chanEst,
                       float noiseVar, const wlanHERecoveryConfig* cfg, HeEhtEqualiseWork& work,
                       coder::array<creal32_T, 3>& eq)
{
    checkShapes(demod, chanEst);
    coder::array<float, 2>& csi = work.csi;
    const bool mu = textIs(cfg->PacketFormat, "HE-MU");
    if (cfg->STBC == 1.0) {
        const int nsts = chanEst.size(1);
        if (nsts % 2 != 0 || nsts == 0) refuse("STBC over " + std::to_string(nsts) + " space-time streams");
        // An HE MU user sent with STBC is alone on its RU: its streams are all of the RU's.
        if (mu && (cfg->SpaceTimeStreamStartIndex != 1.0 || cfg->NumSpaceTimeStreams != nsts)) {
            refuse("STBC over streams from " + std::to_string(cfg->SpaceTimeStreamStartIndex) + " of an RU of " +
                   std::to_string(nsts));
        }
        char text[4];
        coder::array<char, 2> mmse;
        wlan::internal::stbcCombine(demod, chanEst, nsts / 2, methodText("MMSE", text, mmse), noiseVar, eq, csi);
        return;
    }
    coder::array<creal32_T, 3>& all = work.all;
    ofdmEqualize(demod, chanEst, noiseVar, all, csi);
    if (!mu) {
        eq = all;
        return;
    }
    keepStreams(all, cfg->SpaceTimeStreamStartIndex, cfg->NumSpaceTimeStreams, eq);
    keepCsiStreams(csi, cfg->SpaceTimeStreamStartIndex, cfg->NumSpaceTimeStreams);
}

void heEqualizeCombine(const coder::array<creal32_T, 3>& demod, const coder::array<creal32_T, 3>& chanEst,
                       float noiseVar, const wlanHERecoveryConfig* cfg, coder::array<creal32_T, 3>& eq)
{
    HeEhtEqualiseWork work;
    heEqualizeCombine(demod, chanEst, noiseVar, cfg, work, eq);
}

void wlanEHTEqualize(const coder::array<creal32_T, 3>& demod, const coder::array<creal32_T, 3>& chanEst,
                     float noiseVar, const wlanEHTRecoveryConfig* cfg, HeEhtEqualiseWork& work,
                     coder::array<creal32_T, 3>& eq)
{
    checkShapes(demod, chanEst);
    char text[4];
    coder::array<char, 2> method;
    wlan::internal::wlanEqualize(demod, chanEst, methodText(noiseVar == 0.0f ? "ZF" : "MMSE", text, method),
                                 noiseVar, work.all, work.csi);
    keepStreams(work.all, cfg->SpaceTimeStreamStartIndex, cfg->NumSpaceTimeStreams, eq);
    keepCsiStreams(work.csi, cfg->SpaceTimeStreamStartIndex, cfg->NumSpaceTimeStreams);
}

void wlanEHTEqualize(const coder::array<creal32_T, 3>& demod, const coder::array<creal32_T, 3>& chanEst,
                     float noiseVar, const wlanEHTRecoveryConfig* cfg, coder::array<creal32_T, 3>& eq)
{
    HeEhtEqualiseWork work;
    wlanEHTEqualize(demod, chanEst, noiseVar, cfg, work, eq);
}

}  // namespace ZD
