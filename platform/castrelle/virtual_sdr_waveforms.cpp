// The virtual radio's road through the baseband: a frame becomes a waveform on
// the medium, what a receiver hears is decoded into received frames, and
// signals are recorded to and replayed from signal files.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fmt/format.h>

#include "baseband/api/baseband_wrapper.h"
#include "platform/castrelle/virtual_rx_decoding.h"
#include "platform/castrelle/virtual_sdr.h"
#include "platform/castrelle/virtual_sdr_support.h"
#include "platform/castrelle/virtual_tx_mapping.h"
#include "platform/vornique/global_preference.h"

using namespace virtual_sdr;

void VirtualSDR::setMediumCarriage(MediumCarriage value) { carriage = value; }

void VirtualSDR::setNoiseSeed(uint64_t seed) {
    std::lock_guard lock(noiseMutex);
    noise.seed(seed);
    noiseTable.clear();
}

namespace {

// A replay that waits longer than this for its next burst says so.
constexpr std::chrono::seconds kAnnouncedReplayWait{10};
// Burst times in a file are any finite numbers; a burst is due at most this
// long (about 30 years) after the first, so that its time fits the clock.
constexpr double kLongestReplayOffsetSeconds = 1e9;

std::vector<std::complex<int16_t>> gaussianTable(std::mt19937_64& generator, std::size_t size, float sigma) {
    std::normal_distribution<float> floor(0.0F, sigma);
    std::vector<std::complex<int16_t>> table(size);
    for (auto& value : table) value = {toInt16(floor(generator)), toInt16(floor(generator))};
    return table;
}

int16_t saturated(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, -32768, 32767)); }

// `out` filled from `table` read cyclically from `first` on, a run of the
// table at a time: fill(tableRun, outOffset, count) for each.
template <class Fill>
void readCyclically(std::span<const std::complex<int16_t>> table, std::size_t first, std::size_t count, Fill fill) {
    for (std::size_t done = 0; done < count; first = 0) {
        const std::size_t run = std::min(table.size() - first, count - done);
        fill(table.data() + first, done, run);
        done += run;
    }
}

void copyCyclically(std::span<const std::complex<int16_t>> table, std::size_t first,
                    std::span<std::complex<int16_t>> out) {
    readCyclically(table, first, out.size(), [&](const std::complex<int16_t>* from, std::size_t at, std::size_t n) {
        std::memcpy(out.data() + at, from, n * sizeof(out[0]));
    });
}

// heard = base + antenna / share, saturating on the int16 scale, component by
// component (a complex value is its real and imaginary part in a row); base
// may be heard itself. A chain that hears one antenna takes it whole, without
// the division.
void addShare(std::span<const std::complex<int16_t>> antenna, int32_t share, const std::complex<int16_t>* base,
              std::span<std::complex<int16_t>> heard) {
    const auto* in = reinterpret_cast<const int16_t*>(antenna.data());
    const auto* onto = reinterpret_cast<const int16_t*>(base);
    auto* out = reinterpret_cast<int16_t*>(heard.data());
    const std::size_t n = 2 * heard.size();
    if (share == 1) {
        std::size_t k = 0;
#if defined(__SSE2__)
        // Eight components at a time: the saturating 16-bit sum is the clamped one.
        for (; k + 8 <= n; k += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(onto + k));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_adds_epi16(a, b));
        }
#endif
        for (; k < n; ++k) out[k] = saturated(int32_t{onto[k]} + int32_t{in[k]});
    } else {
        for (std::size_t k = 0; k < n; ++k) out[k] = saturated(int32_t{onto[k]} + in[k] / share);
    }
}

}  // namespace

// ---- transmit -------------------------------------------------------------------------------

std::shared_ptr<const VirtualTransmission> VirtualSDR::waveformOf(const ModularZuvevuriruTxFrame& frame) {
    BasebandTxModulationParameters parameters;
    {
        std::lock_guard lock(stateMutex);
        const auto antennas = std::popcount(chainMask(settings.txChannels, hardware.txAntennas.size()));
        parameters = basebandTxParameters(frame.txParameters, settings, static_cast<uint8_t>(antennas));
    }
    auto transmission = std::make_shared<VirtualTransmission>();
    std::string refusal, note;
    baseband->frame2BasebandSignal(frame.toBuffer(), parameters, nullptr, &transmission->samples, &refusal, &note);
    if (!note.empty()) {
        std::lock_guard lock(stateMutex);
        if (note != lastBasebandNote)
            logFrontEndWarning(getReferredInterfaceName(),
                               "frame sent otherwise than asked: " + note + " (said once for frames sent alike)");
        lastBasebandNote = note;
    }
    if (transmission->samples.empty()) {
        ++refusedFrames;
        if (noteUnsentFrames(1, "the baseband refuses it: " + refusal))
            logFrontEndError(getReferredInterfaceName(),
                             "frame not transmitted, the baseband refuses it: " + refusal +
                                 " (further frames refused for this reason are counted, not logged)");
        return nullptr;
    }
    transmission->numAntennas = parameters.numTxAntennas;
    transmission->samplingRate = txWaveformRateHz(parameters);
    return transmission;
}

