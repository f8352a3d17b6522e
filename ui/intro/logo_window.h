#pragma once
// enLogo: the intro's window, one centred 800 x 600 picture that fades in over a second, stays
// for two and fades out over one. It hangs below the desktop for as long as its picture shows.
#include <string>

#include "ui/win.h"

class enComplexSprite;

class enLogo : public XWin {
public:
    static constexpr int32_t kPictureMaterial = 39;
    static constexpr float kPictureWidth = 800.0f;
    static constexpr float kPictureHeight = 600.0f;
    // The usage type its picture's texture is loaded with.
    static constexpr int32_t kPictureUsage = 1;

    // Loads the picture through the resource manager and joins the desktop (when there is one).
    explicit enLogo(const std::string& pictureName);
    ~enLogo() override;

    void Draw() override;
    // The picture's time is over: age above 4 s.
    bool IsFinished() const { return age > 4.0f; }
    // The fade of an age: rising over the first second, full to 3 s, falling to 0 at 4 s.
    static float FadeOf(float age);

    // Seconds since the picture was made, from -0.1 (a short blank before the fade).
    float age = -0.1f;
    enComplexSprite* sprite() const { return sprite_; }

private:
    enComplexSprite* sprite_ = nullptr;
};
