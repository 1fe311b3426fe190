// The NIC format table at full length, run by hand: every format the NIC
// sends at every bandwidth the baseband builds for it, one frame to a fresh
// receiver and then `run` frames back to back (100 unless given), through
// the NICs and the virtual medium; then one long run at 160 MHz (2000 frames
// unless given). Each line says how many frames arrived of those sent, how
// many of them twice, and how many with an MPDU other than the one sent.
//
//   nic_format_table_tool [run] [long-run]
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frame/payload_segment.h"
#include "frame/tx_frame.h"
#include "nic/abstract_nic.h"
#include "nic/nic_portal.h"
#include "nic/plugin_manager.h"
#include "platform/castrelle/virtual_sdr.h"

namespace {

using F = PacketFormatEnum;
using B = ChannelBandwidthEnum;

struct Format {
    const char* name;
    F format;
    std::vector<B> bandwidths;
    uint8_t mcs;
    bool ldpc;
    bool extendedRange;
};

const Format kFormats[] = {
    {"Non-HT", F::PacketFormat_NonHT, {B::CBW_20, B::CBW_40, B::CBW_80, B::CBW_160}, 4, false, false},
    {"HT", F::PacketFormat_HT, {B::CBW_20, B::CBW_40}, 7, false, false},
    {"VHT", F::PacketFormat_VHT, {B::CBW_20, B::CBW_40, B::CBW_80, B::CBW_160}, 8, true, false},
    {"HE SU", F::PacketFormat_HESU, {B::CBW_20, B::CBW_40, B::CBW_80, B::CBW_160}, 7, true, false},
    {"HE ER SU", F::PacketFormat_HESU, {B::CBW_20}, 2, false, true},
    {"EHT SU", F::PacketFormat_EHTSU, {B::CBW_20, B::CBW_40, B::CBW_80, B::CBW_160}, 9, true, false},
};

// The MPDUs a NIC receives, by the task id their frame carries.
struct Tally {
    std::mutex mutex;
    std::condition_variable condition;
    std::map<uint16_t, std::vector<std::vector<uint8_t>>> byTask;
    std::size_t frames = 0;

    bool waitFor(std::size_t n, std::chrono::seconds timeout) {
        std::unique_lock lock(mutex);
        return condition.wait_for(lock, timeout, [&] { return frames >= n; });
    }
};

struct Radio {
    std::shared_ptr<AbstractNIC> nic;
    std::shared_ptr<VirtualSDR> sdr;
    std::shared_ptr<Tally> tally = std::make_shared<Tally>();

    Radio(int number, uint16_t rxBandwidthMHz) {
        nic = NICPortal::getInstance()->getNIC("virtualsdr" + std::to_string(number));
        sdr = std::dynamic_pointer_cast<VirtualSDR>(nic->getFrontEnd());
        sdr->setMediumCarriage(VirtualSDR::MediumCarriage::Waveforms);
        sdr->setCarrierFrequency(5500e6);
        sdr->setRxChannelBandwidth(rxBandwidthMHz);
        sdr->setRxSamplingRate(rxBandwidthMHz * 1e6);
        auto tally = this->tally;
        nic->registerGeneralHandler("tally", [tally](const ModularZuvevuriruRxFrame& frame) {
            std::lock_guard lock(tally->mutex);
            tally->byTask[frame.frameHeader ? frame.frameHeader->taskId : 0].push_back(
                frame.mpdus.empty() ? std::vector<uint8_t>{} : frame.mpdus.front());
            ++tally->frames;
            tally->condition.notify_all();
            return true;
        });
        nic->startTxService();
        nic->startRxService();
    }
    ~Radio() {
        nic->stopRxService();
        nic->stopTxService();
    }
};

ModularZuvevuriruTxFrame frameOf(const AbstractNIC& nic, const Format& f, B cbw, uint16_t task) {
    ModularZuvevuriruTxFrame frame;
    frame.setTaskId(task).setZuvevuriruFrameType(0).setDeviceType(ZuvevuriruDeviceType::VirtualSDR);
    std::string data(150 + task % 64, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 131 + task) & 0xFF);
    frame.addSegment(std::make_shared<PayloadSegment>("task " + std::to_string(task), data));
    frame.txParameters = nic.getUserSpecifiedTxParameters();
    frame.txParameters.frameFormat = f.format;
    frame.txParameters.mcs = {f.mcs};
    frame.txParameters.numSTS = {1};
    frame.txParameters.cbw = cbw;
    frame.txParameters.samplingRate = static_cast<double>(cbw) * 1e6;
    frame.txParameters.coding = {f.ldpc ? ChannelCodingEnum::LDPC : ChannelCodingEnum::BCC};
    frame.txParameters.txHEExtendedRange = f.extendedRange;
    return frame;
}

// One frame, then `run` back to back; true when every frame arrived once, intact.
bool runCell(int& next, const Format& f, B cbw, uint16_t run) {
    Radio sender(next++, 20);
    Radio receiver(next++, static_cast<uint16_t>(cbw));
    std::map<uint16_t, std::vector<uint8_t>> sent;
    const auto first = frameOf(*sender.nic, f, cbw, 1);
    sent[1] = first.toBuffer().front();
    sender.nic->transmitZuvevuriruFrame(first);
    const bool firstArrived = receiver.tally->waitFor(1, std::chrono::seconds(20));
    std::vector<ModularZuvevuriruTxFrame> batch;
    for (uint16_t task = 2; task < 2 + run; ++task) {
        batch.push_back(frameOf(*sender.nic, f, cbw, task));
        sent[task] = batch.back().toBuffer().front();
    }
    const auto start = std::chrono::steady_clock::now();
    sender.nic->transmitFramesInBatch(batch, 1);
    receiver.tally->waitFor(sent.size(), std::chrono::seconds(60 + run / 10));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::lock_guard lock(receiver.tally->mutex);
    std::size_t arrived = 0, twice = 0, damaged = 0;
    for (const auto& [task, mpdus] : receiver.tally->byTask) {
        const auto it = sent.find(task);
        if (it == sent.end()) {
            damaged += mpdus.size();
            continue;
        }
        ++arrived;
        twice += mpdus.size() - 1;
        for (const auto& mpdu : mpdus) damaged += mpdu != it->second ? 1 : 0;
    }
    std::printf("%-9s %3d MHz: first frame %s, %zu of %zu arrived, %zu twice, %zu damaged (%.2f s for the run)\n",
                f.name, static_cast<int>(cbw), firstArrived ? "arrived" : "LOST", arrived, sent.size(), twice,
                damaged, seconds);
    std::fflush(stdout);
    return firstArrived && arrived == sent.size() && twice == 0 && damaged == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto run = static_cast<uint16_t>(argc > 1 ? std::atoi(argv[1]) : 100);
    const auto longRun = static_cast<uint16_t>(argc > 2 ? std::atoi(argv[2]) : 2000);
    ZuvevuriruPluginManager::pluginDir = "/nonexistent-plugin-folder";
    int next = 3000;
    bool all = true;
    for (const auto& f : kFormats) {
        for (const auto cbw : f.bandwidths) all = runCell(next, f, cbw, run) && all;
    }
    all = runCell(next, kFormats[5], B::CBW_160, longRun) && all;
    all = runCell(next, kFormats[2], B::CBW_160, longRun) && all;
    std::printf("%s\n", all ? "every frame arrived once, intact" : "FRAMES LOST, REPEATED OR DAMAGED");
    return all ? 0 : 1;
}