void VirtualSDR::recordTransmission(const VirtualTransmission& transmission) {
    std::lock_guard lock(dumpMutex);
    if (!txDump) return;
    try {
        if (transmission.numAntennas != txDump->getInfo().numChannels)
            throw std::runtime_error("a waveform of " + std::to_string(transmission.numAntennas) +
                                     " antennas does not fit the signal file " + txDump->getPath() + " of " +
                                     std::to_string(txDump->getInfo().numChannels) + " channels");
        // The file takes the rate of its first waveform; the frames' parameters are not known
        // when it is opened.
        if (txDump->burstCount() == 0) txDump->setSamplingRate(transmission.samplingRate);
        if (transmission.samplingRate != txDump->getInfo().samplingRate)
            throw std::runtime_error(fmt::format("a waveform of {} MHz does not fit the signal file {} of {} MHz",
                                                 transmission.samplingRate / 1e6, txDump->getPath(),
                                                 txDump->getInfo().samplingRate / 1e6));
        const double start = std::chrono::duration<double>(std::chrono::steady_clock::now() - txDumpStart).count();
        txDump->appendBurst({start, -1}, transmission.samples.data(),
                            transmission.samples.size() / transmission.numAntennas);
        txDump->flush();
    } catch (const std::exception& error) {
        logFrontEndError(getReferredInterfaceName(), std::string("Tx recording stopped: ") + error.what());
        txDump.reset();
    }
}

// ---- receive --------------------------------------------------------------------------------

void VirtualSDR::prepareReceiveInput() {
    rxServiceStart = std::chrono::steady_clock::now();
    rxSampleCounter = 0;
    const uint8_t decoders = std::max<uint8_t>(1, getSettings().numRxDecodingThreads);
    baseband->setNumDecodingInstances(decoders);
    rxResetDecoders.assign(decoders, 1);
    rxReplay.reset();
    if (rxSignalReplayFilePath) {
        rxReplayPath = *rxSignalReplayFilePath;
        try {
            rxReplay = loadSignalFile(rxReplayPath);
        } catch (const std::exception& error) {
            logFrontEndError(getReferredInterfaceName(), std::string("Rx replay not started: ") + error.what());
            noteRefusedReplay(error.what());
        }
    }
    std::lock_guard lock(dumpMutex);
    rxDumpStart = rxServiceStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(rxSignalDumpDelayedStart.value_or(0.0)));
}

