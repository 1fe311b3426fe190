#include "baseband/rx/signalling/vht_sig_a_recover.h"

#include <cmath>

#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/ltf_symbol_counts.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"
#include "baseband/rx/signalling/two_symbol_sig.h"
#include "baseband/rx/signalling/vht_sig_b_recover.h"

namespace ZD::wlan::internal {

namespace {

struct RateEntry {
    double bitsPerSubcarrier;
    double rate;
};

RateEntry vhtRate(double mcs)
{
    static constexpr RateEntry kTable[10] = {{1, 1.0 / 2}, {2, 1.0 / 2}, {2, 3.0 / 4}, {4, 1.0 / 2}, {4, 3.0 / 4},
                                             {6, 2.0 / 3}, {6, 3.0 / 4}, {6, 5.0 / 6}, {8, 3.0 / 4}, {8, 5.0 / 6}};
    const int m = static_cast<int>(mcs);
    return m >= 0 && m < 10 ? kTable[m] : RateEntry{8, 5.0 / 6};
}

}  // namespace

double vhtDataBitsPerSymbol(double mcs, double numDataSubcarriers, double numSpatialStreams)
{
    if (!(mcs >= 0.0 && mcs <= 9.0)) return 0.0;
    const RateEntry e = vhtRate(mcs);
    return e.bitsPerSubcarrier * numDataSubcarriers * numSpatialStreams * e.rate;
}

bool vhtRateAllowed(double mcs, double numDataSubcarriers, double numSpatialStreams, bool)
{
    const int m = static_cast<int>(mcs);
    const int nss = static_cast<int>(numSpatialStreams);
    if (m < 0 || m > 9 || nss < 1 || nss > 8 || nss != numSpatialStreams) return false;
    // The MCSs the standard lists as not valid for a bandwidth and stream count.
    if (numDataSubcarriers == 52.0) return !(m == 9 && nss != 3 && nss != 6);
    if (numDataSubcarriers == 234.0) return !((m == 6 && (nss == 3 || nss == 7)) || (m == 9 && nss == 6));
    if (numDataSubcarriers == 468.0) return !(m == 9 && nss == 3);
    return true;
}

}  // namespace ZD::wlan::internal

namespace {

using ZD::wlan::internal::vhtDataBitsPerSymbol;

double field(const coder::array<signed char, 1>& bits, int first, int count)
{
    return ZD::wlan::internal::bitField(bits.data(), first, count);
}

// A word of the configuration held on the stack; it can be neither copied
// nor moved, since its text is a view of its own characters.
class Word {
public:
    explicit Word(std::string_view w)
    {
        text.set(chars_, 1, static_cast<int>(sizeof chars_));
        ZD::config::assign(text, w);
    }
    Word(const Word&) = delete;
    Word& operator=(const Word&) = delete;

