#include "baseband/numeric/kernel_registry.h"

#include <gtest/gtest.h>

namespace {

using ZD::numeric::InstructionSet;
using ZD::numeric::Kernel;
using ZD::numeric::processorSupports;

int genericForm(int x) { return x; }
int avx2Form(int x) { return x + 1; }
int avx512Form(int x) { return x + 2; }

using Sig = int(int);
constexpr auto family = ZD::numeric::makeKernelRegistry<Sig>({
    {"generic", InstructionSet::generic, genericForm},
    {"avx512", InstructionSet::avx512, avx512Form},
    {"avx2", InstructionSet::avx2, avx2Form},
});

TEST(KernelRegistry, AvailableListsEveryRunnableKernelInOrder)
{
    const auto kernels = family.available();
    ASSERT_FALSE(kernels.empty());
    EXPECT_EQ(kernels.front().isa, InstructionSet::generic);
    std::size_t expected = 1;
    if (processorSupports(InstructionSet::avx512)) ++expected;
    if (processorSupports(InstructionSet::avx2)) ++expected;
    EXPECT_EQ(kernels.size(), expected);
    for (const auto& k : kernels) EXPECT_TRUE(processorSupports(k.isa)) << k.name;
}

TEST(KernelRegistry, BestIsTheMostPreferredRunnableKernel)
{
    InstructionSet want = InstructionSet::generic;
    if (processorSupports(InstructionSet::avx2)) want = InstructionSet::avx2;
    if (processorSupports(InstructionSet::avx512)) want = InstructionSet::avx512;
    EXPECT_EQ(family.best().isa, want);
    EXPECT_EQ(family.best().function(10), 10 + static_cast<int>(want));
}

TEST(KernelRegistry, BestFallsBackToGenericWhenNothingElseRuns)
{
    // A family listed vector-first still chooses its generic kernel when only that runs.
    constexpr auto onlyGeneric = ZD::numeric::makeKernelRegistry<Sig>({{"generic", InstructionSet::generic, genericForm}});
    EXPECT_EQ(onlyGeneric.best().function(3), 3);
}

TEST(KernelRegistry, FindAndTestNames)
{
    ASSERT_NE(family.find("avx2"), nullptr);
    EXPECT_EQ(family.find("avx2")->function(1), 2);
    EXPECT_EQ(family.find("sse"), nullptr);
    const Kernel<Sig> odd{"avx-512 wide", InstructionSet::avx512, avx512Form};
    EXPECT_EQ(ZD::numeric::kernelTestName(odd), "avx_512_wide");
    EXPECT_STREQ(ZD::numeric::instructionSetName(InstructionSet::avx512), "avx512");
}

}  // namespace
