// What the HE and EHT data fields work with besides the plan and codec caches
// and the scratch of every data field: the engine (whose RU tone-plan records
// place EHT RUs and multiple RUs), the post-FEC padding generator of the
// format, and the engine's global random stream for the unseeded sources.
#pragma once

#include "baseband/dsp/random_numbers.h"
#include "baseband/tx/data/data_field_context.h"
#include "baseband/tx/data/post_fec_padding.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

struct HeEhtDataContext {
    ZuvevuriruZedudored* engine;
    DataFieldContext data;
    PostFecPaddingGenerator& padding;
    ZD::RandomNumberState& globalStream;
};

// The engine's caches and data-field scratch with its HE padding generator.
HeEhtDataContext heDataContext(ZuvevuriruZedudored* inst);
// The same with its EHT padding generator.
HeEhtDataContext ehtDataContext(ZuvevuriruZedudored* inst);

}  // namespace ZD::wlan::internal
