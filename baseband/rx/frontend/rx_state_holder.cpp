#include "baseband/rx/frontend/rx_state_holder.h"

#include <cmath>
#include <limits>

#include "baseband/config/formats/config_eht.h"
#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/config/parameters/field_indices_eht.h"
#include "baseband/config/tones/ofdm_info_eht_config.h"
#include "baseband/numeric/scalar_math.h"
#include "baseband/rx/frontend/rx_stream_state.h"

namespace {

std::int64_t symbolLengthOf(CBWEnum cbw)
{
    switch (cbw) {
    case CBWEnum::CBW40: return 160;
    case CBWEnum::CBW80: return 320;
    case CBWEnum::CBW160: return 640;
    case CBWEnum::CBW320: return 1280;
    default: return 80;
    }
}

// round(symbolLength x 25000 / rateRatio), saturating; 0 when it does not fit.
std::int64_t historyLengthOf(std::int64_t symbolLength, double rateRatio)
{
    const double rows = std::round(static_cast<double>(symbolLength * 25000) / rateRatio);
    if (!(rows >= 1.0) || rows >= 9.2e18) {
        return 0;
    }
    return static_cast<std::int64_t>(rows);
}

template <typename T>
void zeros(ZD::coder::array<T, 1>& a, int n)
{
    a.set_size(n);
    for (int i = 0; i < n; ++i) {
        a[i] = T{};
    }
}

template <typename T, int N, typename... Dims>
void zeros(ZD::coder::array<T, N>& a, Dims... dims)
{
    a.set_size(dims...);
    for (int i = 0; i < a.numel(); ++i) {
        a[i] = T{};
    }
}

void moveFixedToRanges(const unsigned int (&pair)[2], ZD::FieldRows& range)
{
    range.set_size(1, 2);
    range[0] = pair[0];
    range[1] = pair[1];
}

void buildTemplates(ZuvevuriruZedudored* instance, RxFormatTemplates& t)
{
    t.nonHT.init();
    t.ht.init();
    t.vht.d_init();
    t.heSU.init();
    t.heMU.b_init();
    t.heMUUsers.set_size(1, 1);
    t.heMUUsers[0].b_init();
    t.ehtUsers.set_size(1, 1);
    t.ehtUsers[0].init();
    t.eht.b_init();

    ZD::wlanNonHTConfig nonHT;
    nonHT.init();
    ZD::wlanFieldIndices(nonHT, t.nonHTFields.lltf, t.nonHTFields.lsig, t.nonHTFields.data, t.nonHTFields.lstf);
    ZD::wlanHTConfig ht;
    ht.init();
    HTFieldRanges& h = t.htFields;
    ZD::wlanFieldIndices(ht, h.lltf, h.lsig, h.htsig, h.htstf, h.htltf, h.data, h.lstf);
    ZD::c_wlanVHTConfig vht;
    vht.init();
    VHTFieldRanges& v = t.vhtFields;
    ZD::wlanFieldIndices(vht, v.lltf, v.lsig, v.vhtsiga, v.vhtstf, v.vhtltf, v.vhtsigb, v.data, v.lstf);

    ZD::wlanHESUConfig heSU;
    heSU.init();
    ExtendedFieldRanges& s = t.heSUFields;
    unsigned int heSTF[2]{};
    ZD::wlanFieldIndices(heSU, s.pairs[0], s.pairs[1], s.pairs[2], s.pairs[3], s.pairs[4], heSTF, s.ranges[2],
                         s.ranges[3], s.ranges[4]);
    s.ranges[0].set_size(0, 2);
    moveFixedToRanges(heSTF, s.ranges[1]);

    ZD::b_wlanHEMUConfig heMU;
    heMU.init();
    ExtendedFieldRanges& m = t.heMUFields;
    unsigned int heSIGB[2]{};
    unsigned int heMUSTF[2]{};
    ZD::wlanFieldIndices(heMU, m.pairs[0], m.pairs[1], m.pairs[2], m.pairs[3], m.pairs[4], heSIGB, heMUSTF,
                         m.ranges[2], m.ranges[3], m.ranges[4]);
    moveFixedToRanges(heSIGB, m.ranges[0]);
    moveFixedToRanges(heMUSTF, m.ranges[1]);

    ZD::d_wlanEHTMUConfig eht;
    eht.f_init(instance);
    ExtendedFieldRanges& e = t.ehtFields;
    unsigned int ehtSIG[2]{};
    unsigned int ehtSTF[2]{};
    unsigned int ehtLTF[2]{};
    ZD::wlanFieldIndices(eht, e.pairs[0], e.pairs[1], e.pairs[2], e.pairs[3], e.pairs[4], ehtSIG, ehtSTF, ehtLTF,
                         e.ranges[3], e.ranges[4]);
    moveFixedToRanges(ehtSIG, e.ranges[0]);
    moveFixedToRanges(ehtSTF, e.ranges[1]);
    moveFixedToRanges(ehtLTF, e.ranges[2]);
    t.built = true;
}

// The defaults are the same for every engine (the engine lends only its
// allocation memo to the build), so they are built once per process; an
// engine's first deep reset copies them.
const RxFormatTemplates& processTemplates(ZuvevuriruZedudored* instance)
{
    static const RxFormatTemplates built = [instance] {
        RxFormatTemplates t;
        buildTemplates(instance, t);
        return t;
    }();
    return built;
}

}  // namespace

