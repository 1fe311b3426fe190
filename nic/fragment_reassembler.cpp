#include "nic/fragment_reassembler.h"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

namespace {

uint8_t firstCargoSequence(const ModularZuvevuriruRxFrame& frame) {
    return frame.cargoSegments.front()->getCargo()->sequence;
}

}  // namespace

bool FragmentReassembler::isComplete(const Group& group) {
    if (group.cargos.empty()) return false;
    const auto& first = *group.cargos.front();
    const auto& last = *group.cargos.back();
    return group.cargos.size() == last.totalParts && first.sequence == 0 && last.sequence + 1 == last.totalParts;
}

void FragmentReassembler::dropStalestGroupBeyondBound(const GroupKey& keep, const DropReport& reportDrop) {
    while (groups.size() > maxOpenGroups) {
        auto stalest = groups.end();
        for (auto it = groups.begin(); it != groups.end(); ++it) {
            if (it->first == keep) continue;
            if (stalest == groups.end() || it->second.age > stalest->second.age) stalest = it;
        }
        if (stalest == groups.end()) return;
        reportDrop(fmt::format("fragments of task {} dropped: too many unfinished frames", stalest->first.taskId));
        groups.erase(stalest);
    }
}

std::vector<ModularZuvevuriruRxFrame> FragmentReassembler::addFragment(const ModularZuvevuriruRxFrame& fragment,
                                                                       const DropReport& reportDrop) {
    GroupKey key{fragment.frameHeader->taskId, {}};
    std::copy(std::begin(fragment.standardHeader.addr2), std::end(fragment.standardHeader.addr2), key.sender.begin());

    auto [position, created] = groups.try_emplace(key);
    Group& group = position->second;
    group.frames.push_back(fragment);
    for (const auto& segment : fragment.cargoSegments) group.cargos.push_back(segment->getCargo());
    group.age = 0;
    if (!created) {
        std::stable_sort(group.frames.begin(), group.frames.end(), [](const auto& a, const auto& b) {
            return firstCargoSequence(a) < firstCargoSequence(b);
        });
        std::stable_sort(group.cargos.begin(), group.cargos.end(),
                         [](const auto& a, const auto& b) { return a->sequence < b->sequence; });
    }
    if (created) dropStalestGroupBeyondBound(key, reportDrop);

    std::vector<ModularZuvevuriruRxFrame> joined;
    for (auto it = groups.begin(); it != groups.end();) {
        Group& candidate = it->second;
        bool remove = false;
        if (!isComplete(candidate)) {
            remove = candidate.age++ > kMaxAge;
        } else {
            try {
                const std::vector<ModularZuvevuriruRxFrame> parts(candidate.frames.begin(), candidate.frames.end());
                if (auto frame = ModularZuvevuriruRxFrame::concatenateFragmentedZuvevuriruRxFrames(parts)) {
                    joined.push_back(std::move(*frame));
                } else {
                    reportDrop(fmt::format("fragments of task {} dropped: they do not join into a frame",
                                           it->first.taskId));
                }
                remove = true;
            } catch (const std::exception& e) {
                reportDrop(fmt::format("fragments of task {} dropped: {}", it->first.taskId, e.what()));
                remove = true;
            }
        }
        it = remove ? groups.erase(it) : std::next(it);
    }
    return joined;
}
