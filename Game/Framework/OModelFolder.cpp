#include "OModelFolder.h"

#include "OFHelper.h"
#include "OSprite.h"

OModelFolder::OModelFolder(const char* dir)
    : path(gFH.MakeFullPath((std::string("models/") + dir).c_str())) {
    // Without a sprite description every sprite is a separate picture.
    loaded = ini.SetIni(Format("%s/_glyphs.ini", path.c_str()).c_str(), KFileNeed::Optional);
}

void OModelFolder::CreateSprite(OSprite& sprite, const char* section, const char* ext,
                                KFileNeed need) {
    sprite.Release();
    if (need == KFileNeed::Optional && !OSprite::Exists(Ini(), path.c_str(), section, ext))
        return;
    sprite.Create(Ini(), path.c_str(), section, ext);
}
