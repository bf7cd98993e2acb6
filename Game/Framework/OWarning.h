#pragma once
// The small panel that shows one localised hint over the game view until the script removes
// it. It takes no answer, sends nothing, and hides itself while the screen saver runs. Its
// owner places it at (190, 68) with size 416 x 125 and deletes it.

#include "OGismo.h"
#include "OPicture.h"
#include "OTrueTypeTextBox.h"

class OWarning : public OGismo {
public:
    OWarning() = default;
    ~OWarning() override = default;

    // Fades in with the text of the key, or the key itself when it has no text.
    virtual void Create(OGismo* parent, const char* key);
    using OGismo::Create;
    // The children draw.
    void Render() override {}
    // Visible exactly while the screen saver is not running.
    bool Update() override;

    OPicture panel;
    OTrueTypeTextBox text;
};
