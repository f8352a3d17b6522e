#pragma once
// Registers the chat with the libraries below it: the lobby's chat tab, the toolkit's chat service,
// the chat's link for the online store, the lobby and network play, the game-server client's chat
// hooks, the front end's network settings and its chat reconnection. After the lobby's install.
// The chat window goes with the desktop, before the drawing device it draws with.
struct XStartUpHooks;
void InstallChat(XStartUpHooks& hooks);
void UninstallChat();
