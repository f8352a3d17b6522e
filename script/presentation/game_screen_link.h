#pragma once
// What script instances need of the in-game screen, which sits above the script layer: the
// modal wait for the 3D view's animations (an instance that called stop), and whether the game is
// idle enough for a scripted scene (an instance that called StartMOB). The in-game screen
// registers its implementation; without one there is nothing to wait for.

class enScriptGameScreenLink {
public:
    virtual ~enScriptGameScreenLink() = default;
    // Runs modally until the 3D view no longer animates, holding the queued scenario instances in
    // the delay state meanwhile. Called without any host lock held.
    virtual void waitForAnimations() = 0;
    // Whether a scripted scene may begin now.
    virtual bool isIdleForScriptedScene() = 0;
};

void SetScriptGameScreenLink(enScriptGameScreenLink* link);
enScriptGameScreenLink* GetScriptGameScreenLink();
