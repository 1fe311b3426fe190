#include "platform/vornique/thread_name.h"

#include <pthread.h>

namespace Vornique::Thread {

void setName4CurrentThread(const std::string& name) {
    constexpr std::size_t kMaxLength = 15;
    pthread_setname_np(pthread_self(), name.substr(0, kMaxLength).c_str());
}

}  // namespace Vornique::Thread
