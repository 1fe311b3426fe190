// Captures whose PPDUs the standard packet detector used to time late or
// early (tests/data/rx-timing, written by its make_cases.py): a Non-HT
// capture through a channel with CFO and sampling offset, a VHT MCS 7 PPDU
// and a short-GI HT MCS 4 PPDU with a flag of the noise ahead of their L-STF,
// and two-stream HT PPDUs of an independent transmitter through a two-tap
// 2x2 channel, whose second transmit antenna's cyclically shifted L-LTF can
// be the stronger copy. Both detectors decode each with the MPDUs that were
// sent, starting where the PPDU was placed (the two-stream ones with no
// timing slope left in their CSI).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "receive_test_support.h"

namespace {

using rx_api_test::cf;
using Results = std::vector<std::shared_ptr<BasebandRxDecodingResult>>;

std::string casePath(const std::string& name) { return std::string(ZUV_TEST_DATA_DIR) + "/rx-timing/" + name; }

std::vector<cf> samplesOf(const std::string& name)
{
    std::ifstream in(casePath(name), std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::vector<cf> x;
    float iq[2];
    while (in.read(reinterpret_cast<char*>(iq), sizeof iq)) x.emplace_back(iq[0], iq[1]);
    return x;
}

// The antennas' files one after the other, scaled by `scale`, or so that the
// largest component is 8000 on the int16 scale where `scale` is 0.
std::vector<cf> capture(const std::vector<std::string>& files, float scale = 0.0F)
{
    std::vector<cf> x;
    for (const std::string& f : files) {
        const std::vector<cf> a = samplesOf(f);
        x.insert(x.end(), a.begin(), a.end());
    }
    if (scale == 0.0F) {
        float peak = 0.0F;
        for (const cf& v : x) peak = std::max({peak, std::fabs(v.real()), std::fabs(v.imag())});
        scale = 8000.0F / peak;
    }
    for (cf& v : x) v *= scale;
    return x;
}

struct TruePPDU {
    std::int64_t start = 0;
    std::vector<std::vector<std::uint8_t>> mpdus;
};

// One tap of a 2x2 channel: its delay in samples and its gains [receive
// antenna][transmit antenna].
struct Tap {
    int delay = 0;
    std::complex<double> gain[2][2];
};

std::vector<std::uint8_t> octets(const std::string& hex)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

std::vector<TruePPDU> truthOf(const std::string& name, std::vector<Tap>* taps = nullptr)
{
    std::ifstream in(casePath(name));
    EXPECT_TRUE(in) << name;
    std::vector<TruePPDU> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "tap" && taps != nullptr) {
            Tap t;
            words >> t.delay;
            for (auto& row : t.gain) {
                for (std::complex<double>& g : row) {
                    double re = 0, im = 0;
                    words >> re >> im;
                    g = {re, im};
                }
            }
            taps->push_back(t);
        } else if (kind == "ppdu") {
            out.emplace_back();
            words >> out.back().start;
        } else if (kind == "mpdu" && !out.empty()) {
            std::string hex;
            words >> hex;
            out.back().mpdus.push_back(octets(hex));
        }
    }
    return out;
}

Results decoded(const std::vector<cf>& x, int antennas, bool standardDetector)
{
    BasebandRxDecodingParameters p = rx_api_test::rxParams(20, 0);
    p.useStandardPacketDetector = standardDetector ? 1 : 0;
    BasebandWrapper rx;
    const auto rows = static_cast<std::uint32_t>(x.size() / static_cast<std::size_t>(antennas));
    return rx_api_test::reported(rx.basebandSignal2Frame(x.data(), rows, static_cast<std::uint8_t>(antennas), p));
}

// The MPDUs of the first user, each with its FCS passed.
std::vector<std::vector<std::uint8_t>> goodMPDUs(const BasebandRxDecodingResult& r)
{
    std::vector<std::vector<std::uint8_t>> out;
    if (r.mpdus.empty()) return out;
    for (std::size_t m = 0; m < r.mpdus[0].size(); ++m) {
        if (!r.mpduFailed[0][m] && rx_api_test::fcsMatches(r.mpdus[0][m])) out.push_back(r.mpdus[0][m]);
    }
    return out;
}

// Each PPDU of the truth reported once, decoded, with its MPDUs, at its start.
void expectTruth(const Results& results, const std::vector<TruePPDU>& truth, const std::string& what)
{
    ASSERT_EQ(results.size(), truth.size()) << what;
    for (std::size_t k = 0; k < truth.size(); ++k) {
        const BasebandRxDecodingResult& r = *results[k];
        EXPECT_TRUE(r.decodingFinished) << what << " PPDU " << k;
        EXPECT_EQ(r.packetStartHardwareIndex, truth[k].start) << what << " PPDU " << k;
        EXPECT_EQ(goodMPDUs(r), truth[k].mpdus) << what << " PPDU " << k;
    }
}

// The short-GI HT cut with `lead` samples before its PPDU.
std::vector<cf> htCutWithLead(const std::vector<cf>& withLongestLead, std::int64_t longestLead, std::int64_t lead)
{
    return std::vector<cf>(withLongestLead.begin() + (longestLead - lead), withLongestLead.end());
}

class ReceiveTimingCases : public ::testing::TestWithParam<bool> {};

