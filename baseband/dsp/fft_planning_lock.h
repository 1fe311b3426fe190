// The process-wide lock around FFTW planning. The FFTW planner is not
// reentrant, so every plan creation and every plan destruction of every engine
// runs while this lock is held; executing a plan never takes it.
#pragma once

// Makes the lock ready (default attributes). Only the first call in a process
// initialises it; later calls leave it as it is. A failed initialisation prints
// a message to standard output and returns.
void initFFTPlanningProcessLock();

// Lock and unlock; the pthread status is passed through and callers ignore it.
int lockFFTPlanningProcess();
int unlockFFTPlanningProcess();

// True while some thread holds the lock. Diagnostic: it tries the lock and
// releases it again at once when it was free.
bool isFFTPlanningProcessLockHeld();
