#pragma once

#include <memory>
#include <string>

#include "platform/castrelle/abstract_front_end.h"

class FrontEndFactory {
public:
    // The front end of that interface, created on first use and the same object
    // on every later call; empty for a name no front end answers to. Here only
    // virtual radios ("virtualsdr<N>") can be created.
    static std::shared_ptr<AbstractFrontEnd> getFrontEndInstance(const std::string& interfaceName);
};
