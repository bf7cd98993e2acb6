#pragma once
// The prototype of a piece of scenery (class "OBackGroundProto"): sky, sea, clouds, the pirate
// and merchant ships and the menu's pictures. Its pictures are loaded when a world first asks
// for it and released when that world ends.
//
// Besides the keys every scenery prototype reads (OSceneryProto.h; "ModelDir" defaults to
// "backgrounds/<Model>", and the scroll speed is half of "ScrollSpeedX" in thousandths, so 2000
// moves one pixel a tick), [Base] holds:
//   MinY, MaxY         the range of heights for placing and for each return (0 and 0: keep)
//   Frequency          lengthens the pause before a background that left on the left returns
//   MouseClickEnabled  read and kept; nothing depends on it
//   SelfFreeze         parks the background frozen after one pass (the ships)
//   Wave               bobs up and down

#include "OSceneryProto.h"

class OBackGroundProto : public OSceneryProto {
public:
    using OSceneryProto::OSceneryProto;

    // A new OBackGround, not yet created.
    OEntity* CreateInstance() override;
    void Init(OIniReader* ini) override;
    // The split pictures, or else the picture (each a "jpg", else a "png") with the flag and
    // propeller frames.
    void LoadData() override;
    void UnLoadData() override;
    bool ShouldLoadBeforeMainMenu() override { return false; }

    // A height for the background whose pivot is at placementY: placementY with MinY and MaxY
    // both 0, MinY + pivot y when they are equal, else a random row from MinY below MaxY.
    float ChooseY(float placementY) const;

    int MinY = 0;
    int MaxY = 0;
    int Frequency = 0;
    bool MouseClickEnabled = false;
    bool SelfFreeze = false;
    bool Wave = false;
};