    coder::array<char, 2> text;

private:
    char chars_[8];
};

const char* codingWord(bool ldpc) { return ldpc ? "LDPC" : "BCC"; }

double encoders(double dbps, double nss, bool ldpc)
{
    if (ldpc) return 1.0;
    if (dbps == 2457.0) return 3.0;
    if (dbps == 8190.0 || dbps == 9828.0) return 6.0;
    if (dbps == 9360.0) return nss == 5.0 ? 5.0 : 6.0;
    if (dbps == 14040.0 || dbps == 14976.0) return 8.0;
    if (dbps == 16380.0) return 9.0;
    if (dbps == 19656.0 || dbps == 21840.0 || dbps == 22464.0) return 12.0;
    return std::ceil(dbps / 2160.0);
}

// PSDU octets of one user: floor((PSDU bits - 16) / 8). An LDPC user's data,
// and every user's of a multi-user PPDU, fill the symbols before the LDPC
// extra symbol, as the transmitter sized them all from the one symbol count
// without it: a user's length over every symbol would make the extra symbol
// its own and move the other users' LDPC payloads.
double psduOctets(double mcs, double nsd, double nss, bool ldpc, double nsym, double ldpcExtra, bool stbc,
                  bool multiUser)
{
    const double dbps = vhtDataBitsPerSymbol(mcs, nsd, nss);
    const double beforeExtra = nsym - ldpcExtra * (stbc ? 2.0 : 1.0);
    const double bits = ldpc ? dbps * beforeExtra
                             : dbps * (multiUser ? beforeExtra : nsym) - 6.0 * encoders(dbps, nss, false);
    return std::floor((bits - 16.0) / 8.0);
}

struct SigA {
    const char* bandwidth;
    double nsd;
    bool stbc;
    double groupID;
    bool singleUser;
    bool shortGI;
    double disambiguation;
    double ldpcExtra;
};

SigA readSigA(const coder::array<signed char, 1>& a)
{
    static constexpr const char* kWidths[4] = {"CBW20", "CBW40", "CBW80", "CBW160"};
    static constexpr double kNsd[4] = {52, 108, 234, 468};
    const int bw = a[0] + 2 * a[1];
    SigA s;
    s.bandwidth = kWidths[bw];
    s.nsd = kNsd[bw];
    s.stbc = a[3] == 1;
    s.groupID = field(a, 4, 6);
    s.singleUser = s.groupID == 0.0 || s.groupID == 63.0;
    s.shortGI = a[24] == 1;
    s.disambiguation = a[25];
    s.ldpcExtra = a[27];
    return s;
}

double dataSymbols(const SigA& s, double streams, double txTime)
{
    const double t = txTime / 4.0 - (ZD::wlan::internal::numVHTLTFSymbols(streams) + 9.0);
    return s.shortGI ? std::floor(t * 10.0 / 9.0) - s.disambiguation : t;
}

// The VHT-SIG-A part shared by both forms; `user` < 1 configures every user of a
// multi-user PPDU, otherwise a multi-user PPDU describes that user with the
// VHT-SIG-B values given.
double recover(const coder::array<signed char, 1>& lsig, const coder::array<signed char, 1>& a,
               const coder::array<signed char, 1>& sigb, double user, ZD::b_wlanVHTConfig& cfg, signed char crc[8],
               double& txTime, double& sigbLength, bool& failed)
{
    const SigA s = readSigA(a);
    const double length = field(lsig, 5, 12);
    txTime = (length + 3.0) / 3.0 * 4.0 + 20.0;
    auto refuse = [&] {
        cfg.d_init();
        failed = true;
        return 0.0;
    };
    // A LENGTH that is not a multiple of 3 gives no whole symbol count.
    if (static_cast<long long>(length) % 3 != 0) return refuse();
    const Word bandwidthWord(s.bandwidth);
    const coder::array<char, 2>& bandwidth = bandwidthWord.text;
    const Word giWord(s.shortGI ? "Short" : "Long");
    const coder::array<char, 2>& gi = giWord.text;
    if (s.singleUser) {
        const double sts = field(a, 10, 3) + 1.0;
        const double mcs = field(a, 28, 4);
        const double nss = sts / (s.stbc ? 2.0 : 1.0);
        const bool ldpc = a[26] == 1;
        if (mcs > 9.0 || nss != std::floor(nss) || !ZD::wlan::internal::vhtRateAllowed(mcs, s.nsd, nss, ldpc)) {
            return refuse();
        }
        // No data symbol at all: a sounding PPDU without data (NDP).
        const double nsym = dataSymbols(s, sts, txTime);
        if (nsym < 0.0) return refuse();
        const double psdu = std::max(psduOctets(mcs, s.nsd, nss, ldpc, nsym, s.ldpcExtra, s.stbc, false), 0.0);
        const Word coding(codingWord(ldpc));
        cfg.init(bandwidth, sts, sts, s.groupID, s.stbc, a[32] == 1, field(a, 13, 9), mcs, coding.text, gi, psdu);
        if (sigb.numel() > 0) {
            double unused = 0.0;
            sigbLength = helperInterpretSIGB(sigb, bandwidth, true, crc, unused);
            if (std::ceil(psdu / 4.0) < sigbLength / 4.0) failed = true;
        }
        return nsym;
    }
    static constexpr int kStreamField[4] = {10, 13, 16, 19};
    static constexpr int kCodingBit[4] = {26, 28, 29, 30};
    coder::array<double, 2> positions, streams, mcs;
    coder::array<ZD::TextCell, 2> codings;
    double total = 0.0;
    int users = 0;
    double userStreams[4];
    bool userLdpc[4];
    double userPosition[4];
    for (int p = 0; p < 4; ++p) {
        const double n = field(a, kStreamField[p], 3);
        if (n == 0.0) continue;
        userStreams[users] = n;
        userLdpc[users] = a[kCodingBit[p]] == 1;
        userPosition[users] = p;
        total += n;
        ++users;
    }
    if (total > 8.0 || users == 0) return refuse();
    const double nsym = dataSymbols(s, total, txTime);
    if (nsym < 1.0) return refuse();
    if (sigb.numel() > 0 && user >= 1.0 && user <= users) {
        double userMcs = 0.0;
        sigbLength = helperInterpretSIGB(sigb, bandwidth, false, crc, userMcs);
        const int u = static_cast<int>(user) - 1;
        if (userMcs > 9.0 || sigbLength > 50000.0 ||
            !ZD::wlan::internal::vhtRateAllowed(userMcs, s.nsd, userStreams[u], userLdpc[u])) {
            refuse();
            return nsym;
        }
        const double o = psduOctets(userMcs, s.nsd, userStreams[u], userLdpc[u], nsym, s.ldpcExtra, s.stbc, true);
        if (std::ceil(o / 4.0) < sigbLength / 4.0) {
            refuse();
            return nsym;
        }
        const Word coding(codingWord(userLdpc[u]));
        cfg.c_init(bandwidth, userStreams[u], s.groupID, s.stbc, userMcs, coding.text, gi, o);
        return nsym;
    }
    positions.set_size(1, users);
    streams.set_size(1, users);
    mcs.set_size(1, users);
    codings.set_size(1, users);
    for (int u = 0; u < users; ++u) {
        positions[u] = userPosition[u];
        streams[u] = userStreams[u];
        mcs[u] = 0.0;
        ZD::config::assign(codings[u].f1, codingWord(userLdpc[u]));
    }
    cfg.b_init(bandwidth, users, mcs, positions, streams, s.groupID, s.stbc, codings, gi);
    return nsym;
}

}  // namespace

