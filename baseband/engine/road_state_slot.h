// State that a road above the engine (transmit, receive) keeps between calls.
// The engine cannot name those types, which live above it, so it holds each
// one type-erased: the road creates its state on first use, and the engine's
// destruction runs that state's own destructor.
#pragma once

#include <memory>
#include <stdexcept>

class RoadStateSlot {
public:
    template <typename State>
    State& get()
    {
        if (!state_) {
            state_ = std::make_shared<State>();
            tag_ = tagOf<State>();
        } else if (tag_ != tagOf<State>()) {
            throw std::logic_error("road state slot read as a different type");
        }
        return *static_cast<State*>(state_.get());
    }

private:
    template <typename State>
    static const void* tagOf()
    {
        static const char tag = 0;
        return &tag;
    }

    std::shared_ptr<void> state_;
    const void* tag_ = nullptr;
};
