#pragma once

// Ends the process with `status` after flushing standard output, without running the
// destructors of static objects that other threads may still be using.
[[noreturn]] void endProcess(int status);
