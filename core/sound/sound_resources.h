#pragma once
// Sound files (".wav", ".ogg") as resources of the resource manager: each becomes an
// enSoundBuffer on the current sound device, of the kind its load flags name (0 positional,
// 1 interface, 2 music; anything else positional), and the manager's volume and refresh passes
// reach every sound buffer of its shared cache.
class enResourceManager;

void RegisterSoundResources(enResourceManager& manager);
