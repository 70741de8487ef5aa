#pragma once

// Set when the program is asked to end while the service loop runs: the loop and the queue
// passes end their work at the next safe point (after the current trigger, row or pass) instead
// of having their connections closed under them.
inline bool gCloseRequested = false;
