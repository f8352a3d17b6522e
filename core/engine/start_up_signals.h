#pragma once
// A termination signal (SIGTERM from a logout or kill, SIGINT from Ctrl+C in a terminal) is the
// desktop asking the program to close, as the window's close button does: the main loop, any
// nested loop and the intro end, and the program goes down in its usual order. The handlers only
// raise a flag; the loops read it where they pump window messages.

// Installs the handlers of SIGTERM and SIGINT (again harmlessly). A signal that arrived before
// stays raised.
void WatchCloseSignals();
// Whether a termination signal has arrived. Stays raised once set.
bool CloseSignalled();
// Lowers the flag (tests that raise the signal themselves).
void ClearCloseSignal();
