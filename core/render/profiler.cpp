/*
 * Measures named stretches of code and reports them on screen and in the log. A begin finds or
 * creates the section and notes the clock; the matching end turns the difference into the
 * section's figures and credits it to the sections still open around it. Drawing shows the maximum
 * and latest durations, and the destructor logs the accumulated ones. A pair must not straddle a
 * draw, which closes whatever is open.
 */
#include "core/render/profiler.h"

#include <strings.h>

#include <cstdio>

#include "core/engine/frame_timer.h"
#include "core/base/user_data/log.h"
#include "core/render/screen_text.h"

enProfiler* gProfiler = nullptr;

enProfiler::enProfiler(std::function<float()> now) : now_(std::move(now)) {
    if (!now_) now_ = [] { return timerCommand(kTimerAppTime); };
}

enProfiler::~enProfiler() {
    for (const std::string& line : dumpLines()) LogNotice("%s", line.c_str());
    for (enProfilerSection& s : sections_) {
        if (s.text) s.text->Release();
    }
    // Cleared only when it points here, as another profiler may have become the global one;
    // enProfilerScope goes by this pointer.
    if (gProfiler == this) gProfiler = nullptr;
}

// Case is ignored, so "Draw" and "draw" share a section. The pointer holds only until begin adds a
// section, which may move the vector's elements.
enProfilerSection* enProfiler::find(const char* name) {
    for (enProfilerSection& s : sections_) {
        if (strcasecmp(s.name.c_str(), name) == 0) return &s;
    }
    return nullptr;
}

void enProfiler::begin(const char* name) {
    if (!enabled || !name) return;
    enProfilerSection* section = find(name);
    if (!section) {
        // The table is bounded: further names are not timed.
        if (sections_.size() >= static_cast<size_t>(kMaxSections)) {
            if (!sectionsFullLogged_) LogWarning("profiler: no room for section %s", name);
            sectionsFullLogged_ = true;
            return;
        }
        sections_.emplace_back();
        section = &sections_.back();
        section->name = name;
    }
    ++section->openDepth;
    section->start = now_();
}

void enProfiler::end(const char* name) {
    if (!enabled || !name) return;
    enProfilerSection* section = find(name);
    if (!section) return;
    const float d = now_() - section->start;
    --section->openDepth;
    ++section->calls;
    section->total += d;
    // Starting from 0 and 1.0e10, both extremes are set by the first call.
    if (d >= section->maximum) section->maximum = d;
    if (d < section->minimum) section->minimum = d;
    section->current = d;
    for (enProfilerSection& other : sections_) {
        // With C (1 s) inside B (3 s) inside A, B is credited 1 and A gets 1 + 3 = 4.
        if (&other != section && other.openDepth != 0) other.nested += d;
    }
}

std::string enProfiler::SectionLine(const enProfilerSection& s, bool open) {
    char line[512];
    std::snprintf(line, sizeof line, "%2.3f(max); %2.3f(curr) - %s", s.maximum, s.current, s.name.c_str());
    std::string text = line;
    if (open) text += " warning";
    return text;
}

void enProfiler::draw(float x, float y) {
    lastLines.clear();
    if (!enabled) return;
    for (size_t j = 0; j < sections_.size(); ++j) {
        enProfilerSection& s = sections_[j];
        const bool open = s.openDepth != 0;
        lastLines.push_back(SectionLine(s, open));
        if (open) s.openDepth = 0;
        if (!font) continue;
        // A failed creation leaves null here, so the next draw tries again.
        if (!s.text) {
            s.text = CreateScreenText();  // owned by the section until the profiler goes
            if (!s.text) continue;
            s.text->setFont(font);
        }
        s.text->setText(lastLines.back());
        s.text->setPosition(x, y + 10.0f * static_cast<float>(j), 10.0f);
        s.text->draw();
    }
}

std::vector<std::string> enProfiler::dumpLines() const {
    std::vector<std::string> lines;
    char line[256];
    for (const enProfilerSection& s : sections_) {
        // A section begun but not yet ended has no calls; 1 avoids dividing by zero.
        const float calls = s.calls > 0 ? static_cast<float>(s.calls) : 1.0f;
        lines.push_back(s.name);
        std::snprintf(line, sizeof line, "Maximum time:%2.2f", s.maximum);
        lines.emplace_back(line);
        std::snprintf(line, sizeof line, "Minimum time:%2.2f", s.minimum);
        lines.emplace_back(line);
        std::snprintf(line, sizeof line, "Average time:%2.2f", s.total / calls);
        lines.emplace_back(line);
        std::snprintf(line, sizeof line, "Average childrens time:%2.2f", s.nested / calls);
        lines.emplace_back(line);
        lines.emplace_back("");
    }
    return lines;
}
