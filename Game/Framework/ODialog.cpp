#include "ODialog.h"

#include "OProfile.h"
#include "OWin.h"

#include <iterator>

namespace {

const char* const DIR = "gui/dialog";
const char* const FONT = "Harngton";
const kCol BLACK{0, 0, 0, 1};
constexpr int TEXT_SIZE = 21;
constexpr unsigned TEXT_WIDTH = 300;
constexpr int BUTTON_SIZE = 26;

struct sButtonLayout {
    const char* model; // null: no button
    const char* label; // a text id
    bool placed;       // false: at the model sprite's own place
    float x, y;
};

// The kinds with a layout of their own; any other kind is a single "dialog_basebutton"
// labelled with the kind itself.
struct sKindLayout {
    const char* kind;
    // Answers the first button at once, centres the text on x 208 at textY and shows the
    // portrait above the panel.
    bool atOnce;
    float textY;
    sButtonLayout first, second;
};

const sKindLayout LAYOUTS[] = {
    {"ExitToMainMenu",
     true,
     35,
     {"dialog_basebutton", "Yes", true, 35, 84},
     {"dialog_basebutton", "No", true, 235, 84}},
    {"Exit",
     true,
     40,
     {"dialog_basebutton", "Yes", true, 35, 84},
     {"dialog_basebutton", "No", true, 235, 84}},
    {"Failure", true, 27, {"dialog_basebutton", "Ok", true, 235, 84}, {}},
    {"Pirate",
     false,
     0,
     {"pir_basebutton_pay", "Pay", false, 0, 0},
     {"pir_basebutton_refuse", "Refuse", false, 0, 0}},
    {"Merchant",
     false,
     0,
     {"merch_basebutton_yes", "Yes", false, 0, 0},
     {"merch_basebutton_later", "Later", false, 0, 0}},
};

const sKindLayout* FindLayout(const std::string& kind) {
    for (const sKindLayout& layout : LAYOUTS)
        if (kind == layout.kind)
            return &layout;
    return nullptr;
}

} // namespace

std::string LocalisedOrId(const char* id) {
    const std::string& text = gProfile.Messages[id];
    return text.empty() ? id : text;
}

ODialog::~ODialog() {
    // Another dialog made modal since keeps its restriction.
    if (window && window->ModalGismo == this)
        window->UnsetModalGismo(this);
}

void ODialog::Create(OGismo* parent, sDialogProp props) {
    OGismo::Create(parent);
    fadeInRequest = true;
    if (window)
        window->SetModalGismo(this);
    this->props = std::move(props);
    const sDialogProp& p = this->props;

    panel.Create(this, DIR, p.panel.c_str(), GISMO_ALIGN_LEFT, "png", false);
    const sKindLayout* layout = FindLayout(p.kind);
    answerAtOnce = layout && layout->atOnce;
    if (answerAtOnce)
        text.Create(this, p.text.c_str(), BLACK, FONT, TEXT_SIZE, 208, layout->textY, TEXT_WIDTH,
                    GISMO_ALIGN_CENTER);
    else
        text.Create(this, p.text.c_str(), BLACK, FONT, TEXT_SIZE, p.textX, p.textY, TEXT_WIDTH,
                    GISMO_ALIGN_LEFT);
    if (p.kind == "ExitToMainMenu")
        secondLine.Create(this, LocalisedOrId("msg_goto_mainmenu_mini").c_str(), BLACK, FONT, 15,
                          208, 60, TEXT_WIDTH, GISMO_ALIGN_CENTER);
    portrait.Create(this, DIR, p.portrait.c_str(), GISMO_ALIGN_LEFT, "png", false);
    if (answerAtOnce)
        portrait.SetPosition(312, -148);

    auto createButton = [this](OTrueTypeButton& button, const char* model,
                               const std::string& label) {
        button.Create(this, DIR, model, label.c_str(), FONT, BUTTON_SIZE, nullptr, false,
                      GISMO_ALIGN_LEFT);
    };
    if (!layout) {
        createButton(firstButton, "dialog_basebutton", p.kind);
    } else {
        for (auto [button, place] :
             {std::pair{&firstButton, &layout->first}, std::pair{&secondButton, &layout->second}}) {
            if (!place->model)
                continue;
            createButton(*button, place->model, LocalisedOrId(place->label));
            if (place->placed)
                button->SetPosition(place->x, place->y);
        }
    }
    CutTextAboveButtons();
    SetKeyFocus();
}

void ODialog::CutTextAboveButtons() {
    // The text's area ends at the nearest thing below its top: the second line, or a button.
    auto cutAtNext = [this](OTrueTypeTextBox& box, std::initializer_list<const OGismo*> below) {
        if (box.lines.empty())
            return;
        const float top = box.lines.front()->y;
        float bottom = -1;
        for (const OGismo* g : below)
            if (g && g->parent == this && g->y > top && (bottom < 0 || g->y < bottom))
                bottom = g->y;
        if (bottom >= 0)
            box.CutAt(bottom);
    };
    const OGismo* second = secondLine.lines.empty() ? nullptr : secondLine.lines.front();
    cutAtNext(text, {second, &firstButton, &secondButton});
    cutAtNext(secondLine, {&firstButton, &secondButton});
}

bool ODialog::OnGismoCalling(OGismo* sender, int message, int) {
    if (message == MSG_BUTTON_CLICKED) {
        if (sender == &firstButton && answerAtOnce) {
            // The answer may delete this dialog and its opener: nothing is touched afterwards.
            CallGismo(props.closeMessage, 1);
            return true;
        }
        if (sender != &firstButton && sender != &secondButton)
            return false;
        fadeOutRequest = true;
        resultCode = sender == &firstButton ? 1 : 2;
        return true;
    }
    if (message == MSG_FADE_OUT_DONE) {
        if (resultCode == 1 || resultCode == 2)
            CallGismo(props.closeMessage, resultCode); // may delete this dialog
        return true;
    }
    return false;
}
