/*
 * Tests how OProfile::LoadOneMessageFile fills the Messages map from an XML file, and which
 * documents OXmlDocument::Load accepts. Small helpers build a Messages root with one element per
 * locale, and each of those holds Text entries with id and loc attributes. TempDir writes each
 * text to disk, and the test loads that path. The cases cover which locale element is read, how
 * repeated loads and repeated ids combine, which files add nothing, how failures are logged, and
 * how texts are narrowed to one byte per character.
 */
#include "OProfile.h"

#include "LogCapture.h"
#include "OXmlDocument.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The id and loc values go in without escaping, so callers pass plain text or entity references
// that are meant to reach the parser.
std::string Entry(const std::string& id, const std::string& loc) {
    return "<Text id=\"" + id + "\" loc=\"" + loc + "\"/>";
}

std::string Locale(const std::string& name, const std::string& entries) {
    return "<" + name + ">" + entries + "</" + name + ">";
}

std::string Messages(const std::string& locales) {
    return kHeader + std::string("<Messages>") + locales + "</Messages>\n";
}

} // namespace

// A default OProfile reads US_ENGLISH. Only the first element named after Locale counts, so the
// second GERMAN element adds nothing, and a locale with no element leaves the map empty.
TEST(OProfileMessages, ThePresentLocaleIsLoaded) {
    TempDir dir;
    std::string path =
        dir.write("messages.xml",
                  Messages(Locale("US_ENGLISH", Entry("Play", "Play")) +
                           Locale("GERMAN", Entry("Play", "Spielen") + Entry("Exit", "Ende")) +
                           Locale("GERMAN", Entry("Play", "second element ignored"))));
    OProfile english;
    english.LoadOneMessageFile(path.c_str());
    EXPECT_EQ(english.Messages, (std::map<std::string, std::string>{{"Play", "Play"}}));

    OProfile german;
    german.Locale = "GERMAN";
    german.LoadOneMessageFile(path.c_str());
    EXPECT_EQ(german.Messages,
              (std::map<std::string, std::string>{{"Exit", "Ende"}, {"Play", "Spielen"}}));

    OProfile french;
    french.Locale = "FRENCH";
    french.LoadOneMessageFile(path.c_str());
    EXPECT_TRUE(french.Messages.empty());
    // std::map::operator[] inserts an empty string for a missing key, so after this lookup
    // Messages holds one entry even though nothing was loaded.
    EXPECT_EQ(french.Messages["Play"], "");
    EXPECT_EQ(french.Messages.count("Play"), 1u) << "a lookup leaves an empty entry";
}

TEST(OProfileMessages, AMissionFileOverridesGlobalTextsAndLaterEntriesWin) {
    TempDir dir;
    std::string global =
        dir.write("missions/messages_global.xml",
                  Messages(Locale("US_ENGLISH", Entry("Hello", "Hello") + Entry("Bye", "Bye") +
                                                    Entry("Bye", "Goodbye"))));
    std::string mission = dir.write("missions/03/messages_03.xml",
                                    Messages(Locale("US_ENGLISH", Entry("Hello", "Ahoy"))));
    OProfile p;
    // Loading never clears Messages, so the mission file overwrites the global Hello, and in the
    // global file the second Bye entry replaces the first.
    p.LoadOneMessageFile(global.c_str());
    p.LoadOneMessageFile(mission.c_str());
    EXPECT_EQ(p.Messages["Hello"], "Ahoy");
    EXPECT_EQ(p.Messages["Bye"], "Goodbye");

    // Back in the menu only the global file is loaded again.
    p.Messages.clear();
    p.LoadOneMessageFile(global.c_str());
    EXPECT_EQ(p.Messages["Hello"], "Hello");
}

// Every case must leave Messages empty, even when a locale entry parsed before the damage, so
// nothing is added unless the whole file reads. The root must be the first element and be named
// Messages; a comment before it is skipped, but an Other element is not.
TEST(OProfileMessages, FilesThatAddNothing) {
    TempDir dir;
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"wrong root",
         kHeader + std::string("<Texts>") + Locale("US_ENGLISH", Entry("a", "b")) + "</Texts>"},
        {"root after a comment is still the first element",
         kHeader + std::string("<!-- c --><Other/><Messages>") +
             Locale("US_ENGLISH", Entry("a", "b")) + "</Messages>"},
        {"not XML", "Play=Play\n"},
        {"unclosed locale", kHeader + std::string("<Messages><US_ENGLISH>") + Entry("a", "b")},
        {"mismatched end tag", kHeader + std::string("<Messages><US_ENGLISH>") + Entry("a", "b") +
                                   "</GERMAN></Messages>"},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        OProfile p;
        p.LoadOneMessageFile(dir.write("m.xml", c.text).c_str());
        EXPECT_TRUE(p.Messages.empty()) << c.what;
    }
    OProfile p;
    // A path that does not exist and a null path are both tolerated and add nothing.
    p.LoadOneMessageFile(dir.file("missing.xml").c_str());
    p.LoadOneMessageFile(nullptr);
    EXPECT_TRUE(p.Messages.empty());
}

