/*
 * Collects opener functions, without duplicates, in a function-local list that is built on first
 * use, so static initialisers elsewhere can add to it before main runs.
 */
#include "script/host/packages/added_packages.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<enScriptPackageOpener>& Openers() {
    static std::vector<enScriptPackageOpener> openers;
    return openers;
}
}  // namespace

void AddScriptPackage(enScriptPackageOpener open) {
    if (!open) return;
    std::vector<enScriptPackageOpener>& openers = Openers();
    if (std::find(openers.begin(), openers.end(), open) == openers.end()) openers.push_back(open);
}

void OpenAddedScriptPackages(lua_State* L) {
    for (enScriptPackageOpener open : Openers()) open(L);
}
