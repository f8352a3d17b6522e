/*
 * Ties a terrain marker's lifetime to its entry in the map's light-map list, with the constructor
 * adding it and the destructor taking it out.
 */
#include "scene/effects/lights/light_map_effect.h"

#include <algorithm>

#include "core/files/resource_manager.h"
#include "core/gfx/textures/texture.h"
#include "scene/links/scene_view.h"
#include "scene/terrain/map.h"
#include "scene/terrain/terrain_links.h"

enLigtMapEffect::enLigtMapEffect(float radiusValue, uint32_t colourValue, bool shadow)
    : colour(colourValue), radius(radiusValue) {
    typeCode = kClassNode;
    if (enResourceManager* resources = TerrainResourceManager())
        resources->getResourceAs(shadow ? kShadowTexture : kLightTexture, &texture, 0, true);
    if (enSceneView* view = GetSceneView()) map_ = view->terrainMap();
    if (map_) map_->lightMaps.push_back(this);
}

enLigtMapEffect::~enLigtMapEffect() {
    if (map_) {
        auto& list = map_->lightMaps;
        // The list holds plain pointers to its effects, so the entry must go before the object
        // does.
        list.erase(std::remove(list.begin(), list.end(), static_cast<enEffect*>(this)), list.end());
    }
    if (texture) texture->Release();
}
