#include "core/files/resource_kinds.h"

#include "core/base/texts/name_compare.h"

enResourceKind resourceTypeByExtension(std::string_view name) {
    // The first '.' followed by exactly three characters and the end of the name can only be the
    // one four characters from the end.
    if (name.size() < 4 || name[name.size() - 4] != '.') return kResourceNone;
    char ext[3];
    for (int i = 0; i < 3; ++i) {
        ext[i] = static_cast<char>(FoldNameChar(static_cast<unsigned char>(name[name.size() - 3 + i])));
    }
    const std::string_view e(ext, 3);
    if (e == "tga" || e == "jpg" || e == "bmp" || e == "dds") return kResourceTexture;
    if (e == "smd") return kResourceStaticMesh;
    if (e == "fmd") return kResourceFrameAnimatedMesh;
    if (e == "fnt") return kResourceFont;
    if (e == "txs") return kResourceTextureSkin;
    if (e == "rmd") return kResourceRigidSkinnedMesh;
    if (e == "ini") return kResourceDescription;
    if (e == "ogg" || e == "wav") return kResourceSound;
    if (e == "fat") return kResourceFrameAnimatedTexture;
    return kResourceFileContainer;
}
