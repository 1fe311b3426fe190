#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "frame/rx_frame.h"

class GnuplotProcess;

// A live three-panel gnuplot window of one interface's received frames: CSI
// magnitude and phase of the latest frame over the subcarrier index (one curve
// per stream) and the RSS of up to three receive chains over the last 15 s.
//
// A plotter exists only for an interface whose plot was switched on, and its
// gnuplot process only while plotting is on: the plot loop starts gnuplot when
// it begins and closes it when it ends. A start on a host where no plot can be
// shown (gnuplot missing, no display) leaves the plot off and says once what is
// missing and how to get a plot. When gnuplot cannot be started or its
// pipe breaks, the plotter logs one error and switches itself off; a frame that
// cannot be drawn is logged and skipped. Queued frames are drawn from their own
// copy of the CSI, so the frames that handlers and plugins hold never change.
class CSILivePlotter {
public:
    enum class MagnitudePlotStyle { Absolute = 0, Log = 1 };
    using Curve = std::vector<std::pair<int16_t, double>>;
    using History = std::deque<std::pair<double, double>>;

    static constexpr std::size_t kMaxWaitingFrames = 5;
    static constexpr double kWindowSeconds = 15.0;

    // The plotter of the interface, created on first use.
    static std::shared_ptr<CSILivePlotter> getInstance(const std::string& interfaceName);
    // The plotter of the interface, or null when none was ever created.
    static std::shared_ptr<CSILivePlotter> findInstance(const std::string& interfaceName);

    ~CSILivePlotter();
    CSILivePlotter(const CSILivePlotter&) = delete;
    CSILivePlotter& operator=(const CSILivePlotter&) = delete;

    void startPlotService();
    // The loop ends within about a millisecond and closes gnuplot.
    void stopPlotService();
    bool isPlotServiceOn() const { return plotServiceOn; }

    // Throws std::invalid_argument for a name that is not a plain word, since it
    // goes into the gnuplot script as it stands.
    void setFrontEndEngine(const std::string& terminal);
    void setMagnitudePlotStyle(MagnitudePlotStyle style);

    // Queues a copy for drawing; frames without CSI or receive summary are
    // ignored, and a backlog of more than five frames is dropped whole first.
    void plotFrameAsync(const ModularZuvevuriruRxFrame& frame);
    std::size_t getWaitingFrameCount() const;

private:
    explicit CSILivePlotter(std::string interfaceName);

    void plotLoop();
    // True while the loop has a working gnuplot.
    bool drawFrame(GnuplotProcess& gnuplot, const ModularZuvevuriruRxFrame& frame);
    void prepareData(const ModularZuvevuriruRxFrame& frame, MagnitudePlotStyle style);
    void gnuplotCore(GnuplotProcess& gnuplot, const ModularZuvevuriruRxFrame& frame, const std::string& terminal,
                     MagnitudePlotStyle style);
    void switchOffAfter(const std::string& failure);

    const std::string interfaceName;
    MagnitudePlotStyle magnitudeStyle = MagnitudePlotStyle::Absolute;
    std::string terminal = "qt";
    std::atomic<bool> plotServiceOn{false};
    bool loopRunning = false;         // guarded by queueMutex
    bool unshowableReported = false;  // guarded by queueMutex
    std::deque<ModularZuvevuriruRxFrame> frameQueue;
    std::vector<Curve> magnitudeCurves;
    std::vector<Curve> phaseCurves;
    std::vector<History> rssHistories;
    double previousFrameTime = 0;
    mutable std::mutex queueMutex;
    std::mutex loopMutex;
    std::condition_variable frameWaiting;
};