bool vhtsigaRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                    const coder::array<creal32_T, 3>& chanEst, float noiseVar, const coder::array<char, 2>& cbw,
                    const char* decision, signed char bits[48])
{
    static constexpr bool kQuadrature[2] = {false, true};
    return ZD::wlan::internal::recoverTwoSymbolSig(instance, samples, chanEst, noiseVar, cbw, decision, kQuadrature,
                                                   bits);
}

double helperVHTConfigRecover(const coder::array<signed char, 1>& lsigBits, const coder::array<signed char, 1>& sigaBits,
                              ZD::b_wlanVHTConfig& cfg, double& txTime)
{
    const coder::array<signed char, 1> none;
    signed char crc[8];
    double sigbLength = 0.0;
    bool failed = false;
    return recover(lsigBits, sigaBits, none, 0.0, cfg, crc, txTime, sigbLength, failed);
}

double b_helperVHTConfigRecover(const coder::array<signed char, 1>& lsigBits,
                                const coder::array<signed char, 1>& sigaBits,
                                const coder::array<signed char, 1>& sigbBits, double user, ZD::b_wlanVHTConfig& cfg,
                                signed char crc[8], double& txTime, double& sigbLength, bool& failed)
{
    failed = false;
    for (int i = 0; i < 8; ++i) crc[i] = 0;
    sigbLength = 0.0;
    return recover(lsigBits, sigaBits, sigbBits, user, cfg, crc, txTime, sigbLength, failed);
}
