// Check boxes, radio options, select boxes and radio groups: clicks, keys, callbacks, the
// checked option, places, colours and looks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/render/complex_sprite.h"
#include "platform/input/scan_codes.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/radio_group.h"
#include "ui/controls/buttons/simple_check_box.h"
#include "ui/controls/buttons/simple_select_box.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/focus.h"
#include "ui/tests/controls/controls_test_support.h"

namespace {

using uitest::ControlsFixture;

// Every test builds its controls under the root of the shared fixture and drives them by calling
// their handlers directly. The results are read back from the callback counter, the recorded draws
// and the journal of events that reached the root. A parented control goes away through its
// parent, while one never given a parent is ended with Destroy.
class CheckBoxesTest : public ControlsFixture {
protected:
    // The callback captures the fixture, so a box holding it must not be clicked after the test
    // ends. All boxes made with it add to the same counter, so a test sets calls to 0 before it
    // starts counting.
    XCallback<> Counting() {
        return XCallback<>(std::function<int()>([this] {
            ++calls;
            return 0;
        }));
    }
    // OnKeyDown takes no argument, so a control can learn the key only from the keyboard state.
    // The poll after the event brings that state up to date and has to come before the handler is
    // called.
    void Key(uint8_t scan, bool down) {
        engine->inputSystem().keyEvent(scan, down);
        engine->input->keyboard.poll();
    }
    int calls = 0;
};

TEST_F(CheckBoxesTest, CheckBoxClicks) {
    // e enter, l leave, d press, u release, x disable, n enable.
    const struct {
        // A toggle needs the pointer inside and an earlier press, and happens at the release. In
        // "eduu" the second release toggles again, since the first does not use up the press. In
        // "edleu" leaving drops the press and coming back does not restore it. In "xednu" a press
        // made while disabled is not remembered after enabling.
        const char* events;
        int calls;
        // Each box starts unchecked, so this follows the parity of the calls: one call leaves it
        // checked, two leave it unchecked.
        bool checked;
    } rows[] = {
        {"edu", 1, true},   {"edudu", 2, false}, {"eduu", 2, false}, {"edlu", 0, false},
        {"edleu", 0, false}, {"du", 0, false},    {"xedu", 0, false}, {"xednu", 0, false},
        {"xnedu", 1, true},
    };
    for (const auto& row : rows) {
        calls = 0;
        auto* box = new XCheckBox(L"Sound", false, Counting(), gUIFonts[kSystemFont13], false);
        root->AddChild(box, false);
        for (const char* c = row.events; *c; ++c) {
            switch (*c) {
                case 'e': box->OnMouseEnter(); break;
                case 'l': box->OnMouseLeave(); break;
                case 'd': box->OnLButtonDown({}); break;
                case 'u': box->OnLButtonUp({}); break;
                case 'x': box->Disable(); break;
                case 'n': box->Enable(); break;
                default: break;
            }
        }
        EXPECT_EQ(calls, row.calls) << row.events;
        EXPECT_EQ(box->checked != 0, row.checked) << row.events;
        // Takes the box out of the root, so the next row starts with a fresh box that has neither
        // hover nor press.
        box->RemoveFromParent();
    }
    // Setting the flag directly calls nothing.
    calls = 0;
    auto* box = new XCheckBox(L"Sound", true, Counting(), gUIFonts[kSystemFont13], false);
    root->AddChild(box, false);
    box->checked = 0;
    // Drawing is included to show that it does not notice the changed flag and run the callback
    // late.
    box->Draw();
    EXPECT_EQ(calls, 0);
}

TEST_F(CheckBoxesTest, CheckBoxLooksAndCaption) {
    auto* box = new XCheckBox(L"Music", true, Counting(), gUIFonts[kSystemFont13], false);
    root->AddChildAt(40, 50, box, false);
    EXPECT_EQ(box->GetWidth(), 26);
    // The last argument selects the other pair of sprites and the narrower width of 24. This box
    // never gets a parent, so it is ended by hand below.
    auto* small = new XCheckBox(L"Chat", false, Counting(), gUIFonts[kSystemFont13], true);
    EXPECT_EQ(small->GetWidth(), 24);
    EXPECT_EQ(sprites.NameOf(small->LookSprite(XCheckBox::kChecked)), "Multiplayer_checker_full.dds");
    EXPECT_EQ(sprites.NameOf(small->LookSprite(XCheckBox::kUnchecked)), "Multiplayer_checker_empty.dds");
    small->Destroy();

    const struct {
        bool checked, hovered, enabled;
        const char* look;
        const char* color;
        // Expected alpha of the look sprite. Disabling lowers it to 0.4 and also changes the
        // caption colour.
        float alpha;
    } rows[] = {
        {true, false, true, "Checker_enabled.dds", "#FF67A3D4", 1.0f},
        {true, true, true, "Checker_enabled.dds", "#FF67A3D4", 1.0f},
        {false, false, true, "Checker_empty.dds", "#FF67A3D4", 1.0f},
        {false, true, false, "Checker_empty.dds", "#FF33516A", 0.4f},
    };
    for (const auto& row : rows) {
        box->checked = row.checked;
        box->hovered = row.hovered;
        if (row.enabled)
            box->Enable();
        else
            box->Disable();
        // The target keeps adding to its list, so without this the comparison would also see the
        // draws of earlier rows.
        target.draws.clear();
        box->Draw();
        // The caption is drawn before the look, and the order counts in this comparison. With the
        // box at 40,50 the text lands 30 to the right and 7 down, at 70,57.
        EXPECT_EQ(target.draws, (std::vector<std::string>{std::string("text \"Music\" at 70,57 ") + row.color,
                                                          std::string("sprite ") + row.look + " at 40,50"}));
        // Sprite 0 is read in each row, whichever look was drawn, so its alpha must follow the
        // enabled state and not the check.
        EXPECT_FLOAT_EQ(box->LookSprite(0)->color[3], row.alpha);
        // The shift leaves only the top byte of the colour: 0x0067A3D4 gives 0, although the draw
        // above was recorded as #FF67A3D4.
        EXPECT_EQ(box->DrawnCaptionColor() >> 24, 0u) << "kept without alpha, drawn opaque";
        EXPECT_EQ(box->LookSprite(0)->material, kTintedSpriteMaterial);
    }
    box->SetCaption(L"Voices");
    box->SetTextColor(0x00FF00);
    // The last row left the box disabled, and a disabled box draws its caption in another colour,
    // so it is enabled before the new colour is checked.
    box->Enable();
    target.draws.clear();
    box->Draw();
    EXPECT_EQ(target.draws.front(), "text \"Voices\" at 70,57 #FF00FF00");
}

TEST_F(CheckBoxesTest, RadioOptionClicksAndColours) {
    auto* option = new XSimpleCheckBox(L"Easy", 7, 0xFF102030, 0xFFFFFFFF, false);
    root->AddChildAt(10, 20, option, false);
    // The label starts 20 to the right of the option and takes 7 per character, so "Easy" gives 20
    // + 28 = 48.
    EXPECT_EQ(option->GetWidth(), 20 + 4 * 7);
    EXPECT_EQ(option->GetHeight(), 16);
    EXPECT_EQ(option->Label()->rect.left, 30);
    EXPECT_EQ(option->Label()->rect.top, 19);
    int changes = 0;
    option->SetChangeHandler(XCallback<XSimpleCheckBox*>(std::function<int(XSimpleCheckBox*)>([&](XSimpleCheckBox* o) {
        EXPECT_EQ(o, option);
        ++changes;
        return 0;
    })));
    journal.events.clear();
    // An option acts at the press itself, with no pointer entry or release needed, unlike the
    // check box.
    option->OnLButtonDown({12, 22});
    EXPECT_TRUE(option->checked);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(journal.Count("root ldown 12,22"), 1) << "passed on";
    option->OnLButtonDown({12, 22});
    EXPECT_TRUE(option->checked) << "a checked option stays checked";
    EXPECT_EQ(changes, 1);
    // The journal was not cleared between the presses, so the count adds up. A press that changes
    // nothing still goes on to the parent.
    EXPECT_EQ(journal.Count("root ldown 12,22"), 2);

    target.draws.clear();
    option->Draw();
    EXPECT_EQ(target.draws, (std::vector<std::string>{"sprite Radio_button_full.dds at 10,20",
                                                      "text \"Easy\" at 30,19 #FFFFFFFF"}));
    option->checked = 0;
    option->enabled = 0;
    target.draws.clear();
    option->Draw();
    // The disabled text colour is the plain colour with each channel halved and the alpha kept:
    // 0xFF102030 becomes 0xFF081018.
    EXPECT_EQ(target.draws, (std::vector<std::string>{"sprite Radio_button_empty.dds at 10,20",
                                                      "text \"Easy\" at 30,19 #FF081018"}));
    option->OnLButtonDown({12, 22});
    EXPECT_FALSE(option->checked) << "disabled";
    EXPECT_EQ(journal.Count("root ldown 12,22"), 2) << "and not passed on";

    auto* multi = new XSimpleCheckBox(std::wstring(300, L'a'), 0, 0, 0, true);
    // A caption of 300 characters is cut to 255 and not refused.
    EXPECT_EQ(multi->GetCaption().size(), 255u);
    EXPECT_EQ(sprites.NameOf(multi->CheckedLook()), "Multiplayer_radiobutton_active.dds");
    multi->Destroy();
}

TEST_F(CheckBoxesTest, SelectBoxOptionsClicksAndKeys) {
    auto* box = new XSimpleSelectBox(L"Level", false);
    root->AddChildAt(100, 100, box, false);
    EXPECT_EQ(box->flags, kWinFocusable);
    EXPECT_EQ(box->GetWidth(), 5 * 7);
    EXPECT_EQ(box->GetHeight(), 9);
    int changes = 0;
    box->SetChangeHandler(XCallback<XSimpleSelectBox*>(std::function<int(XSimpleSelectBox*)>([&](XSimpleSelectBox*) {
        ++changes;
        return 0;
    })));
    XSimpleCheckBox* easy = box->AddOption(L"Easy", 1, false, 0xFF111111, 0xFF222222);
    EXPECT_EQ(box->GetChecked(), easy) << "the first option is checked";
    XSimpleCheckBox* normal = box->AddOption(L"Normal", 2, false, 0xFF111111, 0);
    EXPECT_EQ(normal->checkedColor, 0xFF111111u) << "checked colour 0 takes the colour";
    XSimpleCheckBox* hard = box->AddOption(L"Much harder", 3, true, 0xFF111111, 0xFF222222);
    EXPECT_EQ(box->GetChecked(), hard) << "added checked, it takes the check";
    EXPECT_FALSE(easy->checked);
    EXPECT_EQ(easy->rect.top, 118);
    // Options are stacked 18 apart, the first 18 below the top of the box: 100 + 18 = 118, and the
    // third at 118 + 2 * 18 = 154.
    EXPECT_EQ(hard->rect.top, 154);
    EXPECT_EQ(hard->rect.left, 100);
    // The box widens to its widest option. "Much harder" has 11 characters, giving 97, against 35
    // for the caption alone.
    EXPECT_EQ(box->GetWidth(), 20 + 11 * 7);
    EXPECT_EQ(box->GetHeight(), 9 + 3 * 18);
    EXPECT_EQ(hard->Label()->GetColor(), 0xFF222222u);
    EXPECT_EQ(easy->Label()->GetColor(), 0xFF111111u);

    box->CheckIndex(3);
    EXPECT_EQ(box->GetCheckedIndex(), 2) << "an index equal to the count does nothing";
    box->CheckIndex(0);
    EXPECT_EQ(changes, 0) << "no callback";

    // start, key, then checked index and whether the key went on to the parent.
    const struct {
        int32_t start;
        uint8_t key;
        // The arrows stop at the ends and do not wrap: down from 2 stays at 2 and up from 0 stays
        // at 0. Even then the key is used up, while escape goes on to the parent.
        int32_t checked;
        bool passedOn;
    } keys[] = {
        {0, plat::kScanDown, 1, false}, {1, plat::kScanDown, 2, false}, {2, plat::kScanDown, 2, false},
        {2, plat::kScanUp, 1, false},   {0, plat::kScanUp, 0, false},   {1, plat::kScanEscape, 1, true},
    };
    for (const auto& row : keys) {
        box->CheckIndex(row.start);
        journal.events.clear();
        Key(row.key, true);
        box->OnKeyDown();
        // Releasing the key makes the next row's event a new press and not a key still held.
        Key(row.key, false);
        EXPECT_EQ(box->GetCheckedIndex(), row.checked) << int(row.key) << " from " << row.start;
        EXPECT_EQ(journal.Count("root key"), row.passedOn ? 1 : 0) << int(row.key);
    }
    EXPECT_EQ(changes, 0) << "keys call nothing";

    // The last row, escape from index 1, left this option checked, so pressing it is no change.
    normal->OnLButtonDown({});
    EXPECT_EQ(changes, 0) << "the checked option does nothing";
    easy->OnLButtonDown({});
    EXPECT_EQ(box->GetChecked(), easy);
    EXPECT_FALSE(normal->checked);
    EXPECT_EQ(changes, 1);

    SetFocus(box);
    EXPECT_EQ(box->Caption()->GetColor(), XSimpleSelectBox::kFocusedCaptionColor);
    SetFocus(nullptr);
    EXPECT_EQ(box->Caption()->GetColor(), XSimpleSelectBox::kCaptionColor);
}

TEST_F(CheckBoxesTest, RadioGroupClicksAndSelection) {
    std::vector<int32_t> chosen;
    auto* group = new XRadioGroupCtrl2(XCallback<int32_t>(std::function<int(int32_t)>([&](int32_t index) {
                                           chosen.push_back(index);
                                           return 0;
                                       })),
                                       150, 0xFF111111, 0xFF222222, false);
    root->AddChildAt(20, 30, group, false);
    EXPECT_EQ(group->GetWidth(), 150);
    // An empty group has no height, and each option then adds 21, which gives the tops 30, 51 and
    // 72 and a height of 63.
    EXPECT_EQ(group->GetHeight(), 0);
    XSimpleCheckBox* a = group->AddOption(L"Red", L"the red side", false);
    XSimpleCheckBox* b = group->AddOption(L"Blue", nullptr, false);
    // The last argument adds the option disabled, so the click on it below must change nothing.
    XSimpleCheckBox* c = group->AddOption(L"Grey", nullptr, true);
    EXPECT_EQ(group->GetSelectedIndex(), -1) << "nothing until a click";
    EXPECT_EQ(a->rect.top, 30);
    EXPECT_EQ(b->rect.top, 51);
    EXPECT_EQ(c->rect.top, 72);
    EXPECT_EQ(group->GetHeight(), 3 * 21);
    EXPECT_EQ(std::wstring(a->GetHelpText()), L"the red side");
    // An option added with null help text shows its caption as help.
    EXPECT_EQ(std::wstring(b->GetHelpText()), L"Blue");

    // The option clicked, then the callbacks so far, the selected index and the checked flags.
    const struct {
        XSimpleCheckBox* option;
        // The rows run in order on one group, so this list holds all callbacks so far. The second
        // click on the same option adds nothing, and neither does the click on the disabled one.
        std::vector<int32_t> chosen;
        int32_t selected;
    } clicks[] = {
        {b, {1}, 1}, {b, {1}, 1}, {a, {1, 0}, 0}, {c, {1, 0}, 0},
    };
    for (const auto& row : clicks) {
        row.option->OnLButtonDown({});
        EXPECT_EQ(chosen, row.chosen);
        EXPECT_EQ(group->GetSelectedIndex(), row.selected);
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(group->Options()[static_cast<size_t>(i)]->checked != 0, i == row.selected);
    }
    group->Select(2);
    EXPECT_TRUE(c->checked) << "Select checks a disabled option";
    EXPECT_EQ(c->Label()->GetColor(), 0xFF222222u);
    // An index with no option clears the checks but leaves the selected index at 2, so after such
    // a call the index does not prove that an option is checked.
    group->Select(7);
    EXPECT_FALSE(a->checked || b->checked || c->checked);
    EXPECT_EQ(group->GetSelectedIndex(), 2) << "kept";
    // Still the two entries from the clicks: Select runs no callback.
    EXPECT_EQ(chosen.size(), 2u);

    auto* stranger = new XSimpleCheckBox(L"x", 0, 0, 0, false);
    EXPECT_EQ(group->IndexOf(stranger), -1);
    EXPECT_EQ(group->IndexOf(nullptr), -1);
    EXPECT_EQ(group->IndexOf(b), 1);
    stranger->Destroy();
}

TEST_F(CheckBoxesTest, CallbacksThatEndTheirGroupAreSafe) {
    // Declared before it is created because the callback captures the variable by reference and
    // reads it only when the click comes.
    XRadioGroupCtrl2* group = nullptr;
    group = new XRadioGroupCtrl2(XCallback<int32_t>(std::function<int(int32_t)>([&](int32_t) {
                                     group->RemoveFromParent();
                                     ++calls;
                                     return 0;
                                 })),
                                 100, 0, 0, false);
    root->AddChild(group, false);
    XSimpleCheckBox* option = group->AddOption(L"Leave", nullptr, false);
    // The callback removes the group while the press on its option is still being handled. Neither
    // pointer is used after this line.
    option->OnLButtonDown({});
    EXPECT_EQ(calls, 1);

    XSimpleSelectBox* box = new XSimpleSelectBox(L"Box", false);
    root->AddChild(box, false);
    box->AddOption(L"A", 0, false, 0, 0);
    // The first option is checked on being added, so pressing this second one is a real change and
    // runs the handler.
    XSimpleCheckBox* second = box->AddOption(L"B", 0, false, 0, 0);
    box->SetChangeHandler(XCallback<XSimpleSelectBox*>(std::function<int(XSimpleSelectBox*)>([&](XSimpleSelectBox* b) {
        b->RemoveFromParent();
        ++calls;
        return 0;
    })));
    second->OnLButtonDown({});
    EXPECT_EQ(calls, 2);

    XCheckBox* check = nullptr;
    check = new XCheckBox(L"C", false, XCallback<>(std::function<int()>([&] {
                              check->RemoveFromParent();
                              ++calls;
                              return 0;
                          })),
                          gUIFonts[kSystemFont13], false);
    root->AddChild(check, false);
    // The check box counts a release only with the pointer inside, so entering has to come first.
    check->OnMouseEnter();
    check->OnLButtonDown({});
    check->AddRef();  // the box itself touches nothing after its callback; the test reads it
    check->OnLButtonUp({});
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(check->alive);
    // Gives back the reference taken above, which kept the memory readable after the callback
    // removed the box.
    check->Release();
}

}  // namespace
