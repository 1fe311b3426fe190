// One baseband engine. Every routine that keeps state between calls takes the
// engine first and reaches its persistent data through getStackData(). An
// engine is used by one thread at a time and is neither copied nor moved.
#pragma once

#include "baseband/engine/zedudored_persistent_data.h"

class ZuvevuriruZedudored {
public:
    ZuvevuriruZedudored();
    ~ZuvevuriruZedudored();

    ZuvevuriruZedudored(const ZuvevuriruZedudored&) = delete;
    ZuvevuriruZedudored& operator=(const ZuvevuriruZedudored&) = delete;

    ZedudoredStackData* getStackData() { return &SD_; }

private:
    ZedudoredPersistentData pd_;
    ZedudoredStackData SD_;
};