// The receive chains hear the Tx antennas over a flat channel: chain r hears
// antenna r modulo the antenna count when it has more chains than antennas,
// else the average of the antennas t with t modulo the chain count equal to r;
// then each chain adds its own noise floor.
void VirtualSDR::hearSamples(const std::complex<int16_t>* samples, std::size_t numSamples, uint8_t numAntennas,
                             bool lastOfInput) {
    const auto reception = currentReception();
    const std::size_t numRx = reception.numRx;
    if (numRx == 0 || numAntennas == 0) {
        ++droppedTransmissions;
        return;
    }
    double rate = 0;
    {
        std::lock_guard lock(stateMutex);
        rate = basebandRxParameters(settings, 0, false).samplingRate;
    }
    const auto before = static_cast<std::size_t>(std::ceil(rate * kIdleTimeBefore));
    const std::size_t total = before + numSamples + static_cast<std::size_t>(std::ceil(rate * kIdleTimeAfter));
    const auto hears = [numRx, numAntennas](std::size_t r, std::size_t t) {
        return numRx > numAntennas ? r % numAntennas == t : t % numRx == r;
    };
    HeardBlock* heard = &rxHeard;
    if (rxLanes) {
        heard = rxLanes->claim([this] {
            std::lock_guard lock(rxQueueMutex);
            return rxThreadStopping;
        });
        if (!heard) return;
    }
    auto& block = heard->samples;
    block.resize(total * numRx);
    {
        std::lock_guard lock(noiseMutex);
        if (noiseTable.empty()) noiseTable = gaussianTable(noise, kNoiseTableSize, kNoiseSigma);
        for (std::size_t r = 0; r < numRx; ++r) {
            const std::span column(block.data() + r * total, total);
            const std::size_t start = noise() % kNoiseTableSize;
            // The antennas a chain hears are averaged, so that their sum never clips.
            std::size_t heardCount = 0;
            for (std::size_t t = 0; t < numAntennas; ++t) heardCount += hears(r, t) ? 1 : 0;
            if (heardCount == 0) {
                copyCyclically(noiseTable, start, column);
                continue;
            }
            // The idle time around the transmission is the noise floor alone;
            // the first antenna heard is added straight onto it.
            const auto during = column.subspan(before, numSamples);
            copyCyclically(noiseTable, start, column.first(before));
            copyCyclically(noiseTable, (start + before + numSamples) % kNoiseTableSize,
                           column.subspan(before + numSamples));
            bool first = true;
            for (std::size_t t = 0; t < numAntennas; ++t) {
                if (!hears(r, t)) continue;
                const std::span antenna(samples + t * numSamples, numSamples);
                const auto share = static_cast<int32_t>(heardCount);
                if (first) {
                    readCyclically(noiseTable, (start + before) % kNoiseTableSize, numSamples,
                                   [&](const std::complex<int16_t>* floor, std::size_t at, std::size_t n) {
                                       addShare(antenna.subspan(at, n), share, floor, during.subspan(at, n));
                                   });
                    first = false;
                } else {
                    addShare(antenna, share, during.data(), during);
                }
            }
        }
    }
    {
        std::lock_guard lock(dumpMutex);
        if (rxDump) {
            if (std::chrono::steady_clock::now() >= rxDumpStart) {
                try {
                    const double start =
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - rxServiceStart).count();
                    if (numRx != rxDump->getInfo().numChannels)
                        throw std::runtime_error("a block of " + std::to_string(numRx) +
                                                 " chains does not fit the signal file " + rxDump->getPath());
                    rxDump->appendBurst({start, rxSampleCounter}, block.data(), total);
                    rxDump->flush();
                } catch (const std::exception& error) {
                    logFrontEndError(getReferredInterfaceName(), std::string("Rx recording stopped: ") + error.what());
                    rxDump.reset();
                }
            }
            rxSampleCounter += static_cast<int64_t>(total);
            return;  // a recording radio does not decode
        }
    }
    const bool noIQ = GlobalPreference::getRuntimeTransientInstance()->getBoolOptional("no-iq").value_or(false);
    {
        std::lock_guard lock(stateMutex);
        heard->parameters = basebandRxParameters(settings, 0, !noIQ);
    }
    heard->numSamples = total;
    heard->numRx = static_cast<uint8_t>(numRx);
    heard->parameters.firstSampleHardwareIndex = rxSampleCounter;
    heard->parameters.firstSampleHardwareTime = double(rxSampleCounter) / heard->parameters.samplingRate;
    heard->parameters.endOfInput = lastOfInput ? 1 : 0;
    rxSampleCounter += static_cast<int64_t>(total);
    if (rxLanes) {
        rxLanes->submit();
    } else {
        decodeBlock(0, *heard);
        deliverBlock(*heard);
    }
}

void VirtualSDR::decodeBlock(uint8_t lane, HeardBlock& block) {
    BasebandRxDecodingParameters& parameters = block.parameters;
    parameters.rxDecoderId = lane;
    parameters.resetDecoderState = rxResetDecoders[lane];
    rxResetDecoders[lane] = 0;
    block.frames.clear();
    try {
        const auto results = baseband->basebandSignal2Frame(block.samples.data(), static_cast<uint32_t>(block.numSamples),
                                                            block.numRx, parameters);
        const auto reception = currentReception();
        for (const auto& result : results) {
            if (!result) continue;
            appendDecodedRxFrames(*result, reception, block.recordBuffers, block.rxSegments, block.frames);
        }
    } catch (const std::exception& error) {
        // The stream goes on from a fresh decoder state.
        ++decodingErrors;
        rxResetDecoders[lane] = 1;
        for (auto& frame : block.frames) block.recordBuffers.giveBack(std::move(frame));
        block.frames.clear();
        logFrontEndError(getReferredInterfaceName(), std::string("decoding error, samples skipped: ") + error.what());
    }
}

