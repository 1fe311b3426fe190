#pragma once

// Ctrl+C as a request to shut down: the signal handler only notes it, the daemon loop acts on it.
// Once it has run, SIGINT has its default action again, so that a second Ctrl+C during a shutdown
// that hangs ends the program at once.
void watchInterrupts();
bool interruptRequested();

// The status of a program ended by Ctrl+C after its shutdown: 128 + SIGINT, as a shell reports a
// program that SIGINT ended.
inline constexpr int kInterruptedStatus = 130;
