/*
 * Checks the credits screen in three parts: the static reader that turns one locale's children of
 * a Credits file into title/name pairs, the layout that gives each pair a title line and a name
 * line rising from the bottom, and the cycle that fades lines near the top and restarts the list.
 * The fixture rebuilds the screen under the MenuHost window on each Open and deletes it in its
 * destructor. Entries are flattened into one string, so whole lists compare at once.
 */
#include "OCredits.h"

#include "MenuHost.h"
#include "MenuStyle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace {

class CreditsTest : public testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the screen is deleted while
    // the host and its window still exist.
    ~CreditsTest() override { delete credits; }

    OCredits* Open() {
        // Deleting the previous screen first lets one test open several times; on the first call
        // the pointer is null.
        delete credits;
        credits = new OCredits;
        credits->Create(&m.window);
        return credits;
    }
    // Elements nested depth deep.
    static std::string Nested(int depth) {
        // Nested(3) gives <d><d><d></d></d></d> and Nested(0) an empty string. Appended after two
        // entries, its outermost element counts as one more entry with no attributes.
        std::string deep;
        for (int i = 0; i < depth; i++)
            deep += "<d>";
        for (int i = 0; i < depth; i++)
            deep += "</d>";
        return deep;
    }
    static std::string Entries(const std::vector<OCredits::sCreditData>& entries) {
        std::string all;
        // Each entry becomes [title|name], so [T1|N1][T2|N2] is two entries and an empty string is
        // none; a missing attribute leaves its side empty, as in [|N].
        for (const OCredits::sCreditData& e : entries)
            all += "[" + e.title + "|" + e.name + "]";
        return all;
    }

    MenuHost m{{"mainmenu", "texts", "fonts", "gameview"}};
    OCredits* credits = nullptr;
};

} // namespace

