#pragma once
// The full-window overlay in which the player picks the next building. It offers one button for
// each kind of building the mission script has enabled and that has not been started yet;
// hovering shows the building's picture with its price in wood, stone and gold (red where the
// stock falls short); a click that can be paid (KingdomOrders::IsAffordable) orders the
// building, which the kingdom view places and pays; one that cannot plays the locked sound and
// leaves the menu open. Build-here particles (group 6, drawn only here) show
// where the palace and the special buildings will stand. The offer is fixed at creation.
//
// The menu reports in pairs, from itself: MSG_BUILD_MENU_CLOSED, then the entry's build message
// or, for the exit button, MSG_BUILD_MENU_EXIT. The view deletes the menu on the second message;
// but a script callback raised on the first may already delete it (a construction ordered from
// the script). The menu then touches nothing of itself: the build message goes out from the view
// the menu stood under, so the player's paid order still arrives, and MSG_BUILD_MENU_EXIT, which
// only asks for the deletion, is dropped.

#include "OBuildMenuButton.h"
#include "OButton.h"
#include "OGismo.h"
#include "OPicture.h"
#include "OProfile.h"
#include "OTrueTypeTextGismo.h"

#include <memory>
#include <string>

// The entries of the menu, in the order of their buttons in OBuildMenu::buttons.
enum eBuildEntry : int {
    BUILD_ENTRY_HOUSE01 = 0,
    BUILD_ENTRY_HOUSE02,
    BUILD_ENTRY_HOUSE03,
    BUILD_ENTRY_HOUSE04,
    BUILD_ENTRY_FARM01,
    BUILD_ENTRY_FARM02,
    BUILD_ENTRY_FARM03,
    BUILD_ENTRY_FARM04,
    BUILD_ENTRY_SAWMILL,
    BUILD_ENTRY_WINDMILL,
    BUILD_ENTRY_WATERMILL,
    BUILD_ENTRY_TAVERN,
    BUILD_ENTRY_GOLDMINE,
    BUILD_ENTRY_STONEMINE,
    BUILD_ENTRY_PALACE,
    BUILD_ENTRY_SPECIAL,
    BUILD_ENTRY_SPECIAL_ELEVATION, // the special building in its other look
    BUILD_ENTRY_WORTEX,
    BUILD_ENTRY_COUNT,
};

class OBuildMenu : public OGismo {
public:
    static constexpr float HOVER_PICTURE_SHIFT = 23; // right of the hover sprite's position
    static constexpr float WOOD_LABEL_X = 49;        // the labels' centres from that position
    static constexpr float STONE_LABEL_X = 93;
    static constexpr float GOLD_LABEL_X = 137;

    OBuildMenu();
    // Deletes the hover picture and labels, kills the build-here particles and restores the
    // normal cursor.
    ~OBuildMenu() override;

    // Build-menu cursor, a fade-in, the exit button, the offered entries with their build-here
    // particles, and the key focus.
    void Create(OGismo* parent) override;
    // Follows the hovered entry.
    void Render() override;
    // The build-here particles, then the hover picture and labels of a newly hovered entry.
    void Render2() override;
    // The entries' and the exit button's clicks.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;

    // Whether the profile's flags offer the entry.
    static bool IsOffered(eBuildEntry entry);

    OButton exitButton;
    OBuildMenuButton buttons[BUILD_ENTRY_COUNT]; // created only when offered
    std::string pendingHoverPicture;             // still to be shown; empty when none
    sBuildCost hoverCost;                        // the hovered entry's price
    std::unique_ptr<OPicture> hoverPicture;
    std::unique_ptr<OTrueTypeTextGismo> stoneLabel;
    std::unique_ptr<OTrueTypeTextGismo> woodLabel;
    std::unique_ptr<OTrueTypeTextGismo> goldLabel;
    OBuildMenuButton* hoveredButton = nullptr; // whose picture is shown
    int palaceProto = -1;                      // particle prototypes
    int specialProto = -1;
    int buildHereParticles[BUILD_ENTRY_COUNT]; // running particle per entry; -1 none

private:
    // The entry of a sender; -1 when it is none of the build buttons.
    int EntryOf(const OGismo* sender) const;
    // Sends MSG_BUILD_MENU_CLOSED and then message, as the menu's last acts; a paid order still
    // goes out, from the view, when the first send deleted the menu.
    void Report(int message, bool paidOrder);
    void ClearHover();
    void ShowHover();
    std::unique_ptr<OTrueTypeTextGismo> Label(int cost, int stock, float x, float y);

    bool* deletedFlag = nullptr; // set by the destructor while a report is under way
};
