#pragma once
// The script functions of the two special weapons: the green devil (a strike on a hex and its
// neighbours) and the spaceship (a landing of reinforcements). Firing and availability are
// commands; the spaceship's fall and removal are presentation only.
#include <cstdint>

void GreenDevil(int32_t column, int32_t row);
void SpaceShip(int32_t column, int32_t row);
// Availability markers: power commands for no unit, which the in-game screen looks up.
void SetGreenDevilAmount(int32_t amount);
void SetSpaceshipAmount(int32_t amount);
void SetGreenDevilMode(bool on);
void SetSpaceshipMode(bool on);
// The spaceship model drops onto the hex; nothing while a scripted scene is skipped.
void SpaceShipFall(int32_t column, int32_t row);
// The spaceship model goes, also while a scene is skipped.
void SpaceShipRemove();
