#pragma once
// The window tree with the toolkit's fakes, the strip's nine button records, a scratch user
// folder and recording fakes of the game screen, the online side and the strip's host.
#include <gtest/gtest.h>

#include "frontend/tests/front_end_test_support.h"
#include "model/god_mode.h"
#include "ui/tests/controls/controls_test_support.h"

namespace fetest {

class RootFixture : public uitest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        gGodMode = 0;
        engine->timer = std::make_unique<enTimer>();
    }
    void TearDown() override {
        gGodMode = 0;
        ControlsFixture::TearDown();
    }
    // Holds the key down in this frame's keyboard state.
    void Hold(uint8_t scan) { engine->input->keyboard.state[scan] = 0x80; }
    void ReleaseKeys() { engine->input->keyboard.state.fill(0); }

    uitest::ButtonRecords records{{
        L"popup_grid 0 0 46 46 g.dds g.dds g.dds g.dds g.dds",
        L"popup_distance 0 0 46 46 d.dds d.dds d.dds d.dds d.dds",
        L"popup_threat 0 0 46 46 t.dds t.dds t.dds t.dds t.dds",
        L"popup_screenshot 0 0 46 46 s.dds s.dds s.dds s.dds s.dds",
        L"popup_help 0 0 46 46 h.dds h.dds h.dds h.dds h.dds",
        L"popup_menu 0 0 46 46 m.dds m.dds m.dds m.dds m.dds",
        L"popup_long_down 0 0 331 25 ld.dds ld.dds ld.dds ld.dds ld.dds",
        L"popup_long_up 0 0 331 25 lu.dds lu.dds lu.dds lu.dds lu.dds",
        L"popup_short 0 0 64 25 sh.dds sh.dds sh.dds sh.dds sh.dds",
    }};
    ScratchUserFolder user;
    RecordingGameScreen screen;
    RecordingOnlineLinks online;
    RecordingMenuHost host;
};

}  // namespace fetest
