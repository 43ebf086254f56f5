// SIGTERM, SIGINT and SIGHUP end the program as the main window's Close
// does: the window is destroyed through its own procedure, so the
// program's shutdown runs and the exit code is the one it posts. Only the
// entry point asks for this; tests keep the signals' usual meaning.
// Internal to USER.
#pragma once

namespace win16 {

// Catches the three signals from now on, first thing in main(), and lets
// through those a parent left blocked (one already waiting is taken then);
// the handler only writes to a pipe. A close that has not happened a few
// seconds after the first signal (the thread held outside the loop) ends
// the process as that signal usually does. A hangup or interrupt ignored by
// the parent stays ignored.
void CatchCloseSignals();
// Once the Qt application exists: the GUI thread takes the signals from the
// pipe as the loop runs Qt's events.
void WatchCloseSignals();

// A signal has asked for the program to close, and the loop has not closed
// it yet. Modal loops end unanswered meanwhile, so the program gets back to
// its own loop, where the close happens.
bool CloseRequested();
// From the program's own loop, between messages: sends the oldest window
// (the main one) the system menu's Close.
void CloseForSignal();

}  // namespace win16
