#pragma once
// The player in front of the in-game screen: each frame, the tip or message box in front is read
// as he reads it (the message, and for a tip the longer explanation behind its more button) and
// answered with the button the test chose for it, or with Enter when it chose none. A chosen
// answer that is no button of the tip fails the test: the player can only press what is there.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/dialogs/message_box.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/dialogs/tip_table.h"
#include "ui/controls/lists/multi_line_ctrl.h"
#include "ui/controls/lists/simple_container.h"
#include "ui/controls/lists/simple_line_ctrl.h"
#include "ui/controls/text/simple_text_ctrl_item.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/modal_stack.h"

namespace ingametest {

class DialogPlayer {
public:
    struct Tip {
        int32_t id;
        std::wstring text;
        // The longer explanation as its more button unfolds it; empty when the tip has none.
        std::wstring more;
    };

    // Reads and answers the tip or box in front, when there is one.
    void AnswerFront() {
        XWin* front = FrontModal();
        if (auto* tip = dynamic_cast<XStdDialog*>(front)) AnswerTip(*tip);
        if (auto* box = dynamic_cast<XMessageBox*>(front)) AnswerBox(*box);
    }

    int CountTips(int32_t id) const {
        int n = 0;
        for (const Tip& t : tips) n += t.id == id;
        return n;
    }
    // The last tip of that id; a tip of id 0 and no text when none came.
    Tip LastTip(int32_t id) const {
        for (auto it = tips.rbegin(); it != tips.rend(); ++it)
            if (it->id == id) return *it;
        return Tip{0, {}, {}};
    }

    std::vector<Tip> tips;
    // Per tip id, the buttons (by the answer each gives) to press, in order.
    std::map<int32_t, std::deque<int32_t>> tipAnswers;
    std::vector<std::wstring> boxes;
    // The boxes' buttons to press in order, by index from the left.
    std::deque<int32_t> boxAnswers;

private:
    static std::wstring LinesOf(const XWin* win) {
        std::wstring text;
        auto* lines = dynamic_cast<const XTextCtrlEx*>(win);
        if (!lines) return text;
        for (const XTextCtrlEx::XLine& line : lines->Lines())
            text += (text.empty() ? L"" : L" ") + line.label->GetText();
        return text;
    }
    static std::wstring WordsOf(XWin* win) {
        std::wstring text;
        auto* view = dynamic_cast<XMultiLineCtrl*>(win);
        if (!view) return text;
        for (int32_t i = 0; i < view->GetLineCount(); ++i) {
            auto* line = dynamic_cast<XSimpleLineCtrl*>(view->GetItem(i));
            if (!line) continue;
            for (XCtrlItem* word : line->GetWords()->items)
                if (auto* w = dynamic_cast<XSimpleTextCtrlItem*>(word)) text += w->GetText();
        }
        while (!text.empty() && text.back() == L' ') text.pop_back();
        return text;
    }

    void AnswerTip(XStdDialog& tip) {
        const XTipRow& row = tip.Row();
        Tip seen{row.id, LinesOf(tip.Message()), {}};
        int32_t buttons = 0;
        while (buttons < kTipListSize && row.buttons[buttons] != kTipButtonsEnd) ++buttons;
        // A button beyond the tip's own is its more button.
        if (tip.Block()->GetButtonCount() > buttons) {
            tip.ShowMore();
            seen.more = WordsOf(tip.MoreView());
        }
        tips.push_back(seen);
        int32_t answer = row.enterAnswer;
        auto queued = tipAnswers.find(row.id);
        if (queued != tipAnswers.end() && !queued->second.empty()) {
            answer = queued->second.front();
            queued->second.pop_front();
        }
        bool offered = false;
        for (int32_t i = 0; i < buttons; ++i) offered = offered || row.buttons[i] == answer;
        if (!offered) {
            ADD_FAILURE() << "tip " << row.id << " has no button answering " << answer;
            answer = row.enterAnswer;
        }
        tip.Finish(answer);
    }

    void AnswerBox(XMessageBox& box) {
        boxes.push_back(LinesOf(box.contentWindow));
        const int32_t answer = boxAnswers.empty() ? kBoxFirst : boxAnswers.front();
        if (!boxAnswers.empty()) boxAnswers.pop_front();
        // Enter presses the first button, Escape the second.
        if (answer == kBoxFirst) {
            box.OnChar(13);
        } else if (answer == kBoxSecond) {
            box.OnChar(27);
        } else {
            ADD_FAILURE() << "no key presses box button " << answer;
            box.OnChar(13);
        }
    }
};

}  // namespace ingametest
