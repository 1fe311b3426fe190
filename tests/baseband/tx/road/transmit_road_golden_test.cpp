// Reference outputs of the transmit road: a table of waveforms over every
// format the road sends (Non-HT, HT, VHT, HE SU, extended-range SU, HE MU,
// EHT SU, EHT MU), both codes and one to four streams, each reduced to a
// 64-bit FNV-1a hash of the bytes of its double, float and int16 outputs.
// The hashes were taken from the road as it stood before its speed work;
// any change of one output sample (one bit of one double) shows here. The
// int16 output is the same on every architecture; the double and float ones
// differ in their last bits with the libraries' rounding, and their hashes
// are recorded per architecture.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "baseband/tx/road/tx_road_state.h"
#include "tests/baseband/support/architecture_hashes.h"

namespace {

using ZD::coder::array;

struct GoldenCase {
    const char* name;
    std::uint8_t format;
    CBWEnum cbw;
    double mcs;
    int streams;
    CodingSchemeEnum coding;
    int users;
    std::initializer_list<double> allocation;
    bool extendedRange;
    GIEnum gi;
    int octets;
    golden::ArchitectureHashes waveformHash;
    golden::ArchitectureHashes singleHash;
    std::uint64_t int16Hash;
};

std::uint64_t fnv1a(const void* data, std::size_t bytes)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ULL;
    }
    return h;
}

template <typename T>
std::uint64_t hashOf(const array<T, 2>& a)
{
    const std::int64_t shape[2] = {a.size(0), a.size(1)};
    std::uint64_t h = fnv1a(shape, sizeof shape);
    return h ^ fnv1a(a.data(), static_cast<std::size_t>(a.numel()) * sizeof(T));
}

TxParameters parametersOf(const GoldenCase& c)
{
    TxParameters p;
    p.frameFormat = c.format;
    p.cbw = c.cbw;
    p.guardInterval = c.gi;
    p.numTxAntennas = c.streams;
    p.mcs.set_size(1, c.users);
    p.numSTS.set_size(1, c.users);
    p.coding.set_size(1, c.users);
    for (int u = 0; u < c.users; ++u) {
        p.mcs[u] = c.mcs;
        p.numSTS[u] = c.streams;
        p.coding[u] = c.coding;
    }
    p.allocationIndex.set_size(1, static_cast<int>(c.allocation.size()));
    int i = 0;
    for (double a : c.allocation) p.allocationIndex[i++] = a;
    p.txHEExtendedRange = c.extendedRange;
    p.scramblerSeed = 71;
    p.samplingRate = static_cast<double>(static_cast<int>(c.cbw)) * 1e6;
    p.floatOutputRequested = true;
    p.int16OutputRequested = true;
    return p;
}

array<ZD::cell_wrap_2, 1> mpdus(int octets)
{
    array<ZD::cell_wrap_2, 1> lists;
    lists.set_size(1);
    lists[0].f1.set_size(1, 1);
    lists[0].f1[0].f1.set_size(octets);
    for (int i = 0; i < octets; ++i) lists[0].f1[0].f1[i] = static_cast<unsigned char>(i * 37 + 11);
    return lists;
}

constexpr auto BCC = CodingSchemeEnum::BCC;
constexpr auto LDPC = CodingSchemeEnum::LDPC;
constexpr auto G800 = GIEnum::GI800;
constexpr auto G400 = GIEnum::GI400;
constexpr auto G3200 = GIEnum::GI3200;

