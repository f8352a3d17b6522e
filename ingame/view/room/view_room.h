#pragma once
// The view room: the in-game screen's side of the 3D view. While the screen is the running one, the
// room installs the screen's link into the view and its overlays, so that they reach the screen
// through that interface. Its camera operations send the camera to an object or a country, fly it
// to a hex, and park it over the map while the computer plays; a caller that asks to wait runs
// frames in an invisible dialog until the flight ends. It keeps the camera parked while the
// computer plays, and reaches the screen only through XViewRoomScreen.
#include <array>
#include <cstdint>

class XViewRoomScreen;

class XViewRoom {
public:
    explicit XViewRoom(XViewRoomScreen& screen);
    // Leaves the view when it still holds the room's screen.
    ~XViewRoom();
    XViewRoom(const XViewRoom&) = delete;
    XViewRoom& operator=(const XViewRoom&) = delete;

    // The room's screen becomes the running one the view and its overlays ask.
    void TakeView();
    // The view forgets the room's screen, when it is still the one installed.
    void LeaveView();
    // No screen runs: the view answers that no game runs, the overlays that no panel is there.
    static void ClearView();

    // The camera flies to the object (a unit or a country's capital), through the screen's view
    // event; with wait, frames run until it arrives.
    void FocusCamera(int32_t uid, bool wait);
    void FocusCountry(int32_t countryId, bool wait);
    // The playback camera looks at the hex; nothing when the hex has no place in the world.
    void FlyCameraToHex(int32_t col, int32_t row, bool wait);

    // ---- The camera parked for the computer's turn (with misc "ParkCameraBeforeAITurn") ---------
    // A new screen: the parked camera looks straight down the map and nothing has to come back.
    void Reset();
    // The camera's state is kept and it flies up over the whole map.
    void ParkCameraForAI();
    // The computer's turn is over: the camera is to fly back at the next tick.
    bool CameraReturnPending() const { return cameraReturnPending_; }
    void SetCameraReturnPending(bool pending) { cameraReturnPending_ = pending; }
    // The tick's step: a pending return flies the camera back to where it was parked.
    void ReturnParkedCamera();

private:
    static constexpr std::array<float, 16> kInitialParkedCamera = {1, 0,  0, 0, 0, 0, 1, 0,
                                                                   0, -1, 0, 0, 0, 0, 0, 1};

    XViewRoomScreen& screen_;
    // The camera as it was when it was parked, and whether it still has to fly back.
    std::array<float, 16> parkedCamera_ = kInitialParkedCamera;
    bool cameraReturnPending_ = false;
};
