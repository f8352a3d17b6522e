#pragma once
// The program's process-wide objects are set up in one fixed order before start-up proper, and
// taken down in the reverse order at exit. C++ gives no order between translation units, so the
// order is explicit: the foundation's steps here, and steps that later subsystems register.

// Where a step runs relative to the foundation's own steps.
enum XStaticInitOrder {
    kInitTextTable = 100,  // texts first: everything after may look one up
    kInitButtons = 200,    // the buttons file (names and numbers only, no device yet)
    kInitSockets = 300,
    kInitLog = 900,  // late: after the texts and the buttons file
    kInitLater = 1000,
};

using XStaticInitFn = void (*)();

// Adds a step (before RunStaticInit). Steps of equal order run in registration order.
void RegisterStaticInit(int order, const char* name, XStaticInitFn init, XStaticInitFn exit);

// Runs every step once, in order; a second call does nothing.
void RunStaticInit();
// Runs the exit parts of the steps that ran, in reverse order.
void RunStaticExit();
