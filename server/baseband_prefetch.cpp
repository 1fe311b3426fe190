#include <mutex>

#include "baseband/api/baseband_wrapper.h"
#include "server/baseband_warm_up.h"
#include "server/server_thread_pool.h"
#include "server/zuvevuriru_server.h"

void ZuvevuriruServer::prefetchZedudored() {
    serverThreadPool().AddJob([] {
        // The shared wrapper has one decoding instance: two warm-ups take turns, so that
        // neither decodes in the middle of the other's stream.
        static std::mutex oneAtATime;
        const auto rx = baseband_warm_up::rxParameters();
        std::lock_guard lock(oneAtATime);
        baseband_warm_up::run(*BasebandWrapper::getSharedInstance(), rx);
    });
}
