// Recovery after a damaged start: a PPDU cut short and followed at once by a
// whole copy of itself, for every format. The cut PPDU fails (its SIG check,
// its FCS, or its claimed length runs into the copy); the search must then
// resume inside its span, so that the copy is found and decoded once.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "receive_test_support.h"

namespace {

using namespace rx_api_test;

struct CutCase : tx_test::SingleUserPPDU {
    const char* name;
    std::vector<double> cuts;
    // Idle after the copy; a long one (5.6 ms, the longest legacy length)
    // lets the span a cut PPDU's misread L-SIG claims pass as well, after
    // which nothing more may be reported.
    double tailUs = 30;
};

std::vector<std::uint8_t> payload(std::uint8_t salt) { return tx_test::mpdu(300, salt); }

// The PPDU's waveform on the int16 scale, one user with one MPDU.
std::vector<cf> wave(const CutCase& c, const std::vector<std::uint8_t>& mpdu)
{
    std::string refusal;
    std::vector<cf> x = tx_test::singleUserWave(c, mpdu, refusal);
    EXPECT_EQ(refusal, "");
    for (cf& v : x) v *= kPeak;
    return x;
}

// The MPDUs a run reported, good and flagged, as (octets, failed).
struct Reported {
    std::vector<std::vector<std::uint8_t>> good;
    int flagged = 0;
    int ppdus = 0;
};

Reported receive(const std::vector<cf>& x, std::uint16_t cbw)
{
    BasebandWrapper rx;
    Reported out;
    for (const auto& r : reported(rx.basebandSignal2Frame(x.data(), static_cast<std::uint32_t>(x.size()), 1,
                                                          rxParams(cbw, 0)))) {
        ++out.ppdus;
        for (std::size_t u = 0; u < r->mpdus.size(); ++u) {
            for (std::size_t j = 0; j < r->mpdus[u].size(); ++j) {
                if (r->mpduFailed[u][j]) {
                    ++out.flagged;
                } else {
                    out.good.push_back(r->mpdus[u][j]);
                }
            }
        }
    }
    return out;
}

// Where the first PPDU is cut, as fractions of its length: inside its data
// field unless a case says otherwise.
const std::vector<double> kInData = {0.4, 0.65, 0.8, 0.9};

// Cut inside the L-STF or L-LTF: the copy's L-STF continues the cut one's and
// is found by its L-LTF; or cut inside the training fields before the place
// the search resumes at after the failed data. At some of these cuts the cut
// PPDU's L-SIG, read at a timing merged with the copy's L-STF or over it,
// passes its checks and claims a span far past the end of the samples: the
// copy, a fresh preamble inside that span, must be found all the same
// (Non-HT 0.025, HT 0.1, VHT 0.075 and 0.1, HE SU 0.05, EHT SU 0.2, EHT MU
// 0.075).
std::vector<double> alsoAt(std::vector<double> cuts)
{
    cuts.insert(cuts.end(), kInData.begin(), kInData.end());
    return cuts;
}

const CutCase kCutCases[] = {
    {{0, 20, 0, 0, {}}, "Non-HT 6 Mbit/s", kInData},
    {{0, 20, 7, 0, {}}, "Non-HT 54 Mbit/s", alsoAt({0.025, 0.05, 0.075, 0.1})},
    {{0, 20, 7, 0, {}}, "Non-HT 54 Mbit/s, cut in its L-SIG", {0.25}},
    {{0, 20, 7, 0, {}}, "Non-HT 54 Mbit/s, cut in its L-STF, a long idle after", {0.025}, 5600},
    {{1, 20, 3, 0, {}}, "HT MCS 3", alsoAt({0.025, 0.05, 0.1, 0.225})},
    {{1, 20, 3, 0, {}}, "HT MCS 3, cut in its L-LTF, a long idle after", {0.1}, 5600},
    {{2, 80, 4, 0, {}}, "VHT 80 MHz MCS 4", alsoAt({0.025, 0.075, 0.1, 0.125, 0.5, 0.525, 0.55})},
    {{3, 20, 5, 0, {}}, "HE SU MCS 5", alsoAt({0.025, 0.05, 0.075, 0.35, 0.375})},
    {{3, 20, 5, 0, {}}, "HE SU MCS 5, cut in its L-STF, a long idle after", {0.05}, 5600},
    {{4, 20, 3, 0, {192}}, "HE MU one 242-tone RU", kInData},
    {{5, 160, 4, 1, {}}, "EHT SU 160 MHz LDPC", alsoAt({0.025, 0.05, 0.1, 0.2, 0.55, 0.6})},
    {{6, 20, 3, 1, {64}}, "EHT MU one 242-tone RU", {0.025, 0.075, 0.3, 0.325, 0.4, 0.65, 0.8}},
};

TEST(ReceiveImpairmentsRecovery, ACutPPDUDoesNotHideTheCopyBehindIt)
{
    for (const CutCase& c : kCutCases) {
        const std::vector<std::uint8_t> mpdu = payload(c.format);
        const std::vector<cf> x = wave(c, mpdu);
        ASSERT_FALSE(x.empty()) << c.name;
        for (const double f : c.cuts) {
            SCOPED_TRACE(std::string(c.name) + ", cut at " + std::to_string(f));
            Stream s;
            s.idle(400 * c.cbw / 20);
            s.ppdu(std::vector<cf>(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(f * double(x.size()))));
            s.ppdu(x);
            s.idle(static_cast<std::size_t>(c.tailUs * c.cbw));
            const Reported r = receive(s.samples, c.cbw);
            // The copy exactly once; the cut PPDU at most flagged.
            EXPECT_EQ(r.good.size(), 1U);
            EXPECT_TRUE(r.good.empty() || r.good[0] == withFCS(mpdu));
            EXPECT_LE(r.ppdus, 2);
        }
    }
}

// Long PPDUs of every format at 15 dB SNR, handed over in blocks of 1000
// samples: each waits for the rest of its span over dozens of calls, and the
// search for a fresh preamble inside that span runs over all of its data. None
// may be given up for a false find; each decodes once.
TEST(ReceiveImpairmentsRecovery, LongPPDUsWaitingForTheirSamplesAreNotGivenUp)
{
    const CutCase kLong[] = {
        {{0, 20, 0, 0, {}}, "Non-HT 6 Mbit/s", {}},       {{1, 20, 0, 0, {}}, "HT MCS 0", {}},
        {{2, 80, 0, 0, {}}, "VHT 80 MHz MCS 0", {}},      {{3, 20, 0, 0, {}}, "HE SU MCS 0", {}},
        {{4, 20, 0, 0, {192}}, "HE MU one 242-tone RU", {}}, {{5, 80, 0, 1, {}}, "EHT SU 80 MHz LDPC", {}},
        {{6, 20, 0, 1, {64}}, "EHT MU one 242-tone RU", {}},
    };
    std::mt19937 rng(5);
    for (const CutCase& c : kLong) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> mpdu = tx_test::mpdu(1500, c.format);
        std::string refusal;
        const std::vector<cf> x = tx_test::singleUserWave(c, mpdu, refusal);
        ASSERT_EQ(refusal, "");
        ChannelSpec spec;
        spec.cbw = c.cbw;
        spec.snrDb = 15;
        spec.cfoHz = 20e3;
        const std::vector<cf> s = channel(spec, x, rng);
        ASSERT_GT(x.size(), 20000U);
        BasebandWrapper rx;
        std::vector<std::vector<std::uint8_t>> good;
        int ppdus = 0;
        int givenUp = 0;
        constexpr std::size_t kBlock = 1000;
        for (std::size_t at = 0; at < s.size(); at += kBlock) {
            const auto n = static_cast<std::uint32_t>(std::min(kBlock, s.size() - at));
            const auto results = rx.basebandSignal2Frame(s.data() + at, n, 1, rxParams(c.cbw, static_cast<std::int64_t>(at)));
            for (const auto& r : results) givenUp += r->cutByFreshPreamble ? 1 : 0;
            for (const auto& r : reported(results)) {
                ++ppdus;
                for (std::size_t u = 0; u < r->mpdus.size(); ++u) {
                    for (std::size_t j = 0; j < r->mpdus[u].size(); ++j) {
                        if (!r->mpduFailed[u][j]) good.push_back(r->mpdus[u][j]);
                    }
                }
            }
        }
        EXPECT_EQ(ppdus, 1);
        EXPECT_EQ(givenUp, 0);
        ASSERT_EQ(good.size(), 1U);
        EXPECT_EQ(good[0], withFCS(mpdu));
    }
}

