/*
 * The constructor passes fixed text lines to the buttons-file parser and notes each line's name;
 * the destructor erases those names from the global table again. The test fixtures hold the object
 * as a member, so the records are in place before a test body builds its first control. The
 * expected sizes and positions in those tests are worked out from the numbers given here, so
 * changing one changes their results.
 */
#pragma once
// The buttons-file records the list controls draw with, at known sizes, for tests: the skin
// pieces of the column headers, list rows, tabs and slider, the scroll bars' buttons and knobs
// and the select control's arrow. Records are put into gButtonTable while the object lives.
#include <string>
#include <vector>

#include "ui/controls/buttons/buttons_file.h"

namespace listtest {

class ListButtonRecords {
public:
    ListButtonRecords() {
        // Each line holds a name, four numbers and the texture names. The third and fourth numbers
        // are width and height: tolv_slider is 12 wide and 24 high, and the scroll bar tests
        // expect a compact bar's knob to be 24 long.
        const std::vector<std::wstring> lines = {
            L"sort_left 0 0 6 20 sl.dds sl1.dds sl2.dds sl3.dds sl4.dds",
            L"sort_mid 0 0 8 20 sm.dds sm1.dds sm2.dds sm3.dds sm4.dds",
            L"sort_right 0 0 6 20 sr.dds sr1.dds sr2.dds sr3.dds sr4.dds",
            L"tolv_listitem_left 0 0 8 29 rl.dds rl1.dds rl2.dds rl3.dds rl4.dds",
            L"tolv_listitem_mid 0 0 8 29 rm.dds rm1.dds rm2.dds rm3.dds rm4.dds",
            L"tolv_listitem_right 0 0 8 29 rr.dds rr1.dds rr2.dds rr3.dds rr4.dds",
            L"tab_left 0 0 14 30 tl.dds tl1.dds tl2.dds tl3.dds tl4.dds",
            L"tab_mid 0 0 8 30 tm.dds tm1.dds tm2.dds tm3.dds tm4.dds",
            L"tab_right 0 0 14 30 tr.dds tr1.dds tr2.dds tr3.dds tr4.dds",
            L"tab_grey_left 0 0 14 30 gl.dds gl1.dds gl2.dds",
            L"tab_grey_mid 0 0 8 30 gm.dds gm1.dds gm2.dds",
            L"tab_grey_right 0 0 32 30 gr.dds gr1.dds gr2.dds",
            L"scroll_left 0 0 20 20 xl.dds xl1.dds xl2.dds",
            L"slider_horizontal 0 0 8 20 xm.dds xm1.dds xm2.dds",
            L"scroll_right 0 0 20 20 xr.dds xr1.dds xr2.dds",
            L"tolv_ttb_left 0 0 12 32 bl.dds bl1.dds bl2.dds",
            L"tolv_ttb_mid 0 0 8 32 bm.dds bm1.dds bm2.dds",
            L"tolv_ttb_right 0 0 12 32 br.dds br1.dds br2.dds",
            L"tolv_ailevel_left 0 0 10 28 al.dds al1.dds al2.dds",
            L"tolv_ailevel_mid 0 0 8 28 am.dds am1.dds am2.dds",
            L"tolv_ailevel_right 0 0 10 28 ar.dds ar1.dds ar2.dds",
            L"tolv_scroll_up 0 0 20 20 up.dds up1.dds up2.dds",
            L"tolv_scroll_down 0 0 20 20 down.dds down1.dds down2.dds",
            L"tolv_brief_slider 0 0 20 20 knob.dds knob1.dds knob2.dds",
            L"tolv_slider 0 0 12 24 cknob.dds cknob1.dds cknob2.dds",
            L"combo_dropdown 0 0 24 24 cd.dds cd1.dds cd2.dds",
            L"tolv_combo_dropdown 0 0 24 29 tcd.dds tcd1.dds tcd2.dds",
        };
        for (const std::wstring& line : lines) {
            ParseButtonLine(line);
            // The name, up to the first space, is kept as the key for erasing. The position found
            // is used unchecked, so each line needs a space after its name. Copying wide
            // characters one by one into a narrow string works because the names are plain ASCII.
            names_.push_back(std::string(line.begin(), line.begin() + static_cast<long>(line.find(L' '))));
        }
    }
    ~ListButtonRecords() {
        // Erasing goes by name alone, so of two such objects alive together the first to go would
        // take the entries from the other.
        for (const std::string& name : names_) gButtonTable.erase(name);
    }
    // A copy would erase the same names when it dies, while the original still needs them.
    ListButtonRecords(const ListButtonRecords&) = delete;
    ListButtonRecords& operator=(const ListButtonRecords&) = delete;

private:
    std::vector<std::string> names_;
};

}  // namespace listtest