TEST_F(CreditsTest, ReadsTheEntriesOfTheProfilesLocale) {
    const std::string two = "<Entry title=\"T1\" name=\"N1\"/><Entry title=\"T2\" name=\"N2\"/>";
    struct Case {
        const char* name;
        std::string file; // missing when empty
        std::string read;
    } cases[] = {
        {"two entries", "<Credits><US_ENGLISH>" + two + "</US_ENGLISH></Credits>",
         "[T1|N1][T2|N2]"},
        {"declaration and comments outside",
         "<?xml version=\"1.0\"?><!-- c --><Credits><!-- c --><US_ENGLISH>" + two +
             "</US_ENGLISH></Credits>",
         "[T1|N1][T2|N2]"},
        {"any element name, other attributes, children and comments between",
         "<Credits><US_ENGLISH><Line title=\"T1\" name=\"N1\" x=\"1\"><b/>text</Line><!-- c -->"
         "stray<Person name=\"N2\" title=\"T2\"/></US_ENGLISH></Credits>",
         "[T1|N1][T2|N2]"},
        {"missing attributes",
         "<Credits><US_ENGLISH><E name=\"N\"/><E title=\"T\"/><E/>"
         "</US_ENGLISH></Credits>",
         "[|N][T|][|]"},
        {"a leading comment empties the list",
         "<Credits><US_ENGLISH><!-- first -->" + two + "</US_ENGLISH></Credits>", ""},
        {"leading text empties the list",
         "<Credits><US_ENGLISH>hello" + two + "</US_ENGLISH></Credits>", ""},
        {"the first locale element counts",
         "<Credits><US_ENGLISH><E title=\"A\"/></US_ENGLISH><US_ENGLISH>" + two +
             "</US_ENGLISH></Credits>",
         "[A|]"},
        {"another locale only", "<Credits><GERMAN>" + two + "</GERMAN></Credits>", ""},
        {"an empty locale", "<Credits><US_ENGLISH/></Credits>", ""},
        {"wrong root", "<Messages><US_ENGLISH>" + two + "</US_ENGLISH></Messages>", ""},
        {"root in other letters", "<credits><US_ENGLISH>" + two + "</US_ENGLISH></credits>", ""},
        {"not XML", "<Credits><US_ENGLISH>" + two, ""},
        {"nested too deep", "<Credits><US_ENGLISH>" + two + Nested(100) + "</US_ENGLISH></Credits>",
         ""},
        {"nested within the cap",
         "<Credits><US_ENGLISH>" + two + Nested(50) + "</US_ENGLISH></Credits>",
         "[T1|N1][T2|N2][|]"},
        {"missing", "", ""},
        {"UTF-8 beyond one byte",
         "<Credits><US_ENGLISH><E title=\"Caf\xC3\xA9\" name=\"\xE2\x82\xAC\"/>"
         "</US_ENGLISH></Credits>",
         "[Caf\xE9|?]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m.h.folders.Data("missions/credits.xml");
        // The file is removed before each case, so a case with an empty file string finds no file
        // rather than the previous case's.
        std::filesystem::remove(path);
        if (!c.file.empty())
            m.h.folders.WriteData("missions/credits.xml", c.file);
        // The expected results show several rules. Root and locale names must match letter case,
        // and only the first locale element is read. A comment or text before the first entry
        // gives an empty list, while ones between entries are skipped. Depth 100 fails but depth
        // 50 reads. The two-byte sequence comes back as one byte, and the three-byte one as a
        // question mark.
        EXPECT_EQ(Entries(OCredits::ReadCreditsFile(path.c_str(), "US_ENGLISH")), c.read);
    }
}

TEST_F(CreditsTest, TheSampleCreditsMakeTwoLinesPerEntry) {
    OCredits* c = Open();
    // The sample data holds three entries, each laid out as a title followed by its name, so
    // lines[2k] is entry k's title.
    ASSERT_EQ(c->entries.size(), 3u);
    ASSERT_EQ(c->lines.size(), 6u);
    for (size_t k = 0; k < 3; k++) {
        const OTrueTypeTextGismo* title = c->lines[2 * k];
        const OTrueTypeTextGismo* name = c->lines[2 * k + 1];
        EXPECT_EQ(title->GetText(), c->entries[k].title);
        EXPECT_EQ(name->GetText(), c->entries[k].name);
        // Entries are 100 apart: entry 2's title starts at 600 + 200 = 800, and its name sits 30
        // lower at 830.
        EXPECT_EQ(title->y, 600 + 100 * float(k));
        EXPECT_EQ(name->y, 630 + 100 * float(k));
        EXPECT_EQ(title->x + float(title->width / 2), 400);
        EXPECT_EQ(FontSize(title->text), 24);
        EXPECT_EQ(FontSize(name->text), gProfile.MenuButtonFontSize);
        EXPECT_EQ(title->text.colour.b, 0.0f) << "yellow";
        EXPECT_EQ(name->text.colour.b, 1.0f) << "white";
        EXPECT_FALSE(title->mouseEnabled);
        EXPECT_EQ(name->fadeStep, 0.01f);
    }
    EXPECT_EQ(c->footerPicture.x, 117);
    EXPECT_EQ(c->footerPicture.y, 556);
    EXPECT_TRUE(c->footerPicture.sprite.IsValid());
    EXPECT_TRUE(c->exitButton.spriteNormal.IsValid());
    EXPECT_EQ(c->exitButton.particleProto, -1);
    m.h.win.ClickOn(c->exitButton);
    EXPECT_EQ(m.Take(), (Log{"window msg 1 0"}));
}

TEST_F(CreditsTest, OneEntryRisesFadesAndStartsAgain) {
    m.h.folders.WriteData(
        "missions/credits.xml",
        "<Credits><US_ENGLISH><E title=\"T\" name=\"N\"/></US_ENGLISH></Credits>");
    OCredits* c = Open();
    ASSERT_EQ(c->lines.size(), 2u);
    OTrueTypeTextGismo& title = *c->lines[0];
    OTrueTypeTextGismo& name = *c->lines[1];
    // Each step lifts every line by one.
    m.Steps(1);
    EXPECT_EQ(title.y, 599);
    EXPECT_EQ(name.y, 629);
    // The title passes y 360 after 241 steps: it starts to fade on the next.
    m.Steps(240);
    EXPECT_EQ(title.y, 359);
    EXPECT_EQ(title.alpha, 1.0f);
    m.Steps(1);
    EXPECT_LT(title.alpha, 1.0f);
    EXPECT_EQ(name.alpha, 1.0f);
    // The name follows 30 steps later and is gone about 100 steps after that.
    int steps = 0;
    // The name starts fading 30 steps after the title and needs about 100 steps at its 0.01 fade
    // step, so roughly 130 steps pass. The 200 cap ends the loop if the name never fades.
    while (name.alpha > 0 && steps < 200) {
        m.Steps(1);
        steps++;
    }
    EXPECT_GT(steps, 120);
    EXPECT_LT(steps, 140);
    EXPECT_EQ(title.alpha, 0.0f);
    // The step after the last line has faded puts the whole list back at its starting places at
    // full opacity.
    m.Steps(1);
    // Both back at the bottom, whole.
    EXPECT_EQ(title.y, 600);
    EXPECT_EQ(name.y, 630);
    EXPECT_EQ(title.alpha, 1.0f);
    EXPECT_EQ(name.alpha, 1.0f);
    m.Steps(1);
    EXPECT_EQ(title.y, 599);
}

TEST_F(CreditsTest, WithoutEntriesOnlyThePictureAndTheExitStand) {
    m.h.folders.WriteData("missions/credits.xml", "<Credits/>");
    OCredits* c = Open();
    EXPECT_TRUE(c->lines.empty());
    m.Steps(3);
    // With no entries, the exit button ends up first and the footer picture last among the
    // children.
    EXPECT_EQ(c->lastChild, &c->footerPicture);
    EXPECT_EQ(c->firstChild, &c->exitButton);
}
