#include "frame/signal_file.h"

#include <cmath>
#include <complex>
#include <iterator>
#include <stdexcept>

#include "frame/byte_codec.h"

using frame_bytes::appendLE;
using frame_bytes::readLE;

namespace {

constexpr uint32_t kInfoPayloadSize = 8 + 8 + 2;
constexpr uint32_t kTimingPayloadSize = 8 + 8;

void checkVersion(const AbstractZuvevuriruFrameSegment& segment, uint16_t current) {
    if (segment.segmentVersion != current)
        throw std::invalid_argument("the segment " + segment.segmentName + " has the unsupported version " +
                                    std::to_string(segment.segmentVersion));
}

}  // namespace

SignalFileInfoSegment::SignalFileInfoSegment(const SignalFileInfo& value)
    : AbstractZuvevuriruFrameSegment(kName, kCurrentVersion), info(value) {
    std::vector<uint8_t> payload;
    appendLE(payload, info.samplingRate);
    appendLE(payload, info.carrierFrequency);
    appendLE(payload, info.numChannels);
    replacePayload(std::move(payload), kCurrentVersion);
}

SignalFileInfoSegment::SignalFileInfoSegment(const uint8_t* buffer, uint32_t bufferLength)
    : AbstractZuvevuriruFrameSegment(buffer, bufferLength) {
    requireSegmentName("SignalFileInfoSegment", kName);
    checkVersion(*this, kCurrentVersion);
    checkExactPayloadLength("SignalFileInfo v1Parser", static_cast<uint32_t>(segmentPayload.size()), kInfoPayloadSize);
    const uint8_t* p = segmentPayload.data();
    info = {readLE<double>(p), readLE<double>(p + 8), readLE<uint16_t>(p + 16)};
    if (!(std::isfinite(info.samplingRate) && info.samplingRate > 0))
        throw std::invalid_argument("the sampling rate is not finite and positive");
    if (!std::isfinite(info.carrierFrequency))
        throw std::invalid_argument("the carrier frequency is not finite");
    if (info.numChannels == 0) throw std::invalid_argument("the file has no channels");
}

std::string SignalFileInfoSegment::toString() const {
    return segmentName + ":[rate=" + std::to_string(info.samplingRate) +
           ", freq=" + std::to_string(info.carrierFrequency) + ", channels=" + std::to_string(info.numChannels) + "]";
}

SignalBurstTimingSegment::SignalBurstTimingSegment(const SignalBurstTiming& value)
    : AbstractZuvevuriruFrameSegment(kName, kCurrentVersion), timing(value) {
    std::vector<uint8_t> payload;
    appendLE(payload, timing.startTime);
    appendLE(payload, timing.firstSampleIndex);
    replacePayload(std::move(payload), kCurrentVersion);
}

SignalBurstTimingSegment::SignalBurstTimingSegment(const uint8_t* buffer, uint32_t bufferLength)
    : AbstractZuvevuriruFrameSegment(buffer, bufferLength) {
    requireSegmentName("SignalBurstTimingSegment", kName);
    checkVersion(*this, kCurrentVersion);
    checkExactPayloadLength("SignalBurstTiming v1Parser", static_cast<uint32_t>(segmentPayload.size()),
                            kTimingPayloadSize);
    timing = {readLE<double>(segmentPayload.data()), readLE<int64_t>(segmentPayload.data() + 8)};
    if (!(std::isfinite(timing.startTime) && timing.startTime >= 0))
        throw std::invalid_argument("the burst's start time is not finite and non-negative");
}

std::string SignalBurstTimingSegment::toString() const {
    return segmentName + ":[start=" + std::to_string(timing.startTime) +
           "s, index=" + std::to_string(timing.firstSampleIndex) + "]";
}

