/*
 * Gives the binding tests small functions to call from scripts, covering overloads by argument
 * count, null pointers, references, copies and a shared object.
 */
#include "script/tests/probe_types.h"

#include "script/host/packages/bound_objects.h"

int32_t ProbeSum(int32_t a) {
    return a;
}
int32_t ProbeSum(int32_t a, int32_t b) {
    return a + b;
}
int32_t ProbeSum(int32_t a, int32_t b, int32_t c) {
    return a + b + c;
}

ProbeRecord ProbeCopy(ProbeRecord* source) {
    // Null gives a default record. A copy does not raise made, though its end raises destroyed.
    return source ? *source : ProbeRecord();
}

ProbeRecord* ProbeShared() {
    // Stays owned here; callers must not delete it.
    static ProbeRecord shared;
    return &shared;
}

const char* ProbeEcho(const char* text) {
    return text;
}
bool ProbeIsNull(ProbeColor* color) {
    return color == nullptr;
}
double ProbeTwice(double value) {
    return 2.0 * value;
}

float ProbeRed(const ProbeColor& color) {
    return color.r;
}

void ProbeDestroyHolder(ProbeHolder* self, lua_State* L) {
    ScriptBindingDelete(L, self);
}
