#pragma once

// The window of a test that starts its own executable again as the clerk with "--scenario": its start in the program
// folder (QUILLORY_HOME) and its close button, with a line on standard error between the two.
#include "program/commands.h"
#include "program/program.h"

#include <QString>
#include <cstdio>

namespace windowscenario {

// The line on standard error between the window's start and its close.
constexpr char StartedMark[] = "window started";

// The window's start, then the mark: -1 while the window is on, else the status of a start that ended by itself.
inline int started() {
    if (const int ended = program::startProgram({}, QStringLiteral("quillory")); ended != -1)
        return ended;
    std::fprintf(stderr, "%s\n", StartedMark);
    std::fflush(stderr);
    return -1;
}

// The close button; the program's status.
inline int closed() {
    program::commands().Command3_Click(1);
    return program::programExitStatus();
}

// The window's start, then its close button.
inline int startAndClose() {
    const int ended = started();
    return ended != -1 ? ended : closed();
}

} // namespace windowscenario
