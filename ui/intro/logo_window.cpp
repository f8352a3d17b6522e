#include "ui/intro/logo_window.h"

#include <algorithm>

#include "core/render/complex_sprite.h"
#include "core/engine/engine.h"
#include "core/base/engine_time.h"
#include "core/base/user_data/log.h"
#include "core/files/resource_manager.h"
#include "core/gfx/textures/texture.h"
#include "ui/window_tree.h"

enLogo::enLogo(const std::string& pictureName) {
    enTexture* picture = nullptr;
    if (gEngine && gEngine->resourceManager &&
        gEngine->resourceManager->getResourceAs<enTexture>(pictureName, &picture, kPictureUsage, true) >= 0 && picture) {
        sprite_ = new enComplexSprite();  // held by the window until it goes
        sprite_->setTexture(picture);
        picture->Release();  // the sprite and the cache hold it
        sprite_->setMaterial(kPictureMaterial);
        // However the texture was sized by the texture settings, the picture fills its place.
        sprite_->width = kPictureWidth;
        sprite_->height = kPictureHeight;
    } else {
        LogWarning("Intro picture %s not loaded", pictureName.c_str());
    }
    if (gDesktop) gDesktop->AddChild(this, false);
}

enLogo::~enLogo() {
    if (sprite_) sprite_->Release();
}

float enLogo::FadeOf(float a) {
    if (a < 1.0f) return std::max(a, 0.0f);
    if (a < 3.0f) return 1.0f;
    if (a < 4.0f) return 4.0f - a;
    return 0.0f;
}

void enLogo::Draw() {
    const float cap = gEngine && gEngine->timer ? gEngine->timer->frameStepCap : 0.2f;
    age += std::min(gFrameTime, cap);
    if (age < 0.0f || !sprite_) return;
    const float fade = FadeOf(age);
    sprite_->setColor(0.0f, 0.0f, 0.0f, fade);
    const XScreenSize screen = GetScreenSize();
    const float x = static_cast<float>(rect.left) + static_cast<float>(screen.width) / 2.0f - 400.0f;
    const float y = static_cast<float>(rect.top) + static_cast<float>(screen.height) / 2.0f - 300.0f;
    // The fade lives in the quad's colour, which a draw at an unchanged place would not rewrite.
    sprite_->draw(x, y, true);
}
