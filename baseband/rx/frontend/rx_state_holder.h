// The receive stream state of one engine: the circular history of received
// samples with its counters and demanded window, the per-PPDU progress of the
// receive road (stage flags, packet coordinates, CFO, noise, format, decoded
// signalling) and the per-format working members the later stages fill.
// The holder's operations only set fields to their start values; the stage
// decisions belong to the receive road.
#pragma once

#include <cstdint>

#include "baseband/config/formats/config_ht.h"
#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/formats/config_vht.h"
#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/config/parameters/field_indices.h"
#include "baseband/dsp/frequency_offset.h"
#include "baseband/engine/rx_decoding_performance_timer.h"
#include "baseband/numeric/baseband_enums.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/frontend/dc_offset_tracker.h"
#include "baseband/rx/frontend/lstf_autocorrelation.h"
#include "baseband/rx/frontend/merge_resampler.h"

class ZuvevuriruZedudored;

// Sample ranges [start end] (1-based, nominal rate) of the fields of one format,
// in the order the field-index routines return them.
struct NonHTFieldRanges {
    unsigned int lstf[2]{};
    ZD::FieldRows lltf, lsig, data;
};
struct HTFieldRanges {
    unsigned int lstf[2]{};
    ZD::FieldRows lltf, lsig, htsig, htstf, htltf, data;
};
struct VHTFieldRanges {
    unsigned int lstf[2]{};
    ZD::FieldRows lltf, lsig, vhtsiga, vhtstf, vhtltf, vhtsigb, data;
};
// HE SU, HE MU and EHT: five fixed pairs (L-STF, L-LTF, L-SIG, RL-SIG, then
// HE-SIG-A or U-SIG), then five range arrays. The fixed outputs beyond the
// fifth become the first range arrays (HE SU: the first array is empty and the
// second holds the HE-STF; HE MU: HE-SIG-B, HE-STF; EHT: EHT-SIG, EHT-STF, EHT-LTF).
struct ExtendedFieldRanges {
    unsigned int pairs[5][2]{};
    ZD::FieldRows ranges[5];
};

// The format members a deep reset copies: an engine takes its own copy of the
// process-wide defaults at its first deep reset.
struct RxFormatTemplates {
    bool built = false;
    ZD::wlanNonHTConfig nonHT;
    ZD::b_wlanHTConfig ht;
    ZD::b_wlanVHTConfig vht;
    ZD::wlanHERecoveryConfig heSU;
    ZD::wlanHERecoveryConfig heMU;
    ZD::coder::array<ZD::wlanHERecoveryConfig, 2> heMUUsers;
    ZD::wlanEHTRecoveryConfig eht;
    ZD::coder::array<ZD::wlanEHTRecoveryConfig, 2> ehtUsers;
    NonHTFieldRanges nonHTFields;
    HTFieldRanges htFields;
    VHTFieldRanges vhtFields;
    ExtendedFieldRanges heSUFields;
    ExtendedFieldRanges heMUFields;
    ExtendedFieldRanges ehtFields;
};

class RxStateHolder {
public:
    RxStateHolder();
    ~RxStateHolder();

    // deepReset, shallowReset and prepareForNewFrame in this order. A
    // bandwidth other than 20, 40, 80, 160 or 320 MHz, a rate ratio that is
    // not finite and positive, or fewer than one antenna is refused: the
    // holder is left as it was and false is returned.
    bool init(ZuvevuriruZedudored* instance, CBWEnum cbw, double rateRatio, double numAntennas,
              std::uint8_t sampleBitWidth, std::int64_t firstHWIndex);
    // A deep reset only when the bandwidth, the antenna count or the rate ratio
    // changed (NaN counts as changed); then always a shallow reset and
    // prepareForNewFrame. Refuses what init refuses.
    bool reset(ZuvevuriruZedudored* instance, CBWEnum cbw, double rateRatio, double numAntennas,
               std::uint8_t sampleBitWidth, std::int64_t firstHWIndex);
    bool deepReset(ZuvevuriruZedudored* instance, CBWEnum cbw, double rateRatio, double numAntennas);
    // The deep reset on templates the caller keeps (the engine-taking form
    // hands over the engine's own).
    bool deepReset(RxFormatTemplates& templates, ZuvevuriruZedudored* instance, CBWEnum cbw, double rateRatio,
                   double numAntennas);
    void shallowReset(std::uint8_t sampleBitWidth, std::int64_t firstHWIndex);
    void prepareForNewFrame();
    // Clears the engine's templates-built flag.
    static void deepReset_init(ZuvevuriruZedudored* instance);

    // Whether a bandwidth is one the receiver decodes (20 .. 320 MHz).
    static bool isSupportedBandwidth(CBWEnum cbw);
    // The history length a deep reset gives this bandwidth and rate ratio; 0
    // when it cannot be held.
    static std::int64_t historyLengthFor(CBWEnum cbw, double rateRatio);

