/*
 * Keeps at most one prompt balloon, held in the global gPrompt. Show hides the current one before
 * it builds the next, and the destructor hides it too.
 */
#include "ui/scripted_scene/prompt_host.h"

#include "ui/scripted_scene/ballon_box.h"

XBallonBox* gPrompt = nullptr;

namespace {
constexpr int32_t kPromptStyle = 4;
constexpr int32_t kPromptX = -15;
constexpr int32_t kPromptAboveBottom = 10;
}  // namespace

XPromptHost::~XPromptHost() {
    Hide();
}

void XPromptHost::Show(const std::wstring& text) {
    Hide();
    // Without a parent the old prompt is still gone, but no new one appears.
    if (!parent_) return;
    auto* prompt = new XBallonBox(text, kPromptStyle, XBallonBox::kNoPicture);
    parent_->AddChild(prompt, false);
    prompt->MoveTo(parent_->rect.left + kPromptX,
                   parent_->rect.top + parent_->GetHeight() - prompt->GetHeight() - kPromptAboveBottom);
    gPrompt = prompt;
}

void XPromptHost::Hide() {
    if (!gPrompt) return;
    XBallonBox* prompt = gPrompt;
    // Cleared first, so gPrompt never points at a destroyed balloon.
    gPrompt = nullptr;
    // Removal from the tree destroys it (it was added without keep-alive).
    if (prompt->parent)
        prompt->RemoveFromParent();
    else
        prompt->Destroy();
}

bool XPromptHost::Has() const {
    return gPrompt != nullptr;
}
