#pragma once
// Textures the first frames show (the interface fonts, the intro's picture) converted on a thread
// of their own while the main thread starts the drawing device and the renderer: their loads then
// only make the texture and upload the levels. The pictures are queued with their file bytes as
// soon as the files can be read; their conversion starts once the device has chosen its texture
// formats. A load takes levels made ahead only when they were made of the same file bytes with
// the options it would use itself; every other load goes the usual way.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/gfx/images/texture_loader.h"

// The options a picture of the usage type is loaded with, as the usage table stands now.
plat::gfx::TextureLoadOptions TextureLoadOptionsFor(int32_t usageType);

// Queues pictures (a file's bytes and its texture's usage type), converted in this order.
void QueueTexturesAhead(std::vector<std::pair<std::vector<uint8_t>, int32_t>> pictures);

// Starts converting what is queued with the options the usage table gives now.
void StartTexturesAhead();

// Takes the levels made ahead of these bytes with these options (waiting for a conversion under
// way); false when there are none.
bool TakeTextureAhead(const uint8_t* data, size_t size, const plat::gfx::TextureLoadOptions& options,
                      plat::gfx::PreparedTexture* out);

// Lets go of every picture not taken yet, without waiting: one being converted is let go by the
// worker when done, and those not begun are never converted. Returns how many were let go.
size_t ForgetTexturesAhead();

// Waits for the conversions and lets go of whatever was not taken.
void DropTexturesAhead();
