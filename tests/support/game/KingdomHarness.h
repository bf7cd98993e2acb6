#pragma once
// A kingdom for one test: game folders in a temporary folder holding the sample data of some
// areas, by default with every sprite on a "NULL" sheet (sprites have their sizes, no picture
// is read, nothing is drawn), the prototype registry read from them, headless pictures, a fake
// clock and no scripted random draws. The profile and the registry are put back afterwards.

#include "GameFolders.h"
#include "KRandom.h"
#include "OEntityProtoRegistry.h"
#include "OProfile.h"
#include "ZADAPictures.h"

#include <string>
#include <vector>

class KingdomHarness {
public:
    explicit KingdomHarness(const std::vector<std::string>& areas = {"entities", "people", "world"},
                            bool nullSheets = true) {
        ZADA::setHeadlessGraphics(true);
        folders.app->setMilliseconds(1000);
        KRandom::script({});
        if (!areas.empty())
            folders.Generate(areas, nullSheets);
        gEntityProtoRegistry = nullptr;
        ReadRegistry();
    }
    ~KingdomHarness() {
        delete gEntityProtoRegistry;
        gEntityProtoRegistry = savedRegistry;
        KRandom::script({});
        gProfile = savedProfile;
        ZADA::setHeadlessGraphics(false);
    }
    KingdomHarness(const KingdomHarness&) = delete;
    KingdomHarness& operator=(const KingdomHarness&) = delete;

    // A new registry from the data folder as it is now (after a test wrote files).
    void ReadRegistry() {
        delete gEntityProtoRegistry;
        gEntityProtoRegistry = new OEntityProtoRegistry;
    }
    // Lists the ".ent" files (paths below the data folder) in "entities/entities.dat" and
    // reads the registry again.
    void ListPrototypes(const std::vector<std::string>& files) {
        std::string list = "[ent]\nNum=" + std::to_string(files.size()) + "\n";
        for (size_t i = 0; i < files.size(); i++)
            list += (i < 10 ? "0" : "") + std::to_string(i) + "=" + files[i] + "\n";
        folders.WriteData("entities/entities.dat", list);
        ReadRegistry();
    }

    OProfile savedProfile = gProfile;
    OEntityProtoRegistry* savedRegistry = gEntityProtoRegistry;
    ScopedGameFolders folders;
};
