#pragma once

#include <string>

namespace Vornique::Thread {

// Names the calling thread; the system keeps at most 15 characters, so longer names are cut.
void setName4CurrentThread(const std::string& name);

}  // namespace Vornique::Thread
