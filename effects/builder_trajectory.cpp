// The trajectory builder (class type 5): a motion computed from the owner's scene command (a shot,
// a drive along the command's path), or, for kind 7 while the engine's mover switch is on, the
// path mover that drives a ground unit along its path. The special kinds that shoot build their
// trajectories here too, with a start matrix of their own.
#include <vector>

#include "effects/builder_support.h"
#include "effects/effects_factory.h"
#include "scene/effects/trajectory_effect.h"
#include "scene/links/engine_switches.h"
#include "scene/motion/path_mover.h"

namespace gfx = plat::gfx;

namespace {

constexpr int32_t kMoverKind = 7;
constexpr int32_t kShiftedTargetKind = 429;

}  // namespace

enTransform* enEffectsFactory::createTrajectory(int32_t kind, enTransform* owner, const enEffectParameters* block,
                                                const gfx::Matrix* start) {
    // The motion is planned from the owner's command and the caller's speed and flight time.
    if (!owner || !block) {
        LogError("createEffect: trajectory kind %d needs an owner and a parameter block (%s given)", kind,
                 owner ? "no block" : "no owner");
        return nullptr;
    }
    enSceneCommand& command = owner->currentCommand;
    if (kind == kMoverKind && SceneMoverSwitch()) {
        std::vector<gfx::Vec3> path;
        path.reserve(command.path.size());
        for (const gfx::Vec3& p : command.path) path.push_back({p.x, 0.0f, p.z});
        auto* mover = new enMover();
        mover->init(owner, path, block->speed());
        return mover;
    }
    if (kind == kShiftedTargetKind) {
        // Fired off to one side: the target point becomes a point beside the owner.
        const gfx::Vec3 at = owner->getWorldPosition();
        command.position = {at.x - 200.0f, at.y, at.z + 200.0f};
    }

    const enEffectsCreationParameters& entry = bank_[kind];
    auto* trajectory = new enTrajectoryEffect();
    // Copies, so that the set-up may change the owner's command while it reads them.
    const gfx::Vec3 targetPoint = command.position;
    const std::vector<gfx::Vec3> path = command.path;
    const std::vector<gfx::Vec3> looks = command.secondPoints;
    const int32_t* words = entry.trajectory;
    trajectory->setup(start, &targetPoint, block->speed(), block->length(), words[0], words[1], words[2], words[3],
                      words[4], words[5], owner, command.target, path.empty() ? nullptr : path.data(),
                      static_cast<uint32_t>(path.size()), block->gravity(),
                      looks.size() == path.size() && !looks.empty() ? looks.data() : nullptr);
    trajectory->effectKind = kind;
    attachTemplateInterpolators(*trajectory, kind, 0.0f);
    createChildEffects(*trajectory, kind);
    return trajectory;
}
