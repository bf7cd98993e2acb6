#include "OModelFolder.h"

#include "OFHelper.h"
#include "OSprite.h"

OModelFolder::OModelFolder(const char* dir)
    : path(gFH.MakeFullPath((std::string("models/") + dir).c_str())) {
    loaded = ini.SetIni(Format("%s/_glyphs.ini", path.c_str()).c_str());
}

void OModelFolder::CreateSprite(OSprite& sprite, const char* section, const char* ext) {
    sprite.Release();
    sprite.Create(Ini(), path.c_str(), section, ext);
}
