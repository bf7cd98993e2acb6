#pragma once
// The living scene behind the main menu: the scenery of one of the two menu missions, 98 or
// 99, chosen at random, and two men and two women pacing across it (JOB_MENU). The menu host
// ticks it and draws its scenery before its own widgets (Render) and its people after them
// (Render2). No block maps, resources or texts are loaded and nothing is written.

#include "OWorld.h"

class OMenuWorld : public OWorld {
public:
    // The world's size, the scenery of mission 98 or 99 and the four walkers.
    void Create(unsigned int width, unsigned int height) override;
    // The picture folders of the scenery of both menu missions, from registry.
    static std::vector<std::string> PictureFolders(const OEntityProtoRegistry& registry);
    // The scenery, in slot order; buildings and foreground objects are never drawn.
    void Render() override;
    // The people by ascending y.
    virtual void Render2();
};
