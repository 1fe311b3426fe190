#include "baseband/rx/road/rx_decoding_results.h"

RxDecodingResults::RxDecodingResults()
{
    evmDetails.set_size(1, 1);
    evmDetails[0].f1.set_size(1, 1);
    evmDetails[0].f1[0] = 0.0F;
    streamDetails.set_size(1, 1);
    mpdus.set_size(1, 1);
    mpdus[0].f1.set_size(1, 1);
    mpduFailed.set_size(1, 1);
    csi.set_size(1, 1);
    csi[0].f1.set_size(1, 1);
    timer.init();
}
