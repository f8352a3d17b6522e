#pragma once
// XLogHold: keeps the log lines this thread writes while it lives instead of writing them (other
// threads' lines go on as before). Release writes the lines kept so far in their order (into the
// hold around it, when holds nest), Drop forgets them, and lines neither released nor dropped are
// forgotten with it. A run of refusals uses it to say the first one in full and count the rest.
#include <string>
#include <vector>

class XLogHold {
public:
    XLogHold();
    ~XLogHold();
    XLogHold(const XLogHold&) = delete;
    XLogHold& operator=(const XLogHold&) = delete;

    void Release();
    void Drop();
    // One whole line with its prefix, as the log writes it.
    void Keep(std::string line);

private:
    XLogHold* outer_;
    std::vector<std::string> lines_;
};
