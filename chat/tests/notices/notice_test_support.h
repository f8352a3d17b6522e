#pragma once
// Game records for the notice tests.
#include <cstring>

#include "net/records/game_record.h"

namespace noticetest {

inline XNetGameRecord Game(int32_t id, const char* side1, const char* side2) {
    XNetGameRecord g;
    g.id = id;
    std::strncpy(g.alias1, side1, sizeof(g.alias1) - 1);
    std::strncpy(g.alias2, side2, sizeof(g.alias2) - 1);
    return g;
}

}  // namespace noticetest
