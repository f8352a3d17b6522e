#pragma once
// Letting go of a child window a member points at: off the tree, destroyed, the member cleared.
#include <utility>

class XWin;

// Takes the window off its parent (and off the modal stack, the overlays, the focus) and destroys
// it, whether the tree owned it (its removal destroys it) or its creator kept it alive (then only
// Destroy gives back the creator's and the registry's references). A null window is left alone.
void RemoveAndDestroy(XWin* win);

// The member is cleared before the window goes, so that nothing the removal calls back into
// (focus moving on, a parent's handlers) finds it still pointing at a dying window. Typed so that
// a member of any control type is cleared through its own type.
template <class Control>
void DropChild(Control*& member) {
    RemoveAndDestroy(std::exchange(member, nullptr));
}
