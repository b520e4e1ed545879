#pragma once

// Ctrl-C or a termination request ends a render between two blocks, so the temporary file
// can be removed instead of being left behind half-written.
void catchInterruptions();
bool interruptionRequested();
