#include "platform/castrelle/virtual_medium.h"

VirtualMedium& VirtualMedium::getInstance() {
    static auto* medium = new VirtualMedium();
    return *medium;
}

void VirtualMedium::attach(const std::shared_ptr<VirtualMediumReceiver>& receiver, int64_t frequencyHz) {
    std::lock_guard lock(mutex);
    attachments[receiver.get()] = Attachment{receiver, frequencyHz};
}

void VirtualMedium::detach(const VirtualMediumReceiver* receiver) {
    std::lock_guard lock(mutex);
    attachments.erase(receiver);
}

void VirtualMedium::broadcast(int64_t frequencyHz, const std::shared_ptr<const VirtualTransmission>& transmission) {
    // The sending thread's list, its memory kept from one transmission to the next.
    thread_local std::vector<std::shared_ptr<VirtualMediumReceiver>> kept;
    auto listeners = std::move(kept);
    listeners.clear();
    {
        std::lock_guard lock(mutex);
        for (const auto& [key, attachment] : attachments) {
            if (attachment.frequencyHz != frequencyHz) continue;
            if (auto receiver = attachment.receiver.lock()) listeners.push_back(std::move(receiver));
        }
    }
    for (const auto& listener : listeners) listener->receiveTransmission(transmission);
    listeners.clear();
    kept = std::move(listeners);
}
