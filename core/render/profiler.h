#pragma once
// enProfiler: named timing sections bracketed by begin and end, with minimum, maximum, average
// and the time spent in sections opened inside them. It starts disabled; while disabled begin,
// end and drawing do nothing. The engine creates one (gProfiler); its deletion logs a dump.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class enScreenText;
class enFont;

struct enProfilerSection {
    std::string name;
    float minimum = 1.0e10f;
    float maximum = 0.0f;
    int32_t calls = 0;
    float total = 0.0f;
    float nested = 0.0f;  // time of sections that ran while this one was open
    int32_t openDepth = 0;
    float start = 0.0f;
    float current = 0.0f;  // the duration of the last call
    enScreenText* text = nullptr;
};

class enProfiler {
public:
    static constexpr int kMaxSections = 100;

    // now: seconds of the application clock (empty: the engine's application time).
    explicit enProfiler(std::function<float()> now = {});
    virtual ~enProfiler();
    enProfiler(const enProfiler&) = delete;
    enProfiler& operator=(const enProfiler&) = delete;

    void begin(const char* name);
    void end(const char* name);
    // Places each section's line at (x, y + 10 j), depth 10, and draws it; a section still open
    // is marked " warning" and closed.
    void draw(float x, float y);
    // The line a section shows: "%2.3f(max); %2.3f(curr) - %s", plus " warning" when open.
    static std::string SectionLine(const enProfilerSection& section, bool open);
    // The dump's lines for all sections.
    std::vector<std::string> dumpLines() const;

    bool enabled = false;
    // The font of the section lines (null: lines are formatted but not drawn).
    enFont* font = nullptr;
    const std::vector<enProfilerSection>& sections() const { return sections_; }
    // The lines of the last draw, in section order.
    std::vector<std::string> lastLines;

private:
    enProfilerSection* find(const char* name);

    std::function<float()> now_;
    std::vector<enProfilerSection> sections_;
    bool sectionsFullLogged_ = false;
};

extern enProfiler* gProfiler;

// Times the named section of gProfiler from construction to the end of the scope, every way out
// of a function included. The name must outlive the scope (a literal).
class enProfilerScope {
public:
    explicit enProfilerScope(const char* name) : name_(name) {
        if (gProfiler) gProfiler->begin(name_);
    }
    ~enProfilerScope() {
        if (gProfiler) gProfiler->end(name_);
    }
    enProfilerScope(const enProfilerScope&) = delete;
    enProfilerScope& operator=(const enProfilerScope&) = delete;

private:
    const char* name_;
};
