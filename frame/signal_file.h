#pragma once
// Recorded baseband signals: a file of frame segments. It begins with the segment
// "SignalFileInfo" (sampling rate, carrier frequency, channel count); each burst
// follows as the segment "SignalBurstTiming" (when the burst starts) and a
// "BasebandSignal" segment whose matrix is samples x channels.
//
// SignalFileInfo v1 payload:    float64 samplingRate (Hz) | float64 carrierFrequency (Hz) | uint16 channels
// SignalBurstTiming v1 payload: float64 startTime (s from the recording's start) | int64 firstSampleIndex

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "frame/baseband_signal_segment.h"
#include "frame/frame_segment.h"

struct SignalFileInfo {
    double samplingRate = 20e6;
    double carrierFrequency = 0;
    uint16_t numChannels = 1;

    bool operator==(const SignalFileInfo&) const = default;
};

struct SignalBurstTiming {
    double startTime = 0;           // s from the recording's start
    int64_t firstSampleIndex = 0;   // on the recorder's sample clock

    bool operator==(const SignalBurstTiming&) const = default;
};

class SignalFileInfoSegment : public AbstractZuvevuriruFrameSegment {
public:
    static constexpr const char* kName = "SignalFileInfo";
    static constexpr uint16_t kCurrentVersion = 1;

    explicit SignalFileInfoSegment(const SignalFileInfo& info);
    SignalFileInfoSegment(const uint8_t* buffer, uint32_t bufferLength);
    const SignalFileInfo& getInfo() const { return info; }
    std::string toString() const override;

private:
    SignalFileInfo info;
};

class SignalBurstTimingSegment : public AbstractZuvevuriruFrameSegment {
public:
    static constexpr const char* kName = "SignalBurstTiming";
    static constexpr uint16_t kCurrentVersion = 1;

    explicit SignalBurstTimingSegment(const SignalBurstTiming& timing);
    SignalBurstTimingSegment(const uint8_t* buffer, uint32_t bufferLength);
    const SignalBurstTiming& getTiming() const { return timing; }
    std::string toString() const override;

private:
    SignalBurstTiming timing;
};

struct SignalBurst {
    SignalBurstTiming timing;
    BasebandSignalSegment::Signals signals;  // samples x channels, column-major
};

struct SignalFileContent {
    SignalFileInfo info;
    std::vector<SignalBurst> bursts;
};

// Reads a whole signal file image. Throws std::invalid_argument "signal file,
// segment at byte N: " and what is wrong (a missing or misplaced segment, a
// truncated segment, a burst whose channel count differs from the file's),
// never quoting the image's bytes, and never reads outside them.
SignalFileContent readSignalFile(const uint8_t* bytes, std::size_t length);
// Throws std::runtime_error naming the file when it cannot be opened or read,
// and the errors of the image reader with the file named ("signal file F,
// segment at byte N: ...").
SignalFileContent readSignalFile(const std::string& path);

// Appends bursts to a new signal file. Every failure (the file cannot be
// created, a write fails) throws std::runtime_error naming the file.
class SignalFileWriter {
public:
    SignalFileWriter(const std::string& path, const SignalFileInfo& info);

    // Samples of every channel, `numSamples` per channel, channel after channel.
    template <typename Sample>
    void appendBurst(const SignalBurstTiming& timing, const Sample* samples, std::size_t numSamples);
    void flush();
    // Writes the file anew with this sampling rate in its information; only while it holds no
    // burst (std::logic_error after the first).
    void setSamplingRate(double samplingRate);
    const std::string& getPath() const { return path; }
    const SignalFileInfo& getInfo() const { return info; }
    std::size_t burstCount() const { return bursts; }

private:
    void writeSegment(const AbstractZuvevuriruFrameSegment& segment);
    void writeInfo();

    std::string path;
    SignalFileInfo info;
    std::ofstream out;
    std::size_t bursts = 0;
};
