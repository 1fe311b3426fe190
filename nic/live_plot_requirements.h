#pragma once
// What the live CSI plot needs from the host before it can show a window.

#include <string>

// When the plot is drawn by gnuplot itself (the gnuplot command, GnuplotProcess),
// what keeps its window from showing and how to get one: gnuplot not found, or
// no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY set).
// Empty when nothing is known to be missing, and always for a script file or a
// command of another program (a wrapper may bring its own display).
std::string missingLivePlotRequirement();
