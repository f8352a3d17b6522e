/*
 * Publishes the scenario factory through an atomic pointer; storing null clears it, and nothing
 * here frees it.
 */
#include "model/links/scenario_link.h"

#include <atomic>

namespace {
std::atomic<XScenarioFactory*> gScenarioFactory{nullptr};
}

void SetScenarioFactory(XScenarioFactory* factory) {
    gScenarioFactory.store(factory);
}

XScenarioFactory* GetScenarioFactory() {
    return gScenarioFactory.load();
}
