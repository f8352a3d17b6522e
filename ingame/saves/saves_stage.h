#pragma once
// The screen every part of the saves room reads: its window, its game and the computer player of
// the second copy.
class XAITemplate;
class XGameData;
class XWin;

class XSavesStage {
public:
    virtual ~XSavesStage() = default;

    // The screen's window, held while the file browser and modal waits run frames.
    virtual XWin& Window() = 0;
    // The running game; null when none (a modal wait may have left it meanwhile).
    virtual XGameData* Game() = 0;
    // The computer player of the second copy; null when none.
    virtual XAITemplate* ComputerPlayer() = 0;
};
