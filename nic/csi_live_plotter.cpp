/*
 * Draws the CSI magnitude, CSI phase and RSS of received frames in a gnuplot window, with one
 * plotter per interface name kept in a process-wide registry. plotFrameAsync() queues a private
 * copy of a frame, and plotLoop(), a job on the NIC thread pool, takes the copies in order, turns
 * them into curves and writes them to the gnuplot pipe. The queue mutex guards the queue, the plot
 * settings and the loopRunning flag. Starting and stopping mostly set a flag that the loop
 * follows, and a gnuplot failure switches the plot off without reaching the receive path.
 */
#include "nic/csi_live_plotter.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <map>
#include <optional>
#include <stdexcept>

#include "frame/csi_segment.h"
#include "frame/rx_sbasic_segment.h"
#include "gnuplot-iostream.h"
#include "nic/gnuplot_process.h"
#include "nic/live_plot_requirements.h"
#include "nic/tagged_thread_pool.h"
#include "platform/vornique/logging_service.h"

namespace {

constexpr std::chrono::milliseconds kLoopWait{1};

// The scale that brings a device's CSI magnitudes to a common level.
double magnitudeOfDevice(double value, ZuvevuriruDeviceType device) {
    switch (device) {
        case ZuvevuriruDeviceType::Unknown:
        case ZuvevuriruDeviceType::MAC80211Compatible:
            // drawFrame() catches this, logs it and skips the frame; the plot service stays on.
            throw std::runtime_error("Unsupported device type for CSILivePlot.");
        case ZuvevuriruDeviceType::VirtualSDR:
        case ZuvevuriruDeviceType::USRP:
        case ZuvevuriruDeviceType::SoapySDR:
            return value / 1.414213562;
        case ZuvevuriruDeviceType::IWLMVM_AX200:
        case ZuvevuriruDeviceType::IWLMVM_AX210:
            // The factor is 1/32768, so a magnitude of 16384 becomes 0.5.
            return value * 0.000030517578125;
        case ZuvevuriruDeviceType::IWL5300:
            return value / 181.019335984;
        case ZuvevuriruDeviceType::QCA9300:
            return value / 724.077343935;
    }
    return value;
}

// Text that can stand inside a double-quoted gnuplot string.
std::string quotedForGnuplot(const std::string& text) {
    std::string quoted;
    for (const char c : text) {
        // A quote or backslash gets a backslash in front, so a"b becomes a\"b. Control characters
        // such as a newline become spaces, because a newline would end the gnuplot command. The
        // unsigned cast keeps bytes above 0x7F from counting as control characters.
        if (c == '\\' || c == '"') quoted += '\\';
        quoted += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    return quoted;
}

// The terminal name goes unquoted into a "set term" command, so a space, semicolon or newline in
// it would change the command.
bool isPlainWord(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// One gnuplot "plot" command over inline data, one curve per entry.
template <typename Curves>
void plotGroup(gnuplotio::Gnuplot& gp, const Curves& curves, const char* titlePrefix) {
    if (curves.empty()) return;
    gp << "plot ";
    // Each '-' makes gnuplot read one block of inline data after the command line, so the curves
    // must be sent below in the same number and order as they are named here.
    for (std::size_t n = 1; n <= curves.size(); ++n)
        gp << (n > 1 ? ", " : "") << "'-' lw 1.5 with lines title \"" << titlePrefix << n << "\"";
    gp << "\n";
    for (const auto& curve : curves) gp.send1d(curve);
}

void logPlotError(const std::string& interfaceName, const std::string& text) {
    LoggingService::getInstance()->directPrint(ZuvevuriruLoggerAspect::NICService, ZuvevuriruLoggerLevel::Error,
                                               "CSI live plot of {}: {}", interfaceName, text);
}

}  // namespace

namespace {

struct PlotterRegistry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<CSILivePlotter>> plotters;
};

PlotterRegistry& plotterRegistry() {
    // Never deleted, so a plot loop that still runs during process exit finds a valid registry.
    static auto* registry = new PlotterRegistry();
    return *registry;
}

}  // namespace

std::shared_ptr<CSILivePlotter> CSILivePlotter::getInstance(const std::string& interfaceName) {
    auto& registry = plotterRegistry();
    std::lock_guard lock(registry.mutex);
    // A new name first gets a null entry, which is filled under the same lock, so two callers
    // cannot create two plotters for one interface.
    auto& plotter = registry.plotters[interfaceName];
    if (!plotter) plotter.reset(new CSILivePlotter(interfaceName));
    return plotter;
}

// Unlike getInstance(), leaves the registry unchanged and returns null for an unknown name.
std::shared_ptr<CSILivePlotter> CSILivePlotter::findInstance(const std::string& interfaceName) {
    auto& registry = plotterRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.plotters.find(interfaceName);
    return found == registry.plotters.end() ? nullptr : found->second;
}

CSILivePlotter::CSILivePlotter(std::string interfaceName) : interfaceName(std::move(interfaceName)) {}

CSILivePlotter::~CSILivePlotter() = default;

void CSILivePlotter::startPlotService() {
    std::lock_guard lock(queueMutex);
    // The host is examined only for a fresh start; a service that is on, or a loop still winding
    // down, has passed this check before.
    if (!plotServiceOn && !loopRunning) {
        const auto missing = missingLivePlotRequirement();
        if (!missing.empty()) {
            // Said once: the next start on this host would find the same.
            if (!unshowableReported)
                LoggingService::getInstance()->directPrint(
                    ZuvevuriruLoggerAspect::NICService, ZuvevuriruLoggerLevel::Warning,
                    "CSI live plot of {}: no plot can be shown, {}; live plot switched off.", interfaceName, missing);
            unshowableReported = true;
            return;
        }
    }
    plotServiceOn = true;
    // After a stop quickly followed by a start, the old loop may still be running. It sees the
    // flag set again and carries on, so no second loop is added.
    if (loopRunning) return;
    loopRunning = true;
    // The job holds a shared pointer to the plotter, which keeps it alive until the loop returns.
    nicThreadPool().AddJob([self = getInstance(interfaceName)] { self->plotLoop(); });
}

// Returns without waiting: the loop notices the flag after the frame in hand or at its next
// wake-up, then closes gnuplot.
void CSILivePlotter::stopPlotService() { plotServiceOn = false; }

void CSILivePlotter::setFrontEndEngine(const std::string& newTerminal) {
    if (!isPlainWord(newTerminal)) throw std::invalid_argument("Unsupported gnuplot terminal: " + newTerminal);
    std::lock_guard lock(queueMutex);
    terminal = newTerminal;
}

void CSILivePlotter::setMagnitudePlotStyle(MagnitudePlotStyle style) {
    std::lock_guard lock(queueMutex);
    magnitudeStyle = style;
}

void CSILivePlotter::plotFrameAsync(const ModularZuvevuriruRxFrame& frame) {
    if (!frame.csiSegment || !frame.rxSBasicSegment) return;
    // The copy gets a CSI segment of its own, rebuilt from the raw bytes, because drawFrame()
    // interpolates the CSI in place and would otherwise alter data the caller still uses.
    ModularZuvevuriruRxFrame copy = frame;
    try {
        const auto& raw = frame.csiSegment->getSyncedRawBuffer();
        copy.csiSegment = std::make_shared<CSISegment>(raw.data(), static_cast<uint32_t>(raw.size()));
    } catch (const std::exception& e) {
        logPlotError(interfaceName, std::string("frame skipped: ") + e.what());
        return;
    }
    std::lock_guard lock(queueMutex);
    // A plot that falls behind drops its whole backlog and goes on with the newest frame. With a
    // limit of 10, the queue can hold 11 frames, and the twelfth clears them and stands alone.
    if (frameQueue.size() > kMaxWaitingFrames) frameQueue.clear();
    frameQueue.push_back(std::move(copy));
    frameWaiting.notify_all();
}

std::size_t CSILivePlotter::getWaitingFrameCount() const {
    std::lock_guard lock(queueMutex);
    return frameQueue.size();
}

void CSILivePlotter::switchOffAfter(const std::string& failure) {
    plotServiceOn = false;
    logPlotError(interfaceName, failure + "; live plot switched off.");
}

void CSILivePlotter::plotLoop() {
    std::unique_lock loopLock(loopMutex);
    for (;;) {
        std::unique_ptr<GnuplotProcess> gnuplot;
        try {
            // Writing to a gnuplot that has exited raises SIGPIPE, whose default action ends the
            // process; while it is blocked, the failure shows up as a stream error instead.
            ScopedSigpipeBlock noSigpipe;
            gnuplot = std::make_unique<GnuplotProcess>();
        } catch (const std::exception& e) {
            switchOffAfter(std::string("gnuplot unavailable (") + e.what() + ")");
        }
        while (gnuplot && plotServiceOn) {
            // Producers notify under the queue mutex, not the loop mutex, so a notification can
            // slip past just before the sleep, and a stop sends none. The short timeout bounds the
            // delay in both cases.
            frameWaiting.wait_for(loopLock, kLoopWait, [this] {
                std::lock_guard lock(queueMutex);
                return !frameQueue.empty() || !plotServiceOn;
            });
            std::optional<ModularZuvevuriruRxFrame> frame;
            {
                std::lock_guard lock(queueMutex);
                // The wait may have ended by timeout, and its predicate released the queue mutex,
                // so both conditions are tested again before the front is taken.
                if (frameQueue.empty() || !plotServiceOn) continue;
                frame = std::move(frameQueue.front());
                frameQueue.pop_front();
            }
            if (!drawFrame(*gnuplot, *frame)) break;
        }
        gnuplot.reset();
        std::lock_guard lock(queueMutex);
        // Tested and cleared under the mutex that startPlotService() holds. A start therefore
        // either comes first, and the loop opens a new gnuplot, or finds loopRunning false and
        // adds a new job.
        if (!plotServiceOn) {
            loopRunning = false;
            return;
        }
    }
}

bool CSILivePlotter::drawFrame(GnuplotProcess& gnuplot, const ModularZuvevuriruRxFrame& frame) {
    const auto& csi = frame.csiSegment->getCSI();
    // True means that the loop may go on, even though nothing was drawn; false is kept for a
    // failed gnuplot.
    if (!csi || csi->CSIArray.values.empty() || csi->subcarrierIndices.empty()) return true;
    std::string currentTerminal;
    MagnitudePlotStyle style;
    {
        // Both settings are copied once, so a setter called during the drawing affects the next
        // frame and not half of this one.
        std::lock_guard lock(queueMutex);
        currentTerminal = terminal;
        style = magnitudeStyle;
    }
    try {
        csi->removeCSDAndInterpolateCSI();
    } catch (const std::exception&) {
        // A CSI that does not interpolate is drawn as it was measured.
    }
    try {
        prepareData(frame, style);
    } catch (const std::exception& e) {
        logPlotError(interfaceName, std::string("frame skipped: ") + e.what());
        return true;
    }
    // Stays false if the drawing throws, which is then handled like a failed stream.
    bool written = false;
    try {
        ScopedSigpipeBlock noSigpipe;
        gnuplotCore(gnuplot, frame, currentTerminal, style);
        written = gnuplot.stream().good();
    } catch (const std::exception&) {
    }
    if (!written) switchOffAfter("gnuplot pipe broken");
    return written;
}

void CSILivePlotter::prepareData(const ModularZuvevuriruRxFrame& frame, MagnitudePlotStyle style) {
    const auto& csi = *frame.csiSegment->getCSI();
    const auto& basic = frame.rxSBasicSegment->getBasic();
    const auto& indices = csi.subcarrierIndices;
    std::vector<float> magnitudes = csi.magnitudeArray.values;
    std::vector<float> phases = csi.phaseArray.values;
    // If either array is missing, both are recomputed from the complex values, so that they match
    // in length and order.
    if (magnitudes.empty() || phases.empty()) {
        magnitudes.clear();
        phases.clear();
        for (const auto& value : csi.CSIArray.values) {
            magnitudes.push_back(std::abs(value));
            phases.push_back(std::arg(value));
        }
    }

    magnitudeCurves.clear();
    phaseCurves.clear();
    const uint16_t tones = csi.numTones;
    // One curve per combination: with numESS 0, numTx 2, numRx 2 and numCSI 1 this gives 4
    // streams, and 56 tones then need 224 values.
    const auto streams = static_cast<uint16_t>((csi.numESS + csi.numTx) * csi.numRx * csi.numCSI);
    const std::size_t needed = std::size_t(tones) * streams;
    // Guards the indexing below, which has no bounds checks of its own.
    if (magnitudes.size() < needed || phases.size() < needed || indices.size() < tones)
        throw std::runtime_error("CSI holds fewer values than its shape declares.");
    for (std::size_t s = 0; s < streams; ++s) {
        Curve& magnitudeCurve = magnitudeCurves.emplace_back();
        Curve& phaseCurve = phaseCurves.emplace_back();
        for (std::size_t i = 0; i < tones; ++i) {
            // Tones run fastest: with 56 tones, tone 3 of stream 2 is at 3 + 56 * 2 = 115.
            const std::size_t k = i + std::size_t(tones) * s;
            auto magnitude = static_cast<float>(magnitudeOfDevice(magnitudes[k], basic.deviceType));
            // A magnitude of 0.1 becomes -20 dB, and zero becomes minus infinity.
            if (style == MagnitudePlotStyle::Log) magnitude = 20.0F * std::log10(magnitude);
            magnitudeCurve.emplace_back(indices[i], magnitude);
            phaseCurve.emplace_back(indices[i], phases[k]);
        }
    }

    if (rssHistories.empty()) {
        rssHistories.resize(3);
        // Zero is harmless as a first reference, since there are no points yet for the large first
        // shift to move.
        previousFrameTime = 0;
    }
    const double now = static_cast<double>(basic.systemNs) / 1e9;
    for (auto& history : rssHistories) {
        // Times are kept relative to the newest frame: a point drawn at 0 moves to -0.5 when the
        // next frame is half a second later. Points older than the window are then dropped.
        for (auto& point : history) point.first -= now - previousFrameTime;
        std::erase_if(history, [](const auto& point) { return point.first < -kWindowSeconds; });
    }
    const std::size_t chains = std::min<std::size_t>(basic.numRx, 3);
    for (std::size_t c = 0; c < chains; ++c) {
        const double rss = basic.rssPerChain[c];  // read by value: the record is packed
        rssHistories[c].emplace_back(0.0, rss);
    }
    previousFrameTime = now;
}

void CSILivePlotter::gnuplotCore(GnuplotProcess& gnuplot, const ModularZuvevuriruRxFrame& frame,
                                 const std::string& currentTerminal, MagnitudePlotStyle style) {
    const auto& csi = *frame.csiSegment->getCSI();
    const std::string name = quotedForGnuplot(interfaceName);
    const std::string title =
        csi.carrierFreq2Valid
            ? fmt::format("CSI Live Plot from [{}] (CF=[{:.3f} {:.3f}] MHz, TotalBW={:.3f} MHz)", name,
                          csi.carrierFreq / 1e6, csi.carrierFreq2 / 1e6, csi.samplingRate / 1e6)
            : fmt::format("CSI Live Plot from [{}] (CF={:.3f} MHz, BW={:.3f} MHz)", name, csi.carrierFreq / 1e6,
                          csi.samplingRate / 1e6);
    // Needs a non-empty index list, which drawFrame() has checked; the first and last entries
    // become the ends of the axis.
    const std::string xrange =
        fmt::format("set xrange [{}:{}]\n", csi.subcarrierIndices.front(), csi.subcarrierIndices.back());
    const bool log = style == MagnitudePlotStyle::Log;

    auto& gp = gnuplot.stream();
    // With noenhanced, gnuplot prints characters such as the underscore in an interface name as
    // they are, not as markup.
    gp << "set term " << currentTerminal << " noenhanced " << "font \"Arial,14\" " << " title \"" << title
       << "\" noctrl\n";
    // The three plots fill the layout from top to bottom in the order sent. Titles, labels and
    // ranges persist between them, so each plot sets its own.
    gp << "set multiplot layout 3,1\n" << "set style function lines\nset grid\n";
    gp << (log ? "set title \"Magnitude (Log)\"\n" : "set title \"Magnitude (Abs)\"\n")
       << "set xlabel \"Subcarrier Index\"\n"
       << (log ? "set ylabel \"Magnitude (dB)\"\n" : "set ylabel \"Magnitude\"\n") << xrange;
    plotGroup(gp, magnitudeCurves, "SS ");
    gp << "set title \"Phase\"\nset xlabel \"Subcarrier Index\"\nset ylabel \"Phase (rad)\"\n" << xrange;
    plotGroup(gp, phaseCurves, "SS ");
    gp << "set title \"RSS\"\nset xlabel \"Time (s)\"\nset ylabel \"RSS (dBm)\"\n"
       << fmt::format("set xrange [-{:.6f} : 0]\n", kWindowSeconds);
    plotGroup(gp, rssHistories, "RxAnt ");
    gp << "pause 0.02 \n" << "unset multiplot\n";
    // Pushes the buffered commands into the pipe, so that the stream test in drawFrame() reflects
    // this frame.
    gp.flush();
}