RxStateHolder::RxStateHolder() = default;
RxStateHolder::~RxStateHolder() = default;

bool RxStateHolder::isSupportedBandwidth(CBWEnum cbw)
{
    return cbw == CBWEnum::CBW20 || cbw == CBWEnum::CBW40 || cbw == CBWEnum::CBW80 || cbw == CBWEnum::CBW160 ||
           cbw == CBWEnum::CBW320;
}

std::int64_t RxStateHolder::historyLengthFor(CBWEnum cbw, double rateRatio)
{
    return std::isfinite(rateRatio) && rateRatio > 0 ? historyLengthOf(symbolLengthOf(cbw), rateRatio) : 0;
}

bool RxStateHolder::init(ZuvevuriruZedudored* instance, CBWEnum cbw, double ratio, double antennas,
                         std::uint8_t sampleBitWidth, std::int64_t firstHWIndex)
{
    if (!deepReset(instance, cbw, ratio, antennas)) {
        return false;
    }
    shallowReset(sampleBitWidth, firstHWIndex);
    prepareForNewFrame();
    return true;
}

bool RxStateHolder::reset(ZuvevuriruZedudored* instance, CBWEnum cbw, double ratio, double antennas,
                          std::uint8_t sampleBitWidth, std::int64_t firstHWIndex)
{
    const bool same = cbw == channelBandwidth && antennas == numAntennas && ratio == rateRatio && historyLength > 0;
    if (!same && !deepReset(instance, cbw, ratio, antennas)) {
        return false;
    }
    shallowReset(sampleBitWidth, firstHWIndex);
    prepareForNewFrame();
    return true;
}

bool RxStateHolder::deepReset(ZuvevuriruZedudored* instance, CBWEnum cbw, double ratio, double antennas)
{
    return deepReset(rxStreamState(instance).templates, instance, cbw, ratio, antennas);
}

