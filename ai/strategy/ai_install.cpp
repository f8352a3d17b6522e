/*
 * Hooks the computer player into the game model through one static factory that builds an XAI2 for
 * the game it is given. Removal compares addresses, so a different factory registered since then
 * stays in place, while the kind mapper is cleared regardless.
 */
#include "ai/strategy/ai_install.h"

#include "ai/base/kind_tables.h"
#include "ai/strategy/ai2_player.h"
#include "model/links/computer_player.h"
#include "model/scenario/ai_hints.h"

namespace {

class XAI2Factory : public XComputerPlayerFactory {
public:
    std::unique_ptr<XAITemplate> Create(XGameData& game) override { return std::make_unique<XAI2>(game); }
};

XAI2Factory gFactory;

}  // namespace

void InstallComputerPlayer() {
    SetComputerPlayerFactory(&gFactory);
    SetAIKindMapper(&ai2KindToTypeIndex);
}

void UninstallComputerPlayer() {
    if (GetComputerPlayerFactory() == &gFactory) SetComputerPlayerFactory(nullptr);
    SetAIKindMapper(nullptr);
}
