#pragma once
// What a unit model asks of the engine, each behind a seam that the engine (or a test) answers:
// its mesh and textures by name from the resource manager, and the engine's settings copy of
// Graphix "HitPointsByNumbers" for its life label. Without a setting each answers as the running
// engine does, or with nothing when there is no engine.
#include <cstdint>
#include <string>

class enRigidSkinnedMesh;
class enTexture;

// A counted reference to the named resource, or null when it cannot be had.
using enModelMeshLoader = enRigidSkinnedMesh* (*)(const std::string& name);
using enModelTextureLoader = enTexture* (*)(const std::string& name);

// Null restores the engine's resource manager.
void SetModelLoaders(enModelMeshLoader meshLoader, enModelTextureLoader textureLoader);
enRigidSkinnedMesh* LoadModelMesh(const std::string& name);
enTexture* LoadModelTexture(const std::string& name);

// Below 0: the engine's setting (0 without an engine).
void SetModelHitPointsByNumbers(int32_t value);
int32_t ModelHitPointsByNumbers();