// Each pass builds a new OProfile, yet each path must appear in exactly one log line, so the
// record of reported files outlives a single profile.
TEST(OProfileMessages, AMissingOrDamagedFileIsLoggedOnce) {
    TempDir dir;
    LogCapture log;
    const std::string missing = dir.file("missing.xml");
    const std::string damaged = dir.write("damaged.xml", kHeader + std::string("<Messages><US"));
    for (int i = 0; i < 2; i++) {
        OProfile p;
        p.LoadOneMessageFile(missing.c_str());
        p.LoadOneMessageFile(damaged.c_str());
    }
    EXPECT_EQ(log.messagesWith(missing),
              std::vector<std::string>{"File \"" + missing + "\": missing"});
    EXPECT_EQ(log.messagesWith(damaged),
              std::vector<std::string>{"File \"" + damaged +
                                       "\": damaged: no XML document the game can read"});
}

// Comments and loose text before the first entry do not stop reading. A Text element without id or
// loc is skipped, and the entries after it still load.
TEST(OProfileMessages, EntriesAfterALeadingCommentOrTextLoadAndIncompleteOnesAreSkipped) {
    TempDir dir;
    std::string path = dir.write(
        "m.xml", Messages(Locale("US_ENGLISH", "\n  <!-- menu -->\n  some text " + Entry("a", "A") +
                                                   "<Text id=\"noloc\"/>" +
                                                   "<Text loc=\"no id\"/>" + Entry("b", "B"))));
    OProfile p;
    p.LoadOneMessageFile(path.c_str());
    EXPECT_EQ(p.Messages, (std::map<std::string, std::string>{{"a", "A"}, {"b", "B"}}));
}

// Stored texts hold one byte per character. A UTF-8 character that fits in one byte becomes that
// byte, a larger one becomes a question mark, and numeric character references follow the same
// rule. A file with no declaration, or one that starts with a byte-order mark, is read as UTF-8.
// ISO-8859-1 text and UTF-8 that is not well-formed keep their bytes.
TEST(OProfileMessages, TextsBecomeOneBytePerCharacter) {
    TempDir dir;
    struct Case {
        const char* what;
        std::string file;
        std::string expected;
    } cases[] = {
        {"UTF-8 within Latin-1", Messages(Locale("US_ENGLISH", Entry("t", "Caf\xC3\xA9 \xC3\xBF"))),
         "Caf\xE9 \xFF"},
        {"UTF-8 beyond one byte",
         Messages(Locale("US_ENGLISH", Entry("t", "5 \xE2\x82\xAC \xF0\x9F\x98\x80"))), "5 ? ?"},
        {"entities in UTF-8", Messages(Locale("US_ENGLISH", Entry("t", "&#233;&#x20AC;&amp;&lt;"))),
         "\xE9?&<"},
        {"no declaration reads as UTF-8",
         "<Messages>" + Locale("US_ENGLISH", Entry("t", "\xC3\xA9")) + "</Messages>", "\xE9"},
        {"byte-order mark",
         "\xEF\xBB\xBF<Messages>" + Locale("US_ENGLISH", Entry("t", "\xC3\xA9")) + "</Messages>",
         "\xE9"},
        {"ISO-8859-1 keeps its bytes",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Messages>" +
             Locale("US_ENGLISH", Entry("t", "Caf\xE9 &#233;")) + "</Messages>",
         "Caf\xE9 \xE9"},
        {"UTF-8 that is not well-formed keeps its bytes",
         Messages(Locale("US_ENGLISH", Entry("t", "Caf\xE9"))), "Caf\xE9"},
    };
    for (const Case& c : cases) {
        OProfile p;
        p.LoadOneMessageFile(dir.write("m.xml", c.file).c_str());
        EXPECT_EQ(p.Messages["t"], c.expected) << c.what;
    }
}

// Load returns false for DOCTYPE, for processing instructions other than one leading declaration,
// and for unquoted attributes. It also refuses unterminated comments, an end tag at the top, and
// entity references that run past a tag or a quote. Nesting is accepted up to exactly MAX_DEPTH
// open elements and refused one level deeper.
TEST(OXmlDocument, TheScanRefusesWhatItDoesNotKnowAndDeepNesting) {
    TempDir dir;
    auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; i++)
            s += "<a>";
        for (int i = 0; i < depth; i++)
            s += "</a>";
        return s;
    };
    struct Case {
        const char* what;
        std::string text;
        bool loads;
    } cases[] = {
        {"plain", "<a x='1' y=\"2\"><b/>text &amp; &#65;&#x41;<![CDATA[<a><a>]]><!-- <a> --></a>",
         true},
        {"at the depth limit", nested(OXmlDocument::MAX_DEPTH), true},
        {"one deeper", nested(OXmlDocument::MAX_DEPTH + 1), false},
        {"very deep", nested(100000), false},
        {"unquoted attribute", "<a x=1/>", false},
        {"doctype", "<!DOCTYPE a><a/>", false},
        {"processing instruction", "<a><?php x ?></a>", false},
        {"second declaration", "<?xml version='1.0'?><a><?xml version='1.0'?></a>", false},
        {"entity that would reach past a tag", "<a>&#x</a></a>x1;</a>", false},
        {"entity across a quote", "<a x=\"&#12\" y=\"3;\"/>", false},
        {"unterminated comment", "<a><!-- </a>", false},
        {"end tag at the top", "</a><a/>", false},
        {"malformed declaration", "<?xml version=1.0?><a/>", false},
    };
    for (const Case& c : cases) {
        OXmlDocument doc;
        EXPECT_EQ(doc.Load(dir.write("d.xml", c.text).c_str()), c.loads) << c.what;
    }
}
