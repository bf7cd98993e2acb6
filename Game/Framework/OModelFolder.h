#pragma once
// A model folder "models/<dir>" of the data folder with its sprite description "_glyphs.ini",
// from which buttons and pictures make their sprites.

#include "KResource.h"
#include "OIniReader.h"

#include <string>

class OSprite;

class OModelFolder {
public:
    explicit OModelFolder(const char* dir);

    // The folder's "_glyphs.ini", or null when it cannot be read: every sprite is then a
    // separate picture in the folder.
    OIniReader* Ini() { return ini; }
    // The sprite of a section, or of the picture "<section>.<ext>" in the folder, in place of
    // what the sprite held. An Optional sprite that does not exist is left empty unreported.
    void CreateSprite(OSprite& sprite, const char* section, const char* ext,
                      KFileNeed need = KFileNeed::Required);

    std::string path; // full path of the folder

    // The "_glyphs.ini" of the model folder at folderPath (a full path), read once for the run
    // and shared by every sprite, button, picture and prototype made from the folder; null when
    // it cannot be read (asked of the disk again next time, and logged as need says).
    static OIniReader* Glyphs(const std::string& folderPath, KFileNeed need = KFileNeed::Optional);
    // Keeps the text of the "_glyphs.ini" of the folder at folderPath, read whole elsewhere
    // (the loading screen reads them ahead), as Glyphs would keep the file: Glyphs then finds it
    // without reading the disk. Nothing when one is kept already, or for an empty text (which
    // Glyphs refuses, with its log line, when it reads the file itself).
    static void KeepGlyphs(const std::string& folderPath, const std::string& text);
    // Forgets every description read so far, for tools and tests that rewrite them; no folder or
    // sprite made from one may be in use.
    static void ForgetGlyphs();

private:
    OIniReader* ini = nullptr; // shared, from Glyphs
};
