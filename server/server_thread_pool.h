#pragma once

#include "nic/singleton.h"
#include "nic/tagged_thread_pool.h"

// The service library's own job pool (300 workers with unnamed threads), separate from the NIC
// library's, created on first use.
inline TaggedThreadPool<300>& serverThreadPool() { return Singleton<TaggedThreadPool<300>>::getInstance(300, ""); }
