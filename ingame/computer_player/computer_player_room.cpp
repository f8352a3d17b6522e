// The computer player's room: the player is destroyed here, where its type is complete.
#include "ingame/computer_player/computer_player_room.h"

#include <utility>

#include "model/links/computer_player.h"

XComputerPlayerRoom::XComputerPlayerRoom() = default;

XComputerPlayerRoom::~XComputerPlayerRoom() = default;

void XComputerPlayerRoom::SetPlayer(std::unique_ptr<XAITemplate> player) {
    player_ = std::move(player);
}

void XComputerPlayerRoom::ForgetPlayer() {
    player_.reset();
}
