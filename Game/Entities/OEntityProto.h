#pragma once
// A prototype made from one ".ent" file: it reads the file's keys, owns the pictures and
// particle effects shared by every entity made from it and makes those entities. The registry
// (OEntityProtoRegistry) makes and owns all prototypes.

#include <string>

class OEntity;
class OIniReader;

class OEntityProto {
public:
    // name: the ".ent" file's name without its folder, such as "house.ent".
    explicit OEntityProto(const std::string& name) : name(name) {}
    OEntityProto(const OEntityProto&) = delete;
    OEntityProto& operator=(const OEntityProto&) = delete;
    // Each class releases what LoadData loaded.
    virtual ~OEntityProto() = default;

    // A new entity of the class, constructed but not yet created.
    virtual OEntity* CreateInstance() = 0;
    // Reads the class's keys from the open ".ent" file; loads no pictures.
    virtual void Init(OIniReader* ini) = 0;
    // Loads the pictures and particle prototypes and sets loaded.
    virtual void LoadData() = 0;
    // Releases what LoadData loaded and clears loaded.
    virtual void UnLoadData() {}
    // Whether the loading screen loads the prototype before the main menu; such a prototype
    // also stays loaded across missions.
    virtual bool ShouldLoadBeforeMainMenu() { return true; }
    // The full path of the model folder whose "_glyphs.ini" describes the prototype's
    // pictures; empty when it has none. The loading screen reads the pictures named there
    // ahead of LoadData.
    virtual std::string PictureFolder() const { return {}; }
    // Loaded by the loading screen, its pictures make their textures only when first drawn
    // (ODataHandler::TexturesOnDemand), and are read ahead without textures made of them.
    virtual bool TexturesOnDemand() const { return false; }

    std::string name; // compared without regard to letter case
    bool loaded = false;
};
