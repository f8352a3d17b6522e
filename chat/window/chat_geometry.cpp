/*
 * Works out the strip's size and place from the screen and the stored line count, using whole
 * 16-pixel lines.
 */
#include "chat/window/chat_geometry.h"

#include <algorithm>

int32_t ChatMaxLineCount(const XChatScreen& screen) {
    const int32_t room = screen.height - 40 - (screen.panelB ? 50 : 0);
    return room > 0 ? (room - kChatFrameHeight) / kChatLineHeight : 0;
}

int32_t ChatHeightForLines(const XChatScreen& screen, int32_t lines) {
    if (lines == 0) {
        const int32_t third = screen.height / 3;
        const int32_t count = third > 0 ? (third - kChatFrameHeight) / kChatLineHeight : 0;
        return kChatLineHeight * count + kChatFrameHeight;
    }
    // Caps the count by the screen: at height 768 without the bottom panel, (728 - 82) / 16 gives
    // at most 40 lines, 722 pixels.
    return kChatLineHeight * std::min(lines, ChatMaxLineCount(screen)) + kChatFrameHeight;
}

int32_t ChatLinesShown(int32_t height) {
    return height > 0 ? (height - kChatFrameHeight) / kChatLineHeight : 0;
}

XChatStripLayout LayOutChatStrip(const XChatScreen& screen, int32_t storedLines) {
    XChatStripLayout out;
    const int32_t width = screen.width - (screen.panelA ? 150 : 0) - screen.rightPanelWidth - 210;
    int32_t lines = storedLines;
    const int32_t limit = screen.height - (screen.panelB ? 90 : 40);
    if (ChatHeightForLines(screen, lines) > limit) lines = limit > 0 ? (limit - kChatFrameHeight) / kChatLineHeight : 0;
    out.lines = lines;
    // Rounds down to a multiple of 16: 610 becomes 608.
    out.width = width / kChatLineHeight * kChatLineHeight;
    out.height = ChatHeightForLines(screen, lines);
    out.x = screen.panelA ? 100 : 10;
    out.y = screen.height - out.height - 10 - (screen.panelB ? 50 : 0);
    return out;
}

int32_t ChatLinesAfterStdHeight(int32_t height) {
    // One line fewer, but a count of 4 or less stays: 242 pixels show 10 lines and give 9.
    int32_t lines = ChatLinesShown(height);
    if (lines > kChatMinLines) --lines;
    return lines;
}

int32_t ChatLinesAfterMaxHeight(const XChatScreen& screen, int32_t height) {
    const int32_t lines = ChatLinesShown(height) + 1;
    // With the unbounded count, the height follows whatever maximum the current screen allows.
    return lines >= ChatMaxLineCount(screen) ? kChatLinesUnbounded : lines;
}