const GoldenCase cases[] = {
    {"NonHT_6Mbps", 0, CBWEnum::CBW20, 0, 1, BCC, 1, {}, false, G800, 100,
     {0xc2beb80712e7a32dULL, 0xe050013684716dddULL}, {0x9a9307d2ab883808ULL, 0x9a9307d2ab883808ULL}, 0x9f746eb588671666ULL},
    {"NonHT_54Mbps", 0, CBWEnum::CBW20, 7, 1, BCC, 1, {}, false, G800, 1500,
     {0xe5a270848a19023cULL, 0x578ab268991dc7f5ULL}, {0xb6a0dff95fff10e8ULL, 0xb6a0dff95fff10e8ULL}, 0x047afe802cb77bbbULL},
    {"NonHT_40MHz_duplicate", 0, CBWEnum::CBW40, 4, 1, BCC, 1, {}, false, G800, 300,
     {0x4c4651a2b1e8e097ULL, 0x3485319cce2df744ULL}, {0x12671a49184fb44eULL, 0x12671a49184fb44eULL}, 0x8da5137a6c5375fbULL},
    {"HT_MCS7_20MHz", 1, CBWEnum::CBW20, 7, 1, BCC, 1, {}, false, G800, 1500,
     {0x3a3ad0a9d0d21991ULL, 0x4ac892d855dd6b03ULL}, {0x1830568852fcbf75ULL, 0xe21de76e9f3d1f87ULL}, 0xe2f1b2ad0a82117cULL},
    {"HT_MCS11_40MHz_2SS_LDPC_shortGI", 1, CBWEnum::CBW40, 3, 2, LDPC, 1, {}, false, G400, 700,
     {0xd0a339228cc92497ULL, 0x5152c1fcd30b18f8ULL}, {0xb8cb8fdd4dbbd48cULL, 0x2550242dbc43c70ULL}, 0x06fd80acdf07106cULL},
    {"HT_MCS21_20MHz_3SS", 1, CBWEnum::CBW20, 5, 3, BCC, 1, {}, false, G800, 400,
     {0x780e12ca2b241558ULL, 0xe7f945255218925ULL}, {0x5ab5dd45d98fc46cULL, 0x88d3dade4e5515c7ULL}, 0x00ec310aca407b5bULL},
    {"VHT_80MHz_MCS9_2SS_LDPC", 2, CBWEnum::CBW80, 9, 2, LDPC, 1, {}, false, G800, 8000,
     {0xc9507835a6d8a2b7ULL, 0x3a2abbef94521cb8ULL}, {0x8c57af4e2883b89bULL, 0x45be5150d0165721ULL}, 0xfcbc316d7e397834ULL},
    {"VHT_20MHz_MCS4_4SS", 2, CBWEnum::CBW20, 4, 4, BCC, 1, {}, false, G800, 600,
     {0x245c1e7471bac503ULL, 0x5b1e46480bc8ad6eULL}, {0xdf37845c22e6e306ULL, 0xe337fcef5b536906ULL}, 0x8f54b2ea0d7e7e96ULL},
    {"VHT_160MHz_MCS7_1SS_LDPC", 2, CBWEnum::CBW160, 7, 1, LDPC, 1, {}, false, G400, 2000,
     {0xe7de40eb3aa2b59fULL, 0x883faafbe019d72eULL}, {0x88681c1e2896bc61ULL, 0x88681c1e2896bc61ULL}, 0x7d83e0cb8ebc9d92ULL},
    {"HESU_80MHz_MCS11_LDPC", 3, CBWEnum::CBW80, 11, 1, LDPC, 1, {}, false, G800, 4000,
     {0x5c13b2216bfc5268ULL, 0x84e5cac260d9faf6ULL}, {0xc58f26fe7592ba45ULL, 0xda1aef258e2c24a6ULL}, 0xdff0613ec6498a8aULL},
    {"HESU_20MHz_MCS3_2SS", 3, CBWEnum::CBW20, 3, 2, BCC, 1, {}, false, G3200, 500,
     {0xf33b6b5a4548fbc1ULL, 0x84454873fbb68366ULL}, {0xd13c2cd5425959ceULL, 0xd61f87c9cbb2cd95ULL}, 0x7d83a96820c4deeeULL},
    {"HESU_160MHz_MCS11_2SS_LDPC", 3, CBWEnum::CBW160, 11, 2, LDPC, 1, {}, false, G800, 8000,
     {0xbdbe8c7c56c9b964ULL, 0x113db4b3034fb7bbULL}, {0xb9fa93a024a3eaf5ULL, 0x374a538037eb3da8ULL}, 0x3ac11f8d9b8b7a2fULL},
    {"HEERSU_20MHz_MCS2", 3, CBWEnum::CBW20, 2, 1, BCC, 1, {}, true, G800, 200,
     {0xe8900c0e458bef02ULL, 0xb4958edd99ce77b2ULL}, {0x4f8ed323715d7883ULL, 0x4f8ed323715d7883ULL}, 0xd81ace8fd81d658eULL},
    {"HEMU_20MHz_two_users", 4, CBWEnum::CBW20, 3, 1, BCC, 2, {192, 192}, false, G3200, 300,
     {0x30e0c961df0279d3ULL, 0x6ef1e88e4ed68548ULL}, {0x6e15ab38dc96258aULL, 0x6e15ab38dc96258aULL}, 0xbd29822e4d10e1c9ULL},
    {"EHTSU_160MHz_MCS13_LDPC", 5, CBWEnum::CBW160, 13, 1, LDPC, 1, {}, false, G800, 8000,
     {0x0082243a6ba5fd41ULL, 0x207be6d8a43dcde8ULL}, {0x950855ee5e00b04aULL, 0x950855ee5e00b04aULL}, 0x469ee4278d092b44ULL},
    {"EHTSU_20MHz_MCS9_2SS_LDPC", 5, CBWEnum::CBW20, 9, 2, LDPC, 1, {}, false, G800, 800,
     {0xd580efae62ef0bb0ULL, 0x45a7c7ada5f61bb8ULL}, {0x8807f99afa9c04ccULL, 0x357e5051a10fd8b3ULL}, 0xe4c0894d0690c22fULL},
    {"EHTMU_20MHz_9RUs", 6, CBWEnum::CBW20, 7, 1, LDPC, 9, {0}, false, G800, 1000,
     {0x293fd5fd97e9628dULL, 0x438a88496e5f069dULL}, {0x2fa8d8e88887d8dcULL, 0x2fa8d8e88887d8dcULL}, 0x9652badd2120c969ULL},
};

TEST(TransmitRoadGolden, EveryOutputSampleAsRecorded)
{
    ZuvevuriruZedudored engine;
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Twice on one engine: the second call runs on warm caches and scratch.
        for (int call = 0; call < 2; ++call) {
            const TxParameters p = parametersOf(c);
            array<creal_T, 2> waveform;
            array<creal32_T, 2> single;
            array<cint16_T, 2> int16;
            TxConfigurationSet configurations;
            engine.Frame2PPDUSignal(mpdus(c.octets), &p, false, waveform, single, int16, &configurations);
            ASSERT_EQ(lastTransmitRefusal(&engine), "");
            ASSERT_GT(waveform.numel(), 0);
            EXPECT_EQ(hashOf(int16), c.int16Hash) << std::hex << "0x" << hashOf(int16);
            if (const auto want = golden::onThisArchitecture(c.waveformHash)) {
                EXPECT_EQ(hashOf(waveform), *want) << std::hex << "double 0x" << hashOf(waveform);
            }
            if (const auto want = golden::onThisArchitecture(c.singleHash)) {
                EXPECT_EQ(hashOf(single), *want) << std::hex << "float 0x" << hashOf(single);
            }
        }
    }
}

}  // namespace
