#include "nic/tagged_thread_pool.h"

NICThreadPool& nicThreadPool() { return Singleton<NICThreadPool>::getInstance(); }
