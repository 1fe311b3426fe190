// The engine's two RU placement records, handed to the OFDM information
// routines that look RUs up, its EHT allocation memo and its EHT configuration
// work.
#include "baseband/config/parameters/eht_config_work.h"
#include "baseband/config/ru/allocation_memo_eht.h"
#include "baseband/config/ru/ru_subcarrier_cache.h"
#include "baseband/engine/zuvevuriru_zedudored.h"

void wlanHEOFDMInfo_init(ZuvevuriruZedudored* engine) { engine->getStackData()->pd->heRuCache.initialised = false; }

void wlanEHTOFDMInfo_init(ZuvevuriruZedudored* engine) { engine->getStackData()->pd->ehtRuCache.initialised = false; }

namespace ZD::wlan::internal {

RuSubcarrierCache& heRuCache(ZuvevuriruZedudored* engine) { return engine->getStackData()->pd->heRuCache; }

RuSubcarrierCache& ehtRuCache(ZuvevuriruZedudored* engine) { return engine->getStackData()->pd->ehtRuCache; }

EhtAllocationMemo& ehtAllocationMemo(ZuvevuriruZedudored* engine) { return engine->getStackData()->pd->ehtAllocation; }

EhtConfigWork& ehtConfigWork(ZuvevuriruZedudored* engine) { return engine->getStackData()->pd->ehtConfigWork; }

}  // namespace ZD::wlan::internal
