/*
 * Builds short texts of window centres and logs them when they change; the caller owns the last
 * text, so each caller compares against its own.
 */
#include "lobby/challenges/position_log.h"

#include "core/base/user_data/log.h"
#include "ui/controls/menus/tab_ctrl.h"
#include "ui/win.h"

std::string CentreText(const XWin* window) {
    if (!window) return "none";
    return std::to_string((window->rect.left + window->rect.right) / 2) + " " +
           std::to_string((window->rect.top + window->rect.bottom) / 2);
}

void LogPositionsWhenChanged(const char* what, const std::string& text, std::string& last) {
    if (text == last) return;
    last = text;
    LogDebug("%s %s", what, text.c_str());
}

std::string TabPositions(const XTabCtrl* tabs) {
    std::string text;
    if (!tabs) return text;
    for (int32_t tab = 0; tab < tabs->TabCount(); ++tab) {
        // Two tabs give " tab 0 at 50 20 | tab 1 at 150 20", leading space included.
        if (!text.empty()) text += " |";
        text += " tab " + std::to_string(tab) + " at " + CentreText(tabs->Button(tab));
    }
    return text;
}
