#pragma once
// The board room: what the game's pieces in the 3D view keep between operations. Corrections of
// the view are collected over several operations (an undo collects, then flushes once) and carried
// out together; a shot whose ids do not fit an arrow key is logged once per screen.
#include <cstdint>
#include <utility>
#include <vector>

// A deferred view correction: re-place or remove a unit's model, re-create or remove a fire
// arrow (the id is then the arrow's key).
struct XViewRefreshEntry {
    int32_t id = 0;
    int32_t kind = 0;
    int32_t extra = 0;
};

class XBoardRoom {
public:
    void Queue(const XViewRefreshEntry& entry) { queue_.push_back(entry); }
    void ClearQueue() { queue_.clear(); }
    // The collected corrections, in the order queued; the queue is empty afterwards.
    std::vector<XViewRefreshEntry> TakeQueue() { return std::exchange(queue_, {}); }
    const std::vector<XViewRefreshEntry>& Queued() const { return queue_; }

    // True the first time only: an arrow key that does not fit is worth one log line.
    bool FirstArrowKeyMisfit() { return !std::exchange(arrowKeyWarned_, true); }

private:
    std::vector<XViewRefreshEntry> queue_;
    bool arrowKeyWarned_ = false;
};
