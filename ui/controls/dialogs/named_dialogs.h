#pragma once
// The named confirmations the player can switch off. Each name is the key of its switch in the
// settings section "dialogs" (1, the default, shows it); the names are grouped, and switching one
// off through its message box switches off its whole group.
#include <cstdint>

struct XNamedDialog {
    char name[32];
    int32_t group;
};

constexpr int32_t kNamedDialogCount = 24;
extern const XNamedDialog gNamedDialogTable[kNamedDialogCount];

constexpr const char* kDialogsSection = "dialogs";

// 0 for a null name; otherwise the name's switch (default 1).
int32_t IsDialogEnabled(const char* name);
// Sets the switch of every confirmation in the group of the name (the first row of that name,
// compared exactly); a name not in the table changes nothing.
void SwitchDialogGroup(const char* name, bool on);
