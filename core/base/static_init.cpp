/*
 * Collects set-up and take-down functions in one registry, runs the set-up functions sorted by
 * order number, and later walks the completed steps backwards to take them down. The registry is a
 * function-local static, created at first use, so steps can be registered while other translation
 * units' globals are still being constructed. A step registered after RunStaticInit has begun
 * misses its run.
 */
#include "core/base/static_init.h"

#include <csignal>
#include <algorithm>
#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"

namespace {

struct Step {
    int order;
    int sequence;
    std::string name;
    XStaticInitFn init;
    XStaticInitFn exit;
};

struct Registry {
    std::vector<Step> steps;
    std::vector<Step> ran;
    bool started = false;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

void StartSockets() {
    // A peer that closes its end must not kill the process: sends fail with EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
}

void AddFoundationSteps(Registry& r) {
    r.steps.push_back({kInitTextTable, -3, "text table", [] { LoadTexts(); }, nullptr});
    r.steps.push_back({kInitSockets, -2, "sockets", StartSockets, nullptr});
    r.steps.push_back({kInitLog, -1, "log", CreateLog, DestroyLog});
}

}  // namespace

void RegisterStaticInit(int order, const char* name, XStaticInitFn init, XStaticInitFn exit) {
    Registry& r = TheRegistry();
    r.steps.push_back({order, static_cast<int>(r.steps.size()), name ? name : "", init, exit});
}

void RunStaticInit() {
    Registry& r = TheRegistry();
    if (r.started) return;
    r.started = true;
    AddFoundationSteps(r);
    // Foundation steps carry sequences -3 to -1 and registered ones count from 0, so at an equal
    // order, such as 300, the sockets start before a step registered with kInitSockets.
    std::stable_sort(r.steps.begin(), r.steps.end(), [](const Step& a, const Step& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    for (const Step& step : r.steps) {
        if (step.init) step.init();
        r.ran.push_back(step);
    }
}

void RunStaticExit() {
    Registry& r = TheRegistry();
    for (auto it = r.ran.rbegin(); it != r.ran.rend(); ++it) {
        if (it->exit) it->exit();
    }
    r.ran.clear();
}
