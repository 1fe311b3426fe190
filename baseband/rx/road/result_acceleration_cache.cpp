#include "baseband/rx/road/result_acceleration_cache.h"

#include "baseband/config/formats/config_hesu.h"
#include "baseband/config/tones/ofdm_info_he.h"

void buildRxDecodingCacheStructs(ZuvevuriruZedudored* instance, ResultAccelerationCache& cache)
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

    // The HE OFDM information of the default HE SU configuration, its outputs
    // dropped: it files the 20 MHz full-band RU in the engine's RU memo ahead
    // of the first HE reception.
    ZD::wlanHESUConfig defaults;
    defaults.init();
    ZD::coder::array<double, 1> active, bins, data, pilots;
    double rate = 0, cp = 0, subchannels = 0, tones = 0;
    ZD::wlanHEOFDMInfo(instance, defaults, active, bins, data, pilots, rate, cp, subchannels, tones);
}
