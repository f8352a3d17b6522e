#pragma once
// Plugs the front end into the program's start-up: the last profile becomes current before the
// engine exists, and the root window with its quick tools strip is made under the desktop.
struct XStartUpHooks;

void InstallFrontEnd(XStartUpHooks& hooks);