namespace {

// The segment at `offset` of the image: its whole bytes, checked against the image's end.
template <typename Segment>
Segment segmentAt(const uint8_t* bytes, std::size_t length, std::size_t& offset) {
    const std::size_t left = length - offset;
    const auto [name, segmentLength, version, header] = AbstractZuvevuriruFrameSegment::extractSegmentMetaData(
        bytes + offset, static_cast<uint32_t>(std::min<std::size_t>(left, UINT32_MAX)));
    // The name found is the damaged file's own bytes: it is not repeated.
    if (name != Segment::kName)
        throw std::invalid_argument("expected the segment " + std::string(Segment::kName) +
                                    ", found one of another name");
    const uint32_t total = segmentLength + 4;
    Segment segment(bytes + offset, total);
    offset += total;
    return segment;
}

// Every refusal names the file (when there is one) and the byte at which the
// segment in question begins. The texts are the reader's own and those of the
// segment readers, which hold no bytes of the image.
SignalFileContent readImage(const uint8_t* bytes, std::size_t length, const std::string& fileName) {
    SignalFileContent content;
    std::size_t offset = 0;
    std::size_t segmentStart = 0;
    try {
        content.info = segmentAt<SignalFileInfoSegment>(bytes, length, offset).getInfo();
        while (offset < length) {
            SignalBurst burst;
            segmentStart = offset;
            burst.timing = segmentAt<SignalBurstTimingSegment>(bytes, length, offset).getTiming();
            segmentStart = offset;
            if (offset >= length) throw std::invalid_argument("the file ends after a burst's timing");
            burst.signals = segmentAt<BasebandSignalSegment>(bytes, length, offset).getSignals();
            const auto& d = burst.signals.dimensions;
            const int64_t channels = d.size() >= 2 ? d[1] : 1;
            if (d.empty() || d.size() > 2 || channels != content.info.numChannels)
                throw std::invalid_argument("burst " + std::to_string(content.bursts.size() + 1) +
                                            " is not a samples x " + std::to_string(content.info.numChannels) +
                                            " matrix");
            content.bursts.push_back(std::move(burst));
        }
    } catch (const std::exception& error) {
        const bool ownWords = dynamic_cast<const std::invalid_argument*>(&error) != nullptr;
        throw std::invalid_argument("signal file" + (fileName.empty() ? "" : " " + fileName) + ", segment at byte " +
                                    std::to_string(segmentStart) + ": " +
                                    (ownWords ? error.what() : "the segment is truncated or damaged (" + std::string(error.what()) + ")"));
    }
    return content;
}

}  // namespace

SignalFileContent readSignalFile(const uint8_t* bytes, std::size_t length) { return readImage(bytes, length, ""); }

SignalFileContent readSignalFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open the signal file " + path);
    const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read the signal file " + path);
    return readImage(image.data(), image.size(), path);
}

SignalFileWriter::SignalFileWriter(const std::string& filePath, const SignalFileInfo& fileInfo)
    : path(filePath), info(fileInfo), out(filePath, std::ios::binary | std::ios::trunc) {
    if (!out) throw std::runtime_error("cannot create the signal file " + path);
    writeInfo();
}

void SignalFileWriter::writeInfo() {
    writeSegment(SignalFileInfoSegment(info));
    flush();
}

void SignalFileWriter::setSamplingRate(double samplingRate) {
    if (bursts != 0) throw std::logic_error("the signal file " + path + " already holds bursts");
    info.samplingRate = samplingRate;
    out.seekp(0);
    writeInfo();
}

template <typename Sample>
void SignalFileWriter::appendBurst(const SignalBurstTiming& timing, const Sample* samples, std::size_t numSamples) {
    std::vector<std::complex<float>> values(numSamples * info.numChannels);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = {static_cast<float>(samples[i].real()), static_cast<float>(samples[i].imag())};
    writeSegment(SignalBurstTimingSegment(timing));
    writeSegment(BasebandSignalSegment(BasebandSignalSegment::Signals(
        std::move(values), {static_cast<int64_t>(numSamples), static_cast<int64_t>(info.numChannels)},
        SignalMatrixStorageMajority::ColumnMajor)));
    ++bursts;
}

template void SignalFileWriter::appendBurst(const SignalBurstTiming&, const std::complex<int16_t>*, std::size_t);
template void SignalFileWriter::appendBurst(const SignalBurstTiming&, const std::complex<float>*, std::size_t);

void SignalFileWriter::writeSegment(const AbstractZuvevuriruFrameSegment& segment) {
    const auto& bytes = segment.getSyncedRawBuffer();
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write to the signal file " + path);
}

void SignalFileWriter::flush() {
    out.flush();
    if (!out) throw std::runtime_error("cannot write to the signal file " + path);
}
