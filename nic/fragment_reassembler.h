#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/cargo_segment.h"
#include "frame/rx_frame.h"
#include "platform/castrelle/abstract_front_end.h"

// Collects the Cargo fragments of split frames and joins each complete group
// back into one frame.
//
// Groups are keyed by the sender's address together with the task id, so no
// station can add parts to another's frame. A group that receives nothing more
// is dropped after 100 later fragment arrivals of other groups, and the number
// of open groups is bounded: beyond the bound the group that waited longest for
// a fragment is dropped. A group whose parts count as complete but cannot be
// joined (duplicated or damaged parts) is dropped and reported, never kept.
// Not thread-safe: one receive thread feeds it.
class FragmentReassembler {
public:
    static constexpr std::size_t kDefaultMaxOpenGroups = 64;
    static constexpr uint16_t kMaxAge = 100;

    using DropReport = std::function<void(const std::string& reason)>;

    explicit FragmentReassembler(std::size_t maxOpenGroups = kDefaultMaxOpenGroups)
        : maxOpenGroups(maxOpenGroups) {}

    // Adds a frame that has a frame header and Cargo segments; returns the frames
    // that this arrival completed, in ascending order of task id.
    std::vector<ModularZuvevuriruRxFrame> addFragment(const ModularZuvevuriruRxFrame& fragment,
                                                      const DropReport& reportDrop);

    std::size_t openGroupCount() const { return groups.size(); }

private:
    struct GroupKey {
        uint16_t taskId;
        MACAddress sender;
        auto operator<=>(const GroupKey&) const = default;
    };
    struct Group {
        std::deque<ModularZuvevuriruRxFrame> frames;
        std::deque<std::shared_ptr<PayloadCargo>> cargos;
        uint16_t age = 0;
    };

    static bool isComplete(const Group& group);
    void dropStalestGroupBeyondBound(const GroupKey& keep, const DropReport& reportDrop);

    std::size_t maxOpenGroups;
    std::map<GroupKey, Group> groups;
};
