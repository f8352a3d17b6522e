#pragma once
// Probe classes for the binding tests: one of every kind of field, array and overload the glue
// binds. Counters show how often objects are made and destroyed.
#include <cstdint>
#include <string>

struct ProbeColor {
    float r = 0, g = 0, b = 0, a = 0;
};

struct ProbeRecord {
    int32_t count = 0;
    uint32_t mask = 0;
    float scale = 0.0f;
    bool enabled = false;
    char label[8] = {};
    std::string title;
    ProbeColor tint;
    ProbeColor* link = nullptr;
    int32_t values[4] = {};
    bool switches[3] = {};
    ProbeColor colors[2];
    std::string names[2];

    ProbeRecord() { ++made; }
    ProbeRecord(const ProbeRecord& other) = default;
    ~ProbeRecord() { ++destroyed; }
    static inline int made = 0;
    static inline int destroyed = 0;
};

// A holder with its own collection entry, the way a script-made holder of a node works.
struct ProbeHolder {
    explicit ProbeHolder(int32_t kind = 0) : kind(kind) { ++alive; }
    ~ProbeHolder() { --alive; }
    int32_t kind;
    static inline int alive = 0;
};
struct lua_State;
void ProbeDestroyHolder(ProbeHolder* self, lua_State* L);

int32_t ProbeSum(int32_t a);
int32_t ProbeSum(int32_t a, int32_t b);
int32_t ProbeSum(int32_t a, int32_t b, int32_t c);
ProbeRecord ProbeCopy(ProbeRecord* source);
ProbeRecord* ProbeShared();
const char* ProbeEcho(const char* text);
bool ProbeIsNull(ProbeColor* color);
double ProbeTwice(double value);
float ProbeRed(const ProbeColor& color);
