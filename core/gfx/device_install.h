#pragma once
// The graphics device as the engine owns it: the engine's device slot creates an enDevice on the
// OpenGL drawing layer in the main window (the null layer when no OpenGL context can be had),
// answers the device's questions from the engine, and, until the renderer exists, a plain frame
// (clear, the window tree, present) is drawn through the device.
#include <memory>
#include <string>

#include "platform/gfx/gfx_device.h"

class enDevice;

// Enters the device (and, when no renderer is entered, the plain frame) in gEngineFactories.
void InstallGraphicsDevice();

// How the device's drawing system is made for a window handle; the default makes the OpenGL
// system. Tests and tools replace it.
using enDrawingSystemMaker = std::unique_ptr<plat::gfx::System> (*)(void* window, std::string* error);
void SetDrawingSystemMaker(enDrawingSystemMaker maker);

// The engine's device while one exists.
enDevice* EngineDevice();