bool RxStateHolder::deepReset(RxFormatTemplates& templates, ZuvevuriruZedudored* instance, CBWEnum cbw,
                              double ratio, double antennas)
{
    const std::int64_t symbol = symbolLengthOf(cbw);
    const std::int64_t rows = historyLengthFor(cbw, ratio);
    const double columns = std::trunc(antennas);
    const bool fits = rows > 0 && columns >= 1 &&
                      static_cast<double>(rows) * columns <= static_cast<double>(std::numeric_limits<int>::max());
    if (!isSupportedBandwidth(cbw) || !fits) {
        return false;
    }
    symbolLength = symbol;
    numAntennas = antennas;
    CBWEnum2String(cbw, channelBandwidthText);

    ZD::e_wlanEHTMUConfig geometry;
    geometry.init(instance, channelBandwidthText);
    legacyFFTLength = ZD::wlanEHTOFDMInfo(instance, geometry, legacyActiveFrequencyIndices, legacyActiveFFTIndices,
                                          legacyDataIndices, legacyPilotIndices, legacySampleRate, legacyCPLength,
                                          numSubchannels, numLegacyTones);
    channelBandwidth = cbw;
    rateRatio = ratio;
    historyLength = rows;

    const int n = static_cast<int>(columns);
    zeros(lltfChannelEstimate, 100, n, n);
    zeros(preHEChannelEstimate, 100, n, n);
    zeros(vhtChannelEstimate, 100, n, n);
    zeros(vhtPilotChannelEstimate, 100, n, n);
    historyBuffer.set_size(0, n);  // rows are allocated as the stream fills them
    zeros(preambleBuffer, static_cast<int>(10 * symbolLength), n);
    zeros(lsigBits, 50);
    zeros(sigBits, 50);
    zeros(vhtSIGABits, 50);
    zeros(vhtSIGBCRC, 4);
    zeros(userFlags, 100);

    if (!templates.built) {
        templates = processTemplates(instance);
    }
    nonHTConfig = templates.nonHT;
    htConfig = templates.ht;
    vhtConfig = templates.vht;
    heSUConfig = templates.heSU;
    heMUConfig = templates.heMU;
    heMUUserConfigs = templates.heMUUsers;
    ehtConfig = templates.eht;
    ehtUserConfigs = templates.ehtUsers;
    nonHTFieldIndices = templates.nonHTFields;
    htFieldIndices = templates.htFields;
    vhtFieldIndices = templates.vhtFields;
    heSUFieldIndices = templates.heSUFields;
    heMUFieldIndices = templates.heMUFields;
    ehtFieldIndices = templates.ehtFields;
    timer.init();
    return true;
}

void RxStateHolder::shallowReset(std::uint8_t sampleBitWidth, std::int64_t firstHWIndex)
{
    initialNoiseFloor = sampleBitWidth == 8 ? -50.0F : -78.0F;
    noiseFloor = initialNoiseFloor;
    triggerLevel = 0;
    emptyTriggers = 0;
    quietestEmptyTrigger = 0;
    failedPPDUEnd = 0;
    pendingLLTF = -1;
    resumeAfterRetry = -1;
    freshPreambleSearched = 0;
    blockStartHWIndex = firstHWIndex;
    blockStartTime = 0;
    expectedNextHWIndex = 0;
    cfo = 0;
    noiseVariance = 0;
    blockStartIndex = 0;
    numSamplesAppended = 0;
    packetStart = 0;
    packetStartTime = 0;
    consumedIndex = 0;
    packetDetectionThreshold = 0.9;
    demandStart = -1;
    demandEnd = -1;
    demandNeeded = -1;
    inputEnded = false;
    hwPacketStart = -1;
    packetLength = -1;
    hwPacketEnd = -1;
    writePosition = 1;
    inputShiftSamples = 0;
    mergeShiftSamples = 0;
    mergeResampler.byRatio.restart();
    mergeResampler.byTwo.restart();
    sampleOffsetResampler.restart();
    dcOffset.restart();
}

void RxStateHolder::prepareForNewFrame()
{
    isPowerTriggered = false;
    isPacketDetected = false;
    isFineTimingDone = false;
    isTimingRefined = false;
    isNonHTSIGDecoded = false;
    isHTSIGDecoded = false;
    isVHTSIGADecoded = false;
    isVHTSIGBDecoded = false;
    isHESIGADecoded = false;
    isHESIGBDecoded = false;
    isEHTSIGDecoded = false;
    formatDetectionFailure = false;
    lsigRate = 0;
    lsigLength = 0;
    sigEVM = 0;
    zeros(sigFailure, 1);
    zeros(userFlags, 1);
    packetFormat = 255;
    isHEExtSU = false;
    packetStart = 0;
    packetStartTime = 0;
    hwPacketStart = -1;
    packetLength = -1;
    hwPacketEnd = -1;
    lltfBeforeRefinement = 0;
    timer.init();
}

void RxStateHolder::deepReset_init(ZuvevuriruZedudored* instance) { rxStreamState(instance).templates.built = false; }
