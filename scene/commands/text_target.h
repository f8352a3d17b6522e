#pragma once
// A node that shows a text (the scene's text objects): internal command 280 writes the value of a
// command into the first such descendant of the kind it names.
#include <string>

class enTextTarget {
public:
    virtual ~enTextTarget() = default;
    virtual void setText(const std::string& text) = 0;
};
