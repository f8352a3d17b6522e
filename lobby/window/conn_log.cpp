/*
 * Holds log lines in a mutex-guarded vector until the panel takes them, and builds the bracket
 * markup in which they are shown. Add cuts a line, then makes room for it and appends it under one
 * lock, so the size and the drop count stay in step.
 */
#include "lobby/window/conn_log.h"

#include <ctime>

#include "core/base/texts/string_helpers.h"
#include "core/base/user_data/log.h"

void XConnLogQueue::Add(const std::wstring& text, int32_t kind) {
    std::lock_guard<std::mutex> hold(lock_);
    XConnLogLine line{text.substr(0, kMaxConnLogLineLength), kind};
    LogDebug("%s", WStringToString(line.text).c_str());
    if (lines_.size() >= kMaxConnLogLines) {
        lines_.erase(lines_.begin());
        // The post-increment counts each drop but logs just the first: with 500 lines waiting, the
        // 501st sets the count to 1 and logs, the 502nd makes it 2 silently.
        if (dropped_++ == 0) LogNotice("connection log full: its oldest unshown lines are dropped");
    }
    lines_.push_back(std::move(line));
}

size_t XConnLogQueue::Size() {
    std::lock_guard<std::mutex> hold(lock_);
    return lines_.size();
}

size_t XConnLogQueue::Dropped() {
    std::lock_guard<std::mutex> hold(lock_);
    return dropped_;
}

XConnLogQueue& ConnLog() {
    static XConnLogQueue queue;
    return queue;
}

std::wstring EscapeMarkupText(const std::wstring& text) {
    std::wstring out = text;
    for (wchar_t& c : out) {
        if (c == L'[') c = L'{';
        else if (c == L']') c = L'}';
        else if (c < 32 || c == 127) c = L' ';
    }
    return out;
}

std::wstring ConnLogMarkup(const std::wstring& stamp, const XConnLogLine& line, bool firstLine) {
    std::wstring markup = L"[chapter xxx][color 0xffffffff]";
    if (!firstLine) markup += L"[br]";
    // The stamp's own brackets are escaped too: "[12:34:56] " is shown as "{12:34:56} ".
    markup += EscapeMarkupText(stamp);
    markup += L"[/color]";
    const bool error = line.kind == 1;
    if (error) markup += L"[color 0xffff0000]";
    markup += EscapeMarkupText(line.text);
    if (error) markup += L"[/color]";
    markup += L"[/chapter]";
    return markup;
}

std::wstring ConnLogTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[21] = {};
    std::strftime(text, sizeof text, "[%H:%M:%S] ", &local);
    return NarrowToWString(text);
}
