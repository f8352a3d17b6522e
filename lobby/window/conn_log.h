#pragma once
// The connection log's queue of lines and the markup each line becomes. The background
// connection's worker thread and the UI thread append; the UI thread takes the lines when the
// panel shows them. The queue is bounded: a server that floods the log loses its oldest unshown
// lines, not the program's memory. Lines carry server texts, so every line is escaped before it
// becomes markup: it can neither end its chapter nor colour or picture anything.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// Unshown lines kept at most; older ones are dropped (and counted) when more arrive.
inline constexpr size_t kMaxConnLogLines = 500;
// Lines the panel keeps on show; the oldest go first.
inline constexpr size_t kMaxConnLogViewLines = 300;
// A longer line is cut: the panel is 365 pixels wide, a line is a status or an error text.
inline constexpr size_t kMaxConnLogLineLength = 1024;

struct XConnLogLine {
    std::wstring text;
    int32_t kind = 0;  // 0 normal, 1 error
};

class XConnLogQueue {
public:
    // Any thread. Logs the line as a debug line and appends it.
    void Add(const std::wstring& text, int32_t kind);
    // Calls the function with each queued line in order, under the lock (a writer waits until
    // the lines are rendered), and empties the queue. Returns the number of lines.
    template <typename Render>
    size_t Flush(Render render) {
        std::lock_guard<std::mutex> hold(lock_);
        for (const XConnLogLine& line : lines_) render(line);
        const size_t count = lines_.size();
        lines_.clear();
        return count;
    }
    size_t Size();
    // Lines dropped so far because the queue was full.
    size_t Dropped();

private:
    std::mutex lock_;
    std::vector<XConnLogLine> lines_;
    size_t dropped_ = 0;
};

// The process-wide queue: it outlives the panel, so a worker thread's line never reaches a panel
// being destroyed on the UI thread.
XConnLogQueue& ConnLog();

// The text with '[' and ']' made '{' and '}' (as typed texts are) and control characters made
// blanks: plain words for the markup renderer.
std::wstring EscapeMarkupText(const std::wstring& text);
// The markup of one panel line: a white time stamp, then the escaped text, red for errors; a line
// break in front unless it is the panel's first line.
std::wstring ConnLogMarkup(const std::wstring& stamp, const XConnLogLine& line, bool firstLine);
// "[%H:%M:%S] " of the local time now.
std::wstring ConnLogTimeStamp();
