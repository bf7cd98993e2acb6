// Every text of the sample data that a dialog, the warning panel or the options' note shows
// fits its area with the sample fonts: the real dialog is built on headless pictures with the
// generated data, and none of its text is cut at the buttons and no word runs past the wrap
// width. The texts are the game's own notices and questions, and whatever the missions'
// scripts show with _ShowDialog, _ShowMiniGameDialog, _ShowWarning, _CreatePirate and
// _CreateMerchant.

#include "MiniGameInfo.h"
#include "ODialog.h"
#include "OOptionsMenu.h"
#include "OProfile.h"
#include "OWarning.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One text the way a dialog or panel would show it, holding what Check needs to rebuild that
// widget. The warning kind uses only where, kind and text, and ignores panel and position.
struct sShownText {
    std::string where; // for the message: the script or the game's own
    std::string kind;  // the dialog's kind; "warning" for the warning panel
    std::string panel;
    // Where the dialog's text starts. 40,40 is the default, used for plain dialogs; ScriptTexts
    // gives pirates and merchants 60,35 to match their own panels.
    float textX = 40, textY = 40;
    std::string text;
};

// Returns the whole file as one string. A file that cannot be opened yields an empty string, so
// its script adds no texts.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces only the first occurrence, and text without it comes back unchanged. For example,
// replacing "_X_" with "9" in "a _X_ _X_" gives "a 9 _X_".
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

class DialogTextFit : public testing::Test {
protected:
    // Generates the sample data and places the opener probe over an 800 by 600 area of the harness
    // window, so every dialog under it is sized against a real window.
    DialogTextFit() {
        h.folders.Generate({}, true);
        opener.At(&h.win.win, 0, 0, 800, 600);
    }
    // The message table is global profile state, so it is emptied here to keep one test's texts
    // out of the next.
    ~DialogTextFit() override { gProfile.Messages.clear(); }

    // Starts from an empty message table, loads the global messages, then the mission's own file
    // on top of them. An empty path loads only the global ones. Reloading per mission keeps one
    // mission's ids from answering another's lookups.
    void LoadTexts(const std::string& missionFile) {
        gProfile.Messages.clear();
        gProfile.LoadOneMessageFile(h.folders.Data("missions/messages_global.xml").c_str());
        if (!missionFile.empty())
            gProfile.LoadOneMessageFile(missionFile.c_str());
    }

    // Whether the text box shows the whole text: no line cut, none wider than the wrap width.
    static void ExpectWhole(const OTrueTypeTextBox& box, const sShownText& shown) {
        // cutLines counts the lines that did not fit into the box's height.
        EXPECT_EQ(box.cutLines, 0u)
            << shown.where << ": \"" << shown.text << "\" (" << shown.kind
            << ") is taller than its area by " << box.cutLines << " line(s)";
        // Each laid-out line must fit into wrapWidth. A single word longer than that width cannot
        // be wrapped, and it shows up here as an over-wide line.
        for (const OTrueTypeTextGismo* line : box.lines)
            EXPECT_LE(line->width, int(box.wrapWidth))
                << shown.where << ": a word of \"" << shown.text << "\" is wider than "
                << box.wrapWidth << " pixels";
    }

    // Builds the widget the game would show. A warning gets the warning panel at a fixed rectangle
    // and has its one text box checked. Any other kind gets a real dialog built from the kind,
    // panel and text position in shown, and both of the dialog's text boxes are checked.
    void Check(const sShownText& shown) {
        if (shown.kind == "warning") {
            OWarning warning;
            warning.Create(&opener, shown.text.c_str());
            warning.SetPosition(190, 68, 416, 125);
            ExpectWhole(warning.text, shown);
            return;
        }
        sDialogProp props;
        props.name = "Fit";
        props.text = shown.text;
        props.portrait = "Zoverove";
        props.kind = shown.kind;
        props.panel = shown.panel;
        props.textX = shown.textX;
        props.textY = shown.textY;
        ODialog dialog;
        dialog.Create(&opener, props);
        ExpectWhole(dialog.text, shown);
        // The dialog lays its text out over two boxes, and the text must show whole in both.
        ExpectWhole(dialog.secondLine, shown);
    }

