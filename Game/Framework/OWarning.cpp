/*
 * Builds the warning from a panel picture and a wrapped text box as children, then trims the text
 * to the panel's bottom. Update re-hides it on each frame while the screen saver runs.
 */
#include "OWarning.h"

#include "ODialog.h"
#include "OProfile.h"

void OWarning::Create(OGismo* parent, const char* key) {
    OGismo::Create(parent);
    fadeInRequest = true;
    // A null key is treated as empty.
    const std::string shown = LocalisedOrId(key ? key : "");
    panel.Create(this, "gui/dialog", "warning_basepanel", GISMO_ALIGN_LEFT, "png", false);
    text.Create(this, shown.c_str(), kCol{0, 0, 0, 1}, "Harngton", 21, 208, 38, 320,
                GISMO_ALIGN_CENTER);
    // The text stays on the panel.
    text.CutAt(panel.y + float(panel.height));
}

bool OWarning::Update() {
    SetVisible(!gProfile.ScreenSaverActive);
    return OGismo::Update();
}
