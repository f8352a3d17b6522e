#pragma once
// A request from the game model to the in-game screen to show something that happened (a unit
// moving, firing, dying, a message). The model fills one and hands it over; the screen copies
// what it keeps.
#include <array>
#include <cstdint>
#include <string>

#include "model/grid/xpos.h"

// Kinds the game state itself raises (commands raise many more).
inline constexpr int32_t kViewEventUnitRemoved = 4;
inline constexpr int32_t kViewEventFire = 149;
inline constexpr int32_t kViewEventUnitMessage = 183;

struct XViewEvent {
    int32_t kind = 0;
    int32_t executor = 0;  // unit id
    int32_t target = 0;    // unit id
    int32_t column = 0;
    int32_t row = 0;
    int32_t column2 = 0;
    int32_t row2 = 0;
    int32_t unitType = 0;  // or a value
    float scale = 0.0f;
    XPosList points;
    int32_t values[2] = {0, 0};
    std::string text;  // at most 255 characters
    std::string name;  // at most 31 characters
    int32_t extra = 0;
    std::array<uint8_t, 64> block{};  // a stored camera
    // A message's two camera vectors (three floats each), as the message command holds them.
    std::array<float, 6> cameraVectors{};

    static constexpr size_t kMaxText = 255;
    static constexpr size_t kMaxName = 31;

    XViewEvent() = default;
    XViewEvent(int32_t kind_, int32_t executor_, int32_t target_, int32_t column_, int32_t row_,
               int32_t unitType_, int32_t column2_, int32_t row2_, float scale_)
        : kind(kind_),
          executor(executor_),
          target(target_),
          column(column_),
          row(row_),
          column2(column2_),
          row2(row2_),
          unitType(unitType_),
          scale(scale_) {}
    XViewEvent(int32_t kind_, int32_t executor_, int32_t unitType_)
        : kind(kind_), executor(executor_), unitType(unitType_) {}
    XViewEvent(int32_t kind_, int32_t executor_, const XPosList& points_)
        : kind(kind_), executor(executor_), points(points_) {}
    XViewEvent(int32_t kind_, const std::string& text_, int32_t column_, int32_t row_, float scale_)
        : kind(kind_), column(column_), row(row_), scale(scale_), text(text_.substr(0, kMaxText)) {}
    XViewEvent(int32_t kind_, const std::string& text_) : kind(kind_), text(text_.substr(0, kMaxText)) {}
};
