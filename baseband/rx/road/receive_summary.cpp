#include "baseband/rx/road/receive_summary.h"

#include "baseband/rx/frontend/sample_history.h"

void writeReceiveSummary(ReceiveStep& step)
{
    const RxStateHolder& h = step.holder;
    RxDecodingResults& r = step.results;
    r.decodingFinished = 0;
    r.packetFormat = static_cast<std::int8_t>(h.packetFormat);
    r.hasSignalsRemain = checkHasInputSignalsRemain(h) ? 1 : 0;
    r.expectedInputIndex = h.expectedNextHWIndex;
    r.packetStartHardwareIndex = h.hwPacketStart;
    r.packetStartHardwareTime = h.packetStartTime;
    r.ppduLength = h.packetLength;
    r.ppduEndHardwareIndex = h.hwPacketEnd;
    r.cutByFreshPreamble = 0;
    r.timer = h.timer;
}

void writePreambleMeasurements(ReceiveStep& step)
{
    step.results.noiseFloor = step.holder.noiseFloor;
    step.results.formatDetectionMetric = step.holder.sigEVM;
    step.results.cfo = step.holder.cfo;
}