// A replayed recording of twelve frames, 40 us apart, handed over in blocks:
// one 2 ms frame is cut short after 300 us (its claimed span covers the next
// eight frames), one has its data overwritten by noise. Only those two are
// lost, every other frame is decoded once, in order; the cut one, given up
// for the next frame's preamble, is reported so with its start.
TEST(ReceiveImpairmentsRecovery, DamagedBurstsInARecordingLoseOnlyThemselves)
{
    BasebandWrapper tx;
    constexpr int kFrames = 12, kCut = 3, kNoisy = 7;
    Stream s;
    s.idle(600);
    std::vector<std::vector<std::uint8_t>> expected;
    for (int k = 0; k < kFrames; ++k) {
        const bool longFrame = k == kCut;
        auto p = tx_test::params(k % 3 == 1 ? 1 : 0, longFrame ? 0 : static_cast<std::uint8_t>(k % 4 + 2));
        p.scramblerSeed = static_cast<std::uint8_t>(11 + k);
        const std::vector<std::uint8_t> mpdu = tx_test::mpdu(longFrame ? 1500 : 120 + 10 * k, static_cast<std::uint8_t>(k));
        std::vector<cf> x;
        tx.frame2BasebandSignal(mpdu, p, &x, nullptr);
        for (cf& v : x) v *= kPeak;
        if (k == kCut) {
            x.resize(6000);  // 300 us of a 2 ms frame
        } else if (k == kNoisy) {
            replaceByNoise(x, 800, x.size(), 3);
        } else {
            expected.push_back(withFCS(mpdu));
        }
        s.ppdu(x);
        s.idle(800);
    }
    s.idle(40000);  // the channel stays idle past the cut frame's claimed end
    BasebandWrapper rx;
    std::vector<std::vector<std::uint8_t>> good;
    std::vector<std::int64_t> givenUp;
    int flagged = 0;
    constexpr std::size_t kBlock = 4096;
    for (std::size_t at = 0; at < s.samples.size(); at += kBlock) {
        BasebandRxDecodingParameters q = rxParams(20, static_cast<std::int64_t>(at));
        const auto n = static_cast<std::uint32_t>(std::min(kBlock, s.samples.size() - at));
        const auto results = rx.basebandSignal2Frame(s.samples.data() + at, n, 1, q);
        for (const auto& r : results) {
            if (r->cutByFreshPreamble) givenUp.push_back(r->packetStartHardwareIndex);
        }
        for (const auto& r : reported(results)) {
            for (std::size_t j = 0; j < r->mpdus[0].size(); ++j) {
                if (r->mpduFailed[0][j]) {
                    ++flagged;
                } else {
                    good.push_back(r->mpdus[0][j]);
                }
            }
        }
    }
    EXPECT_EQ(good, expected);
    EXPECT_LE(flagged, 2);
    ASSERT_EQ(givenUp.size(), 1U);
    EXPECT_NEAR(double(givenUp[0]), double(s.starts[kCut]), 1.0);
}

