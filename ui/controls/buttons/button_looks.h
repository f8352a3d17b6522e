#pragma once
// The sprites of a buttons-file record's looks, shared by the record button and the items drawn
// from records.
#include "ui/controls/buttons/buttons_file.h"

class enComplexSprite;

// A new sprite of the look's texture (the caller owns its reference), or null when the record
// names no texture for the look: an unnamed look is never asked of the resource manager.
enComplexSprite* LoadButtonLook(const XButtonRecord& record, int look);

// Releases the sprite and clears the holder.
void ReleaseLook(enComplexSprite*& sprite);