void VirtualSDR::deliverBlock(HeardBlock& block) {
    for (auto& frame : block.frames) {
        deliver(frame);
        block.recordBuffers.giveBack(std::move(frame));
    }
    block.frames.clear();
}

// The file's bursts at the times they were recorded, relative to the first. A
// long wait for a burst is announced when it begins; a file without bursts, and
// sample values that do not convert to int16 as they stand, are reported once.
void VirtualSDR::replayLoop(const SignalFileContent& file) {
    const std::string replay = "Rx replay of " + rxReplayPath;
    if (file.bursts.empty()) {
        logFrontEndWarning(getReferredInterfaceName(), replay + ": the file holds no bursts, nothing to replay");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const double firstTime = file.bursts.front().timing.startTime;
    Int16ConversionCounts counts;
    for (std::size_t b = 0; b < file.bursts.size(); ++b) {
        const auto& burst = file.bursts[b];
        const double offset = std::min(burst.timing.startTime - firstTime, kLongestReplayOffsetSeconds);
        const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(offset));
        if (b > 0 && due - std::chrono::steady_clock::now() > kAnnouncedReplayWait)
            logFrontEndWarning(getReferredInterfaceName(),
                               fmt::format("{}: burst {} of {} starts {:g} s after the one before it; the replay "
                                           "waits for it until the receive service stops",
                                           replay, b + 1, file.bursts.size(),
                                           burst.timing.startTime - file.bursts[b - 1].timing.startTime));
        {
            std::unique_lock lock(rxQueueMutex);
            if (rxQueueCondition.wait_until(lock, due, [this] { return rxThreadStopping; })) break;
        }
        const auto samples = toInt16Samples(burst.signals.values, counts);
        // The file's last burst ends the input: its last PPDU is decoded.
        hearSamples(samples.data(), samples.size() / file.info.numChannels,
                    static_cast<uint8_t>(file.info.numChannels), b + 1 == file.bursts.size());
    }
    if (!counts.allExact())
        logFrontEndWarning(getReferredInterfaceName(), replay + ": " + describeInt16Conversion(counts));
}

// ---- signal files on the medium -------------------------------------------------------------

void VirtualSDR::startSignalFileReplay(const std::string& path, std::shared_ptr<const SignalFileContent> file,
                                       uint64_t repeat) {
    stopSignalFileReplay();
    if (file->bursts.empty())
        logFrontEndWarning(getReferredInterfaceName(),
                           "Tx replay of " + path + ": the file holds no bursts, nothing to send");
    Int16ConversionCounts counts;
    std::vector<std::shared_ptr<const VirtualTransmission>> bursts;
    for (const auto& burst : file->bursts) {
        auto transmission = std::make_shared<VirtualTransmission>();
        transmission->samples = toInt16Samples(burst.signals.values, counts);
        transmission->numAntennas = static_cast<uint8_t>(file->info.numChannels);
        transmission->samplingRate = file->info.samplingRate;
        bursts.push_back(std::move(transmission));
    }
    if (!counts.allExact())
        logFrontEndWarning(getReferredInterfaceName(), "Tx replay of " + path + ": " + describeInt16Conversion(counts));
    const auto delay = std::chrono::milliseconds(std::max(0, txSignalReplayDelay.value_or(0)));
    const int64_t frequency = frequencyKey(getSettings().txCarrierFrequencyHz);
    auto replay = std::make_shared<FileReplay>();
    {
        std::lock_guard lock(fileReplayMutex);
        fileReplay = replay;
    }
    std::thread([self = shared_from_this(), replay, bursts = std::move(bursts), delay, frequency, repeat] {
        (void)self;  // the radio lives while its replay runs
        {
            std::unique_lock lock(replay->mutex);
            replay->condition.wait_for(lock, delay, [&] { return replay->stopping.load(); });
        }
        for (uint64_t r = 0; r < repeat && !replay->stopping; ++r) {
            for (const auto& burst : bursts) VirtualMedium::getInstance().broadcast(frequency, burst);
        }
        std::lock_guard lock(replay->mutex);
        replay->done = true;
        replay->condition.notify_all();
    }).detach();
}

void VirtualSDR::stopSignalFileReplay() {
    std::shared_ptr<FileReplay> replay;
    {
        std::lock_guard lock(fileReplayMutex);
        replay = std::move(fileReplay);
    }
    if (!replay) return;
    std::unique_lock lock(replay->mutex);
    replay->stopping = true;
    replay->condition.notify_all();
    replay->condition.wait(lock, [&] { return replay->done; });
}
