// The post-FEC pad bits that the HE and EHT data fields put behind the coded
// bits of the last symbol, for each padding source of the configuration.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "baseband/config/parameters/coding_parameters_eht.h"
#include "baseband/config/parameters/coding_parameters_he.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/data/data_field_context.h"
#include "baseband/tx/data_eht/eht_data.h"
#include "baseband/tx/data_he/he_data.h"
#include "tests/baseband/tx/data_he_eht/he_eht_data_test_support.h"

namespace {

using hedata::array;

// The standard's reference generator with seed 73 and with 5489 (which a
// seed of 0 stands for): the first 16 pad bits, floor(2u) per draw.
const char* const kSeed73 = "1111000110010101";
const char* const kSeed5489 = "1101100111011010";
// The list 1 0 1 repeated over seven bits.
const char* const kList101 = "1011011";

// The padded coded bits of the last user the engine encoded (padded where the
// encoder left them): its last `count` bits are the pad bits of the last symbol.
std::string padBits(ZuvevuriruZedudored& engine, int count)
{
    const array<signed char, 1>& bits = ZD::wlan::internal::engineDataFieldState(&engine).scratch.ldpcCoded;
    std::string s;
    for (int i = bits.numel() - count; i < bits.numel(); ++i) s += static_cast<char>('0' + bits[i]);
    return s;
}

struct Padded {
    std::string bits;
    int count;
};

// HE SU, 20 MHz BCC MCS 0, an APEP length whose last symbol has at least 16
// pad bits.
Padded heField(ZuvevuriruZedudored& engine, const std::function<void(ZD::wlanHESUConfig&)>& source)
{
    ZD::wlan::internal::HeCodingParameters r;
    ZD::wlanHESUConfig cfg;
    for (double apep = 60;; ++apep) {
        cfg = hedata::heSU("CBW20", 0, 1, "BCC", 3.2, apep);
        double nsymInit, mSTBC, a, aInit;
        bool extra;
        ZD::wlan::internal::heCodingParameters(&cfg, r, nsymInit, mSTBC, a, aInit, extra);
        if (r.NumPostFECPadBits >= 16) break;
    }
    source(cfg);
    array<creal_T, 2> y;
    ZD::wlan::internal::heData(&engine, hedata::psduList({r.PSDULength}), cfg, zdtest::row({93}), y);
    const int count = static_cast<int>(r.NumPostFECPadBits);
    return {padBits(engine, count), count};
}

// EHT SU, 20 MHz, an APEP length whose last symbol has at least 16 pad bits.
Padded ehtField(ZuvevuriruZedudored& engine, const std::function<void(ZD::b_wlanEHTUser&)>& source)
{
    ZD::wlan::internal::EhtCodingParameters r;
    ZD::d_wlanEHTMUConfig cfg;
    for (double apep = 60;; ++apep) {
        cfg = hedata::ehtSU(engine, 20, 1, apep);
        array<ZD::wlan::internal::EhtCodingParameters, 1> records;
        ZD::wlan::internal::ehtDataSymbols(cfg, &records);
        r = records[0];
        if (r.NumPostFECPadBits >= 16) break;
    }
    source(cfg.User[0]);
    array<creal_T, 2> y;
    ZD::wlan::internal::ehtData(&engine, hedata::psduList({r.PSDULength}), cfg, zdtest::row({93}), y);
    const int count = static_cast<int>(r.NumPostFECPadBits);
    return {padBits(engine, count), count};
}

array<signed char, 2> heList(std::initializer_list<int> bits)
{
    array<signed char, 2> list;
    list.set_size(static_cast<int>(bits.size()), 1);
    int i = 0;
    for (int b : bits) list[i++] = static_cast<signed char>(b);
    return list;
}

std::string repeated(const std::string& pattern, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i) s += pattern[static_cast<std::size_t>(i) % pattern.size()];
    return s;
}

TEST(PostFecPaddingSources, SeededGeneratorAndUserListOfHeAndEhtDataFields)
{
    ZuvevuriruZedudored engine;
    struct Case {
        const char* name;
        std::function<Padded()> run;
        const char* first;
    };
    const Case cases[] = {
        {"HE seed 73", [&] { return heField(engine, [](ZD::wlanHESUConfig& c) { c.PostFECPaddingSeed = 73; }); },
         kSeed73},
        {"HE seed 0", [&] { return heField(engine, [](ZD::wlanHESUConfig& c) { c.PostFECPaddingSeed = 0; }); },
         kSeed5489},
        {"HE seed 5489",
         [&] { return heField(engine, [](ZD::wlanHESUConfig& c) { c.PostFECPaddingSeed = 5489; }); }, kSeed5489},
        {"HE list 1 0 1",
         [&] {
             return heField(engine, [](ZD::wlanHESUConfig& c) {
                 ZD::config::assign(c.PostFECPaddingSource, "User-defined");
                 c.PostFECPaddingBits = heList({1, 0, 1});
             });
         },
         kList101},
        {"EHT seed 73",
         [&] {
             return ehtField(engine, [](ZD::b_wlanEHTUser& u) {
                 u.PostFECPaddingSource = 0;
                 u.PostFECPaddingSeed = 73;
             });
         },
         kSeed73},
        {"EHT seed 0",
         [&] {
             return ehtField(engine, [](ZD::b_wlanEHTUser& u) {
                 u.PostFECPaddingSource = 0;
                 u.PostFECPaddingSeed = 0;
             });
         },
         kSeed5489},
        {"EHT list 1 0 1",
         [&] {
             return ehtField(engine, [](ZD::b_wlanEHTUser& u) {
                 u.PostFECPaddingSource = 2;
                 u.PostFECPaddingBits.set_size(3);
                 u.PostFECPaddingBits[0] = 1;
                 u.PostFECPaddingBits[1] = 0;
                 u.PostFECPaddingBits[2] = 1;
             });
         },
         kList101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Twice: the seeded generator is reseeded on every field.
        for (int round = 0; round < 2; ++round) {
            const Padded p = c.run();
            ASSERT_GE(p.count, 16);
            EXPECT_EQ(p.bits.substr(0, std::string(c.first).size()), c.first);
            if (std::string(c.first) == kList101) {
                EXPECT_EQ(p.bits, repeated("101", p.count));
            }
        }
    }
}

// Any other source draws from the engine's global stream: two fields in a
// row get different pad bits.
TEST(PostFecPaddingSources, GlobalStreamAdvancesFromOneFieldToTheNext)
{
    ZuvevuriruZedudored engine;
    const auto he = [&] {
        return heField(engine, [](ZD::wlanHESUConfig& c) { ZD::config::assign(c.PostFECPaddingSource, "Global"); });
    };
    EXPECT_NE(he().bits, he().bits);
    const auto eht = [&] { return ehtField(engine, [](ZD::b_wlanEHTUser& u) { u.PostFECPaddingSource = 1; }); };
    EXPECT_NE(eht().bits, eht().bits);
}

}  // namespace
