#pragma once
// XRefusalRun: commands of a history applied one after another, each refused one stepped over as
// before. The first refusal of the run is logged in full (the command's own lines and the
// history's); the later ones are only counted and said in one line when the run ends ("WHERE: N
// more commands refused"), so that a stream of refused commands from a peer or a file cannot fill
// the log. What is applied does not change, and a run without refusals logs as before.
#include <cstdint>

class XHistory;

class XRefusalRun {
public:
    // where names the run in its closing line; it must outlive the run.
    explicit XRefusalRun(const char* where) : where_(where) {}
    ~XRefusalRun();
    XRefusalRun(const XRefusalRun&) = delete;
    XRefusalRun& operator=(const XRefusalRun&) = delete;

    // history.RedoNext(show); the lines it logs are forgotten when it is a later refusal.
    int RedoNext(XHistory& history, bool show);
    int32_t Refused() const { return refused_; }

private:
    const char* where_;
    int32_t refused_ = 0;
};
