/*
 * Finds a model folder under the data folder and gets its sprite description through a cache that
 * the whole process shares, keyed by file path. Glyphs reads the disk on a miss, KeepGlyphs stores
 * text read elsewhere, and ForgetGlyphs empties the cache. CreateSprite builds sprites from the
 * folder's cached reader.
 */
#include "OModelFolder.h"

#include "OFHelper.h"
#include "OSprite.h"

#include <map>
#include <memory>

OModelFolder::OModelFolder(const char* dir)
    : path(gFH.MakeFullPath((std::string("models/") + dir).c_str())) {
    // Without a sprite description every sprite is a separate picture.
    ini = Glyphs(path);
}

namespace {

// Data files do not change while the game runs: the descriptions read so far, by path.
std::map<std::string, std::unique_ptr<OIniReader>>& GlyphsRead() {
    // A function-local static, so the map is built on first use; each unique_ptr keeps its reader
    // at a fixed address that folders hold as raw pointers.
    static std::map<std::string, std::unique_ptr<OIniReader>> read;
    return read;
}

} // namespace

void OModelFolder::ForgetGlyphs() {
    GlyphsRead().clear();
}

OIniReader* OModelFolder::Glyphs(const std::string& folderPath, KFileNeed need) {
    auto& read = GlyphsRead();
    const std::string file = folderPath + "/_glyphs.ini";
    if (auto known = read.find(file); known != read.end())
        return known->second.get();
    auto reader = std::make_unique<OIniReader>();
    // A failed read is not stored, so the next call for the same folder reads the disk again.
    if (!reader->SetIni(file.c_str(), need))
        return nullptr;
    return read.emplace(file, std::move(reader)).first->second.get();
}

void OModelFolder::KeepGlyphs(const std::string& folderPath, const std::string& text) {
    auto& read = GlyphsRead();
    const std::string file = folderPath + "/_glyphs.ini";
    if (text.empty() || read.contains(file))
        return;
    auto reader = std::make_unique<OIniReader>();
    reader->path = file;
    // Text that setIni refuses is dropped, which leaves Glyphs to read the file itself.
    if (reader->setIni(text.data(), long(text.size())))
        read.emplace(file, std::move(reader));
}

void OModelFolder::CreateSprite(OSprite& sprite, const char* section, const char* ext,
                                KFileNeed need) {
    // Released first so that the Optional case below leaves the sprite empty instead of holding
    // its old picture.
    sprite.Release();
    if (need == KFileNeed::Optional && !OSprite::Exists(Ini(), path.c_str(), section, ext))
        return;
    sprite.Create(Ini(), path.c_str(), section, ext);
}
