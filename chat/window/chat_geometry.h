#pragma once
// The in-game strip's size: 16-pixel lines under a 82-pixel frame of title, tabs and input, as many
// as the screen leaves room for above the game screen's bottom panel.
#include <cstdint>

inline constexpr int32_t kChatLineHeight = 16;
inline constexpr int32_t kChatFrameHeight = 82;
inline constexpr int32_t kChatMinLines = 4;
// Stored by "chat_max_height" at the top: the next layout brings it down to the maximum.
inline constexpr int32_t kChatLinesUnbounded = 1000000;
inline constexpr int32_t kDefaultRightPanelWidth = 204;

struct XChatScreen {
    int32_t width = 0;
    int32_t height = 0;
    bool panelA = false;  // the side panel that moves the chat right
    bool panelB = false;  // the bottom panel that raises it
    int32_t rightPanelWidth = kDefaultRightPanelWidth;
};

int32_t ChatMaxLineCount(const XChatScreen& screen);
// Count 0: a third of the screen.
int32_t ChatHeightForLines(const XChatScreen& screen, int32_t lines);
int32_t ChatLinesShown(int32_t height);

struct XChatStripLayout {
    int32_t width = 0;
    int32_t height = 0;
    int32_t lines = 0;  // the count to store back
    int32_t x = 0;
    int32_t y = 0;
};
XChatStripLayout LayOutChatStrip(const XChatScreen& screen, int32_t storedLines);

// What the two height buttons store.
int32_t ChatLinesAfterStdHeight(int32_t height);
int32_t ChatLinesAfterMaxHeight(const XChatScreen& screen, int32_t height);
