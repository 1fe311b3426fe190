// The generated names of the signal-processing records, kept as aliases of
// the records that say what they hold. Code here uses the long names.
#pragma once

#include "baseband/dsp/resample_filter_cache.h"

using k_struct_T = CachedResampleFilters;