TEST_P(ReceiveTimingCases, NonHTCaptureGivesBothPPDUsWithTheirLengths)
{
    // Its README's scale; the two 36 Mbit/s PPDUs (128 and 528 octets with
    // the FCS) begin at 1896 and 5000, behind a channel that may put the
    // strongest path one sample later.
    const Results r = decoded(capture({"cut_p93_24_703_a.cf32"}, 1131.0F), 1, GetParam());
    ASSERT_EQ(r.size(), 2U);
    const std::int64_t starts[] = {1896, 5000};
    const std::size_t lengths[] = {128, 528};
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(r[k]->packetFormat, 0) << k;
        EXPECT_GE(r[k]->packetStartHardwareIndex, starts[k]) << k;
        EXPECT_LE(r[k]->packetStartHardwareIndex, starts[k] + 1) << k;
        const auto good = goodMPDUs(*r[k]);
        ASSERT_EQ(good.size(), 1U) << k;
        EXPECT_EQ(good[0].size(), lengths[k]) << k;
    }
}

TEST_P(ReceiveTimingCases, VHTAndShortGIHTPPDUsBehindANoiseFlagDecode)
{
    expectTruth(decoded(capture({"vht7_cut_b.cf32"}), 1, GetParam()), truthOf("vht7_cut_b.truth.txt"), "VHT");
    // The HT cut as it was first cut out, 1500 samples before its PPDU.
    std::vector<TruePPDU> ht = truthOf("ht4_sgi_lead1578.truth.txt");
    ASSERT_EQ(ht.size(), 1U);
    const std::int64_t longest = ht[0].start;
    ht[0].start = 1500;
    expectTruth(decoded(htCutWithLead(capture({"ht4_sgi_lead1578.cf32"}), longest, 1500), 1, GetParam()), ht, "HT");
}

TEST_P(ReceiveTimingCases, ShortGIHTPPDUDecodesAtEveryLead)
{
    std::vector<TruePPDU> truth = truthOf("ht4_sgi_lead1578.truth.txt");
    ASSERT_EQ(truth.size(), 1U);
    const std::int64_t longest = truth[0].start;
    const std::vector<cf> x = capture({"ht4_sgi_lead1578.cf32"});
    for (std::int64_t lead = 1500; lead <= longest; lead += 2) {
        truth[0].start = lead;
        expectTruth(decoded(htCutWithLead(x, longest, lead), 1, GetParam()), truth, "lead " + std::to_string(lead));
    }
}

// The timing slope, in samples, left in one stream's CSI at one receive
// antenna (HT CSI being tones x streams x antennas) once the channel of the
// taps and the stream's cyclic shift in the HT fields (0 and -400 ns for two
// streams) are taken off.
double residualSlope(const BasebandRxDecodingResult& r, const std::vector<Tap>& taps, int stream, int antenna)
{
    const int tones = r.csiDims[0][0];
    const std::vector<std::int16_t>& index = r.csiSubcarrierIndices[0];
    const std::complex<float>* csi = r.csi[0].data() + tones * (stream + r.csiDims[0][1] * antenna);
    const double shift = stream == 0 ? 0.0 : -8.0;
    std::vector<std::complex<double>> left(static_cast<std::size_t>(tones));
    for (int k = 0; k < tones; ++k) {
        std::complex<double> h = 0;
        for (const Tap& t : taps) h += t.gain[antenna][stream] * std::polar(1.0, -2 * M_PI * index[k] * t.delay / 64);
        h *= std::polar(1.0, -2 * M_PI * index[k] * shift / 64);
        left[static_cast<std::size_t>(k)] = std::complex<double>(csi[k]) / h;
    }
    std::complex<double> turn = 0;
    for (int k = 0; k + 1 < tones; ++k) {
        if (index[k + 1] - index[k] == 1) turn += left[static_cast<std::size_t>(k) + 1] * std::conj(left[k]);
    }
    return -std::arg(turn) * 64 / (2 * M_PI);
}

const std::vector<std::string> kTwoStreamFiles = {"csi_peer_cut_0.cf32", "csi_peer_cut_1.cf32"};

// The second transmit antenna sends its L-LTF cyclically shifted 200 ns (4
// samples) ahead, and through this channel that copy can be the stronger:
// the standard detector, up to half an L-STF period early at this SNR,
// leaves it inside the fine-timing window, where it must be passed over.
TEST_P(ReceiveTimingCases, TwoStreamPPDUsStartWhereTheyWerePlacedWithNoSlopeInTheirCSI)
{
    std::vector<Tap> taps;
    const std::vector<TruePPDU> truth = truthOf("csi_peer_cut.truth.txt", &taps);
    ASSERT_EQ(taps.size(), 2U);
    const Results r = decoded(capture(kTwoStreamFiles), 2, GetParam());
    expectTruth(r, truth, "two-stream HT");
    for (std::size_t k = 0; k < r.size(); ++k) {
        ASSERT_EQ(r[k]->csiDims.size(), 1U) << k;
        ASSERT_EQ(r[k]->csiDims[0][1], 2) << k;
        ASSERT_EQ(r[k]->csiDims[0][2], 2) << k;
        for (int stream = 0; stream < 2; ++stream) {
            for (int antenna = 0; antenna < 2; ++antenna) {
                EXPECT_NEAR(residualSlope(*r[k], taps, stream, antenna), 0.0, 0.25)
                    << "PPDU " << k << " stream " << stream << " antenna " << antenna;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Detectors, ReceiveTimingCases, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Standard" : "Fast"; });

}  // namespace