    // What one mission's script shows; ids the script computes cannot be checked and fail.
    std::vector<sShownText> ScriptTexts(const std::string& scriptPath) {
        const std::string script = ReadAll(scriptPath);
        const std::string where = std::filesystem::path(scriptPath).filename().string();
        std::vector<sShownText> shown;
        // Matches one call argument: either a double-quoted string, with escaped characters
        // allowed inside, or a run without commas or brackets. Spaces outside the capture are
        // dropped. A call whose argument holds a bracket or a comma outside quotes does not match,
        // so that call adds no text.
        const std::string arg = R"(\s*("(?:[^"\\]|\\.)*"|[^,()]*)\s*)";
        // Strips the quotes from a quoted argument, so "\"msg_a\"" gives msg_a. An unquoted
        // argument, such as a variable or an expression, gives an empty string, which marks it as
        // not literal.
        auto literal = [](const std::string& a) {
            return a.size() >= 2 && a.front() == '"' ? a.substr(1, a.size() - 2) : std::string();
        };
        // Looks up a text id. An id that was not written as a literal records a failure naming the
        // call, and the lookup still runs afterwards.
        auto text = [&](const std::string& id, const std::string& call) {
            if (id.empty())
                ADD_FAILURE() << where << ": " << call
                              << ": the text id is not a literal, so its fit cannot be checked";
            return LocalisedOrId(id.c_str());
        };
        // Both dialog calls take four arguments: the second is the text id and the fourth is the
        // dialog's kind. They share the base panel and the default text position.
        const std::regex dialog("_Show(?:MiniGame)?Dialog\\(" + arg + "," + arg + "," + arg + "," +
                                arg + "\\)");
        for (std::sregex_iterator m(script.begin(), script.end(), dialog), end; m != end; ++m)
            shown.push_back({where, literal((*m)[4]), "dialog_basepanel", 40, 40,
                             text(literal((*m)[2]), (*m)[0])});
        // A warning's single argument is the shown text itself when it is quoted. Otherwise it is
        // reported in the same way as a computed id.
        const std::regex warning("_ShowWarning\\(" + arg + "\\)");
        for (std::sregex_iterator m(script.begin(), script.end(), warning), end; m != end; ++m)
            shown.push_back({where, "warning", "", 0, 0,
                             literal((*m)[1]).empty() ? text("", (*m)[0]) : literal((*m)[1])});
        // For pirate calls, the second of the five arguments is the text id and the fourth is a
        // resource id, whose localised word fills _RESOURCEID_. The amount placeholder gets the
        // four-digit 9999.
        const std::regex pirate("_CreatePirate\\(" + arg + "," + arg + "," + arg + "," + arg + "," +
                                arg + "\\)");
        for (std::sregex_iterator m(script.begin(), script.end(), pirate), end; m != end; ++m) {
            std::string t = text(literal((*m)[2]), (*m)[0]);
            t = Replace(t, "_RESOURCENUM_", "9999");
            t = Replace(t, "_RESOURCEID_", LocalisedOrId(literal((*m)[4]).c_str()));
            shown.push_back({where, "Pirate", "pir_basepanel", 60, 35, t});
        }
        // For merchant calls, the second of the three arguments is the text id.
        const std::regex merchant("_CreateMerchant\\(" + arg + "," + arg + "," + arg + "\\)");
        for (std::sregex_iterator m(script.begin(), script.end(), merchant), end; m != end; ++m)
            shown.push_back(
                {where, "Merchant", "merch_basepanel", 60, 35, text(literal((*m)[2]), (*m)[0])});
        return shown;
    }

    WidgetHarness h;
    std::vector<std::string> calls;
    // The probe that every checked widget is created under; it logs the messages it receives into
    // calls.
    OProbeGismo opener{"opener", &calls};
};

} // namespace

// The texts the game shows by itself are checked as warning-panel dialogs of the kinds Exit,
// ExitToMainMenu and Failure. Each id also serves as the where of its failure message.
TEST_F(DialogTextFit, TheGamesOwnQuestionsAndNoticesShowTheirWholeText) {
    LoadTexts("");
    std::vector<std::pair<std::string, std::string>> texts = {
        {"Exit", "mg_exit"},
        {"ExitToMainMenu", "msg_goto_mainmenu"},
        {"Failure", "mg_tavern_nohungryman"},
        {"Failure", "mg_tavern_nofood"},
        {"Failure", "mg_tavern_noflour"},
        {"Failure", "msg_max_3_orb"},
        {"Failure", "msg_scroll_use01"},
        {"Failure", "msg_scroll_use02"},
        {"Failure", "msg_scroll_use03"},
    };
    // Each mini-game type from 1 to 7 that has a game-over text adds it as a Failure panel.
    for (int type = 1; type <= 7; type++)
        if (MiniGameInfo(type).gameOverText)
            texts.push_back({"Failure", MiniGameInfo(type).gameOverText});
    for (const auto& [kind, id] : texts)
        Check({id, kind, "warning_basepanel", 0, 0, LocalisedOrId(id.c_str())});
    // The scroll's reward, with the largest amount and the longest resource word after it.
    for (const char* id : {"msg_scroll_result01", "msg_scroll_result02", "msg_scroll_result03"})
        for (const char* word : {"Flour", "Gold", "Meal", "Stone", "Wood"})
            Check({id, "Failure", "warning_basepanel", 0, 0,
                   LocalisedOrId(id) + " 300 " + LocalisedOrId(word) + "!"});
}

// Walks the mission folders. A folder named N counts only if it holds script_N.lua, and that
// script's texts are checked with the global messages plus messages_N.xml.
TEST_F(DialogTextFit, EveryMissionsDialogsAndWarningsShowTheirWholeText) {
    int scripts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(h.folders.Data("missions"))) {
        if (!entry.is_directory())
            continue;
        const std::string number = entry.path().filename().string();
        const std::string script = entry.path() / ("script_" + number + ".lua");
        if (!std::filesystem::exists(script))
            continue;
        scripts++;
        LoadTexts(entry.path() / ("messages_" + number + ".xml"));
        for (const sShownText& shown : ScriptTexts(script))
            Check(shown);
    }
    // Keeps a pass from meaning nothing when the sample data holds no scripts.
    EXPECT_GT(scripts, 0) << "no mission script in the sample data";
}

// The options menu lays out its own note, which must fit its box and must not be empty.
TEST_F(DialogTextFit, OptionsNoteShowsWholeAboveDone) {
    LoadTexts("");
    OOptionsMenu menu;
    menu.Create(&opener);
    ExpectWhole(menu.note,
                {"options", "note", "", 0, 0, gProfile.Messages["msg_changes_in_options"]});
    // An empty note would have no lines and so pass ExpectWhole without checking anything.
    EXPECT_FALSE(menu.note.lines.empty());
}
