#include "baseband/rx/road/result_acceleration_cache.h"

void buildRxDecodingCacheStructs(ZuvevuriruZedudored* /*instance*/, ResultAccelerationCache& cache)
{
    cache.levels.set_size(0, 0);
    cache.bytes.set_size(0);
    cache.mpdus.set_size(1, 1);
    cache.mpdus[0].f1.set_size(0);

    ZD::coder::array<creal32_T, 3> zero;
    zero.set_size(1, 1, 1);
    zero[0] = {0.0F, 0.0F};
    cache.channel = zero;
    cache.channelBlocks.set_size(1, 1);
    cache.channelBlocks[0].f1 = zero;
    cache.userChannelBlocks.set_size(1);
    cache.userChannelBlocks[0].f1.set_size(1, 1);
    cache.userChannelBlocks[0].f1[0].f1 = zero;
}
