#pragma once
// The deferred corrections of the 3D view's pieces, collected over several operations and
// carried out together.
#include <cstdint>
#include <vector>

// A deferred view correction: re-place or remove a unit's model, re-create or remove a fire
// arrow (the id is then the arrow's key).
struct XViewRefreshEntry {
    int32_t id = 0;
    int32_t kind = 0;
    int32_t extra = 0;
};

struct XViewRefreshState {
    std::vector<XViewRefreshEntry> viewRefreshList;
    // A shot whose ids do not fit an arrow key has been logged.
    uint8_t arrowKeyWarned = 0;
};
