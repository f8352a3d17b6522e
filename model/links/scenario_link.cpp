#include "model/links/scenario_link.h"

#include <atomic>

namespace {
std::atomic<XScenarioFactory*> gFactory{nullptr};
}

void SetScenarioFactory(XScenarioFactory* factory) {
    gFactory.store(factory);
}

XScenarioFactory* GetScenarioFactory() {
    return gFactory.load();
}
