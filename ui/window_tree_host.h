#pragma once
// Plugs the window tree into the engine: the frame's dispatch, tick and drawing, and the
// start-up and shutdown steps that belong to the tree (the desktop, focus, hover and capture).
struct XStartUpHooks;

// Registers the tree as the engine's window tree host.
void InstallWindowTree();
// Fills the tree's start-up and shutdown hooks.
void InstallWindowTreeStartUp(XStartUpHooks& hooks);

// The start-up's desktop of screen size, with its reference held; and its end.
void CreateDesktop();
void DestroyDesktop();
// Focus, hover and capture let go.
void ClearInputWindows();