// 6 Mbit/s Non-HT frames whose first data symbol passed the old repetition
// test (correlation peaks a symbol apart) and whose next two symbols then
// passed the 4-bit HE-SIG-A check: each was taken for HE and dropped. Every
// one decodes as the legacy frame its valid L-SIG describes.
TEST(ReceiveImpairmentsRecovery, LegacyFramesThatLookLikeHEAreDecoded)
{
    struct Frame {
        int octets;
        std::uint8_t seed;
    };
    std::vector<Frame> frames = {{24, 68}, {60, 41}, {300, 117}, {1000, 41}, {1500, 89}};
    // And every scrambler seed at one length (seed 41 among them tripped it).
    for (int seed = 1; seed <= 127; ++seed) frames.push_back({100, static_cast<std::uint8_t>(seed)});
    BasebandWrapper tx;
    for (const Frame& f : frames) {
        SCOPED_TRACE(std::to_string(f.octets) + " octets, seed " + std::to_string(f.seed));
        auto p = tx_test::params(0, 0);
        p.scramblerSeed = f.seed;
        const std::vector<std::uint8_t> mpdu = tx_test::mpdu(f.octets, 3);
        std::vector<cf> wave;
        tx.frame2BasebandSignal(mpdu, p, &wave, nullptr);
        ASSERT_FALSE(wave.empty());
        BasebandWrapper rx;
        const auto results = decodeAlone(rx, wave, 20);
        EXPECT_EQ(results.size(), 1U);
        if (results.size() != 1 || results[0]->mpdus.size() != 1 || results[0]->mpdus[0].size() != 1) {
            ADD_FAILURE() << "not decoded as one legacy frame";
            continue;
        }
        EXPECT_EQ(results[0]->packetFormat, 0);
        EXPECT_TRUE(fcsMatches(results[0]->mpdus[0][0]));
        EXPECT_EQ(results[0]->mpdus[0][0], withFCS(mpdu));
    }
}

}  // namespace
