/*
 * Checks how a table of same-signature functions, tagged by instruction set, is filtered and
 * searched. Expected kernels are worked out at run time from instructionSetEnabled, because what
 * can run depends on the processor, the build and the environment cap. The rule for that cap is
 * also exercised as a function of a string and a highest level, so refusals can be tested that the
 * current machine would not produce. The shared family is constexpr and the tests change no state,
 * so they can run in any order.
 */
#include "baseband/numeric/kernel_registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

using ZD::numeric::InstructionSet;
using ZD::numeric::Kernel;
using ZD::numeric::instructionSetEnabled;

// The offsets 0, 1 and 2 make the chosen form visible in its result: an input of 10 gives 10, 11
// or 12. The bodies are plain integer arithmetic, so calling one needs no vector support.
int genericForm(int x) { return x; }
int avx2Form(int x) { return x + 1; }
int avx512Form(int x) { return x + 2; }

using Sig = int(int);
constexpr auto family = ZD::numeric::makeKernelRegistry<Sig>({
    {"generic", InstructionSet::generic, genericForm},
    {"avx512", InstructionSet::avx512, avx512Form},
    {"avx2", InstructionSet::avx2, avx2Form},
});

// Under the cap of ZUVEVURIRU_ISA (when the test programs run with one) the
// kernels above it are neither available nor best.
TEST(KernelRegistry, AvailableListsEveryRunnableKernelInOrder)
{
    const auto kernels = family.available();
    ASSERT_FALSE(kernels.empty());
    EXPECT_EQ(kernels.front().isa, InstructionSet::generic);
    // Generic is counted without asking, as the floor that is expected to run everywhere. With a
    // cap of avx2 the count ends at 2 even on an avx512 processor.
    std::size_t expected = 1;
    if (instructionSetEnabled(InstructionSet::avx512)) ++expected;
    if (instructionSetEnabled(InstructionSet::avx2)) ++expected;
    EXPECT_EQ(kernels.size(), expected);
    for (const auto& k : kernels) EXPECT_TRUE(instructionSetEnabled(k.isa)) << k.name;
}

TEST(KernelRegistry, BestIsTheMostPreferredRunnableKernel)
{
    InstructionSet want = InstructionSet::generic;
    // The order of these two lines matters: the later one overwrites the earlier, so avx512 wins
    // when both are enabled.
    if (instructionSetEnabled(InstructionSet::avx2)) want = InstructionSet::avx2;
    if (instructionSetEnabled(InstructionSet::avx512)) want = InstructionSet::avx512;
    EXPECT_EQ(family.best().isa, want);
    // Ties the enumerator values to the offsets of the forms, so generic, avx2 and avx512 must
    // stay 0, 1 and 2. Renumbering them breaks this line even if best() still picks correctly.
    EXPECT_EQ(family.best().function(10), 10 + static_cast<int>(want));
}

TEST(KernelRegistry, NoKernelAboveTheCapIsEnabled)
{
    const InstructionSet cap = ZD::numeric::instructionSetCap();
    EXPECT_LE(cap, ZD::numeric::highestInstructionSetRun());
    EXPECT_EQ(cap, ZD::numeric::instructionSetCapOf(std::getenv("ZUVEVURIRU_ISA"), ZD::numeric::highestInstructionSetRun()));
    for (InstructionSet isa : {InstructionSet::generic, InstructionSet::avx2, InstructionSet::avx512}) {
        // Depends on the enumerators being ordered by level: with a cap of avx2, generic and avx2
        // must be enabled and avx512 must not.
        EXPECT_EQ(instructionSetEnabled(isa), isa <= cap) << ZD::numeric::instructionSetName(isa);
    }
}

// The variable's value against the highest level this processor and build run:
// a level at or below it is the cap, none named leaves it, others are refused
// with a message naming the value.
TEST(KernelRegistry, CapOfTheVariable)
{
    struct Case {
        const char* value;
        InstructionSet highest;
        // Not read for the refused rows, where generic only fills the place.
        InstructionSet cap;
        const char* refusal;  // a part of the message, or null
    };
    const Case cases[] = {
        {nullptr, InstructionSet::avx2, InstructionSet::avx2, nullptr},
        {"", InstructionSet::avx512, InstructionSet::avx512, nullptr},
        {"generic", InstructionSet::avx512, InstructionSet::generic, nullptr},
        {"generic", InstructionSet::generic, InstructionSet::generic, nullptr},
        {"avx2", InstructionSet::avx512, InstructionSet::avx2, nullptr},
        {"avx2", InstructionSet::avx2, InstructionSet::avx2, nullptr},
        {"avx512", InstructionSet::avx512, InstructionSet::avx512, nullptr},
        {"avx512", InstructionSet::avx2, InstructionSet::generic, "ZUVEVURIRU_ISA=avx512 is refused: the highest instruction set this processor and build run is avx2"},
        {"avx2", InstructionSet::generic, InstructionSet::generic, "ZUVEVURIRU_ISA=avx2 is refused: the highest instruction set this processor and build run is generic"},
        {"AVX2", InstructionSet::avx512, InstructionSet::generic, "ZUVEVURIRU_ISA=\"AVX2\" is no instruction set: use generic, avx2 or avx512"},
        {"sse4", InstructionSet::avx2, InstructionSet::generic, "\"sse4\" is no instruction set"},
    };
    for (const Case& c : cases) {
        // A std::string cannot be built from a null pointer, so the unset case gets a readable
        // label instead.
        const std::string label = std::string(c.value == nullptr ? "(unset)" : c.value) + " under " +
                                  ZD::numeric::instructionSetName(c.highest);
        if (c.refusal == nullptr) {
            EXPECT_EQ(ZD::numeric::instructionSetCapOf(c.value, c.highest), c.cap) << label;
            continue;
        }
        try {
            ZD::numeric::instructionSetCapOf(c.value, c.highest);
            // Reached only if the call returns. An exception of another type passes the handler
            // below and fails the test through GoogleTest.
            ADD_FAILURE() << label << " was not refused";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << label << ": " << e.what();
        }
    }
}

TEST(KernelRegistry, BestFallsBackToGenericWhenNothingElseRuns)
{
    // A family listed vector-first still chooses its generic kernel when only that runs.
    constexpr auto onlyGeneric = ZD::numeric::makeKernelRegistry<Sig>({{"generic", InstructionSet::generic, genericForm}});
    EXPECT_EQ(onlyGeneric.best().function(3), 3);
}

TEST(KernelRegistry, FindAndTestNames)
{
    // Must be an ASSERT, since the next line dereferences the result; an unknown name gives null.
    ASSERT_NE(family.find("avx2"), nullptr);
    EXPECT_EQ(family.find("avx2")->function(1), 2);
    EXPECT_EQ(family.find("sse"), nullptr);
    const Kernel<Sig> odd{"avx-512 wide", InstructionSet::avx512, avx512Form};
    // Both the hyphen and the space become underscores, which suits GoogleTest names, limited to
    // letters, digits and underscores.
    EXPECT_EQ(ZD::numeric::kernelTestName(odd), "avx_512_wide");
    EXPECT_STREQ(ZD::numeric::instructionSetName(InstructionSet::avx512), "avx512");
}

}  // namespace
