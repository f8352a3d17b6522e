#pragma once
// Items for the list and menu tests: a selectable item of a given height carrying an 8-bit text,
// a wide text, a data word and a name, all of which the lists sort and search by.
#include <string>

#include "ui/controls/buttons/ctrl_item.h"

namespace listtest {

class TextItem : public XCtrlItem {
public:
    explicit TextItem(const std::string& text, int32_t height = 20, int32_t dataWord = 0)
        : textA_(text), textW_(text.begin(), text.end()) {
        SetSize(50, height);
        SetData(dataWord);
    }
    const char* GetTextA() override { return textA_.c_str(); }
    const wchar_t* GetTextW() override { return textW_.c_str(); }
    const char* GetName() override { return textA_.c_str(); }
    const std::string& Text() const { return textA_; }

private:
    std::string textA_;
    std::wstring textW_;
};

}  // namespace listtest