    std::int64_t blockStartHWIndex = -1;
    double blockStartTime = 0;
    std::int64_t expectedNextHWIndex = 0;
    std::int64_t symbolLength = 80;
    CBWEnum channelBandwidth = CBWEnum::CBW20;
    ZD::coder::array<char, 2> channelBandwidthText;
    double numAntennas = 0;
    double rateRatio = 1;
    float cfo = 0;
    float noiseVariance = 0;
    float initialNoiseFloor = -78.0F;
    float noiseFloor = -78.0F;
    // The level of the window that fired the power trigger last, and the
    // triggers in a row that found no packet with the quietest of their levels.
    float triggerLevel = 0;
    int emptyTriggers = 0;
    float quietestEmptyTrigger = 0;
    // Where the span of the last PPDU given up inside it ends: windows before
    // it carry that PPDU's own power, so their empty triggers say nothing
    // about the floor.
    std::int64_t failedPPDUEnd = 0;
    // A start found inside the span of a failed PPDU, behind the place where
    // the search resumes: the first sample of its L-LTF (-1: none), tried
    // before the search goes on. While it is tried, resumeAfterRetry holds
    // where the search resumes should it fail as well (-1: no start is tried).
    std::int64_t pendingLLTF = -1;
    std::int64_t resumeAfterRetry = -1;
    // The last stream index searched for a fresh preamble inside the span of a
    // waiting PPDU (0: none searched yet). It only grows until the stream
    // restarts: a PPDU taken up at a fresh preamble goes on from where the
    // search stood, never over samples searched for the PPDU it replaced.
    std::int64_t freshPreambleSearched = 0;
    // The first sample of the L-LTF at which the current PPDU was started,
    // before the timing refinement moved its start (0: not refined).
    std::int64_t lltfBeforeRefinement = 0;
    double packetDetectionThreshold = 0.9;
    std::int64_t blockStartIndex = 0;
    std::int64_t historyLength = 0;
    ZD::coder::array<creal32_T, 2> historyBuffer;
    ZD::coder::array<creal32_T, 2> preambleBuffer;
    double legacyFFTLength = 64;
    double legacySampleRate = 20e6;
    double legacyCPLength = 16;
    double numSubchannels = 1;
    double numLegacyTones = 52;
    ZD::coder::array<double, 1> legacyActiveFrequencyIndices;
    ZD::coder::array<double, 1> legacyActiveFFTIndices;
    ZD::coder::array<double, 1> legacyDataIndices;
    ZD::coder::array<double, 1> legacyPilotIndices;
    std::int64_t numSamplesAppended = 0;
    std::int64_t demandStart = -1;
    std::int64_t demandEnd = -1;
    // The last row the demanded window cannot do without once the input has
    // ended; the rows past it lie (mostly) past the end of a PPDU.
    std::int64_t demandNeeded = -1;
    // The last step said its samples end the stream: a demanded window is
    // ready once its rows through demandNeeded are in (the rest read as
    // zeros), and the next samples begin a new stream.
    bool inputEnded = false;
    std::int64_t packetStart = 0;
    std::int64_t hwPacketStart = -1;
    double packetStartTime = 0;
    std::int64_t packetLength = -1;
    std::int64_t hwPacketEnd = -1;
    std::int64_t consumedIndex = 0;
    std::int64_t writePosition = 1;
    bool isPowerTriggered = false;
    bool isPacketDetected = false;
    bool isFineTimingDone = false;
    bool isTimingRefined = false;
    bool isNonHTSIGDecoded = false;
    bool isHTSIGDecoded = false;
    bool isVHTSIGADecoded = false;
    bool isVHTSIGBDecoded = false;
    bool isHESIGADecoded = false;
    bool isHESIGBDecoded = false;
    bool isEHTSIGDecoded = false;
    std::uint8_t packetFormat = 255;
    bool isHEExtSU = false;
    ZD::coder::array<creal32_T, 3> lltfChannelEstimate;
    ZD::coder::array<creal32_T, 3> preHEChannelEstimate;
    ZD::coder::array<creal32_T, 3> vhtChannelEstimate;
    ZD::coder::array<creal32_T, 3> vhtPilotChannelEstimate;
    ZD::coder::array<signed char, 1> lsigBits;
    ZD::coder::array<signed char, 1> sigBits;
    bool formatDetectionFailure = false;
    double lsigRate = 0;
    double lsigLength = 0;
    float sigEVM = 0;
    ZD::coder::array<bool, 1> sigFailure;
    ZD::coder::array<signed char, 1> vhtSIGABits;
    ZD::coder::array<unsigned char, 1> vhtSIGBCRC;
    ZD::coder::array<bool, 1> userFlags;
    ZD::wlanNonHTConfig nonHTConfig;
    ZD::b_wlanHTConfig htConfig;
    ZD::b_wlanVHTConfig vhtConfig;
    ZD::wlanHERecoveryConfig heSUConfig;
    ZD::wlanHERecoveryConfig heMUConfig;
    ZD::coder::array<ZD::wlanHERecoveryConfig, 2> heMUUserConfigs;
    ZD::wlanEHTRecoveryConfig ehtConfig;
    ZD::coder::array<ZD::wlanEHTRecoveryConfig, 2> ehtUserConfigs;
    NonHTFieldRanges nonHTFieldIndices;
    HTFieldRanges htFieldIndices;
    VHTFieldRanges vhtFieldIndices;
    ExtendedFieldRanges heSUFieldIndices;
    ExtendedFieldRanges heMUFieldIndices;
    ExtendedFieldRanges ehtFieldIndices;
    RxDecodingPerformanceTimer timer;

    // Stream continuity across input blocks, restarted by a shallow reset:
    // samples already moved by the road's input frequency shift (its phase
    // ramp goes on from there), samples already shifted by the merge (its
    // quarter-rate cycle goes on), the merge's resampling filter states, and
    // the filter state of the road's simulated sampling offset (configured
    // for sampleOffsetRatio on `columns` columns), and the DC offset tracked on
    // every input column.
    std::int64_t inputShiftSamples = 0;
    std::int64_t mergeShiftSamples = 0;
    MergeResampler mergeResampler;
    StreamResampler sampleOffsetResampler;
    double sampleOffsetRatio = 0;
    int sampleOffsetColumns = 0;
    DcOffsetTracker dcOffset;
    // Buffers of fast packet detection, which runs on every triggered window.
    LstfMetricWorkspace detectionWork;
    // The phasors of the CFO correction last applied, shared by the windows of
    // a PPDU that are corrected by the same offset.
    ZD::FrequencyShiftPhasors shiftPhasors;
};
