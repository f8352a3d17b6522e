#pragma once
// The phases room: the phase flow. Each begin handler decides whether its phase has anything to
// do, skips it (requesting the next) when not, else records the change and introduces the phase
// with its tips and camera flights; each end handler shows and confirms what was left undone, then
// requests the next phase. It reaches the screen only through XPhaseScreen.
#include <cstdint>
#include <string>

class XCountry;
class XGameData;
class XPhaseScreen;

class XPhasesRoom {
public:
    explicit XPhasesRoom(XPhaseScreen& screen) : screen_(screen) {}
    XPhasesRoom(const XPhasesRoom&) = delete;
    XPhasesRoom& operator=(const XPhasesRoom&) = delete;

    // ---- Shared steps (phase_flow.cpp) ------------------------------------------------------------
    // Appends a phase request (from-phase 0) of the local side.
    void RequestPhase(int32_t phase);
    // The change recorded and applied, the phase set, the right panel refreshed.
    void EnterPhase(int32_t phase);
    // The scenario's OnBeginPhase event with the phase; the phase-begun byte; a debug line.
    void AnnouncePhase(int32_t phase);
    // Clears the selection; with record (and not into the movement display) records the change
    // and applies it; sets the phase and refreshes the right panel.
    void SetPhase(int32_t phase, bool record);
    void RefreshRightPanel();
    // The camera event (kind 184) on a country's object.
    void VisitCountry(const XCountry& country);
    // The first turn's disclose introduction; empty for the table's own text.
    std::wstring FirstDiscloseTipText() const;

    // ---- Begin handlers (phase_flow.cpp): 0 ---------------------------------------------------------
    int BeginGuerillaPhase();
    int OnBeginDeployment();
    int BeginDisclosePhase();
    void BeginShowMovement();

    // ---- End handlers (phase_flow_end.cpp): 1 when the request for the next phase was issued ------
    int EndGuerillaPhase();
    int OnEndCombat();
    int EndDeploymentPhase();
    int EndDisclosePhase();

private:
    // The running game, asked anew each time: a modal wait may leave it.
    XGameData* Game() const;
    int32_t AskTip(int32_t id) { return AskTip(id, std::wstring(), std::wstring()); }
    int32_t AskTip(int32_t id, const std::wstring& text, const std::wstring& moreText);

    XPhaseScreen& screen_;
};
