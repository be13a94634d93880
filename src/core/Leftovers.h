#pragma once
// What a killed run leaves behind: the temporary file a safe write or copy
// puts beside its target (TemporaryPathOf) before the move. It may be
// half-written, and a copy of a read-only file marks it read-only before the
// move: left there, the next create over it would fail, so the action that
// writes the target removes it first.
#include <initializer_list>
#include <string>

#include "FileSeam.h"

// Removes the temporary file of each target, read-only or not; a failure
// shows in the write that follows.
void RemoveLeftoversOf(IFiles& files, std::initializer_list<std::string> targets);
