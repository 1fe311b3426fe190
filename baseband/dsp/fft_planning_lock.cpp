/*
 * Guards FFTW planning with one file-local mutex, which the functions below initialise once, lock,
 * unlock and probe.
 */
#include "baseband/dsp/fft_planning_lock.h"

#include <pthread.h>

#include <cstdio>

namespace {

pthread_mutex_t planningMutex = PTHREAD_MUTEX_INITIALIZER;
pthread_once_t planningMutexOnce = PTHREAD_ONCE_INIT;

void initialisePlanningMutex()
{
    if (pthread_mutex_init(&planningMutex, nullptr) != 0) {
        std::fputs("\n FFTW planner mutex init failed!!!!!!!!!!\n", stdout);
    }
}

}  // namespace

void initFFTPlanningProcessLock()
{
    pthread_once(&planningMutexOnce, initialisePlanningMutex);
}

int lockFFTPlanningProcess()
{
    return pthread_mutex_lock(&planningMutex);
}

int unlockFFTPlanningProcess()
{
    return pthread_mutex_unlock(&planningMutex);
}

bool isFFTPlanningProcessLockHeld()
{
    // A failed try counts as held, even when the caller itself is the holder. The answer can be
    // out of date once returned.
    if (pthread_mutex_trylock(&planningMutex) != 0) return true;
    pthread_mutex_unlock(&planningMutex);
    return false;
}
