#pragma once
// The prototype registry of the fuzz targets that place entities in a kingdom world: each row a
// ".ent" file of "entities/" in the data folder (its name, then its class and the rest of its
// [Base] keys), all listed in "entities/entities.dat", and gEntityProtoRegistry made from them.
// Pictures are decoded headless; the rows name no model folder that exists.

#include "OEntityProtoRegistry.h"
#include "ZADAPictures.h"

#include "FuzzDataFolder.h"

#include <initializer_list>
#include <string>
#include <utility>

inline void fuzzMakeRegistry(const std::string& data,
                             std::initializer_list<std::pair<const char*, const char*>> files) {
    ZADA::setHeadlessGraphics(true);
    std::string list = "[ent]\nNum=" + std::to_string(files.size()) + "\n";
    int n = 0;
    for (const auto& [name, keys] : files) {
        fuzzWriteText(data + "entities/" + name, std::string("[Base]\nClass=") + keys + "\n");
        list += (n < 10 ? "0" : "") + std::to_string(n) + "=entities/" + name + "\n";
        n++;
    }
    fuzzWriteText(data + "entities/entities.dat", list);
    gEntityProtoRegistry = new OEntityProtoRegistry;
}
