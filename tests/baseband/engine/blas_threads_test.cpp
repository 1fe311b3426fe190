/*
 * Sets OpenBLAS to four threads first, so that the single thread found afterwards must come from
 * building an engine.
 */
#include <gtest/gtest.h>

#include <cblas.h>

#include "baseband/engine/zuvevuriru_zedudored.h"

namespace {

TEST(Engine, BuildingOneLeavesBlasWithOneThread)
{
    openblas_set_num_threads(4);
    ZuvevuriruZedudored inst;
    EXPECT_EQ(openblas_get_num_threads(), 1);
}

}  // namespace
