#pragma once

// Ends the process with `status` after flushing standard output, without running the
// destructors of static objects that other threads may still be using.
[[noreturn]] void endProcess(int status);

// The status of a run that ended by its own shutdown: 0 when the NICs sent every frame they were
// handed and replayed every signal file they were given; else kIncompleteRunStatus, after one line
// per NIC that says what was not done.
constexpr int kIncompleteRunStatus = 2;
int completedRunStatus();
