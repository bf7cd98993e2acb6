// Message delivery and the rules that let handlers delete gismos. Run under AddressSanitizer:
// a read of a freed gismo fails the test there.

#include "OGismo.h"

#include "GismoHarness.h"

#include <gtest/gtest.h>

#include <memory>

using Log = std::vector<std::string>;

namespace {

// Root window > A > B > C, each owned by the test so that handlers can delete them.
struct Chain {
    ScopedMainWindow w;
    Log log;
    std::unique_ptr<OProbeGismo> a = std::make_unique<OProbeGismo>("A", &log);
    std::unique_ptr<OProbeGismo> b = std::make_unique<OProbeGismo>("B", &log);
    std::unique_ptr<OProbeGismo> c = std::make_unique<OProbeGismo>("C", &log);
    Chain() {
        a->Create(&w.win);
        b->Create(a.get());
        c->Create(b.get());
        log.clear();
    }
};

} // namespace

TEST(OGismoMessage, BubblesFromTheSenderUntilAHandlerReturnsTrue) {
    Chain t;
    t.b->onMessage = [](OGismo*, int message, int) { return message == MSG_BUTTON_CLICKED; };

    t.c->CallGismo(MSG_BUTTON_CLICKED, 7);
    EXPECT_EQ(t.log, (Log{"C msg 29 7", "B msg 29 7"}));
    EXPECT_EQ(t.b->lastSender, t.c.get());

    // Unhandled: every gismo on the path sees it, then it is dropped.
    t.log.clear();
    t.c->CallGismo(MSG_QUIT, 0);
    EXPECT_EQ(t.log, (Log{"C msg 7 0", "B msg 7 0", "A msg 7 0"}));
    EXPECT_EQ(t.a->lastSender, t.c.get());
}

TEST(OGismoMessage, AHandlerMayDeleteTheSender) {
    Chain t;
    t.b->onMessage = [&t](OGismo* sender, int, int) {
        EXPECT_EQ(sender, t.c.get());
        t.c.reset();
        return true;
    };
    t.c->CallGismo(MSG_DIALOG_CLOSED, 1);
    EXPECT_EQ(t.c, nullptr);
    EXPECT_EQ(t.b->firstChild, nullptr);
    EXPECT_EQ(t.log, (Log{"C msg 84 1", "B msg 84 1"}));
}

TEST(OGismoMessage, AHandlerMayDeleteItsOwnGismoAndItsAncestors) {
    Chain t;
    // The sender's own handler deletes it.
    t.c->onMessage = [&t](OGismo*, int, int) {
        t.c.reset();
        return true;
    };
    t.c->CallGismo(MSG_SPLASH_NEXT, 0);
    EXPECT_EQ(t.c, nullptr);

    // A handler up the path deletes its own gismo and the sender's whole branch.
    auto leaf = std::make_unique<OProbeGismo>("L", &t.log);
    leaf->Create(t.b.get());
    t.b->onMessage = [&t, &leaf](OGismo*, int, int) {
        leaf.reset();
        t.b.reset();
        return true;
    };
    t.log.clear();
    leaf->CallGismo(MSG_EXIT_FARM, 0);
    EXPECT_EQ(t.b, nullptr);
    EXPECT_EQ(t.a->firstChild, nullptr);
    EXPECT_EQ(t.log, (Log{"L msg 17 0", "B msg 17 0"}));
}

TEST(OGismoMessage, AFadeOutDoneHandlerMayDeleteTheFadedGismo) {
    Chain t;
    auto newer = std::make_unique<OProbeGismo>("N", &t.log);
    newer->Create(t.b.get()); // B's children: C (oldest), N
    t.c->fadeOutDone = true;
    t.b->onMessage = [&t](OGismo* sender, int message, int) {
        if (message != MSG_FADE_OUT_DONE || sender != t.c.get())
            return false;
        t.c.reset();
        return true;
    };
    EXPECT_TRUE(t.w->PostUpdate());
    EXPECT_EQ(t.c, nullptr);
    EXPECT_EQ(t.log, (Log{"A post", "B post", "C post", "C msg 91 0", "B msg 91 0"}));

    // The next step walks the remaining child normally.
    t.log.clear();
    t.w->PostUpdate();
    EXPECT_EQ(t.log, (Log{"A post", "B post", "N post"}));
}

namespace {

// Sends a message from its Update whose handler deletes it, then stops its parent's walk.
class OSelfEnding : public OProbeGismo {
public:
    using OProbeGismo::OProbeGismo;
    bool Update() override {
        OGismo::Update();
        CallGismo(MSG_CUTSCENE_ENDED, 0);
        return false;
    }
};

} // namespace

TEST(OGismoMessage, AnUpdateThatEndsInItsOwnDeletionStopsTheWalk) {
    ScopedMainWindow w;
    Log log;
    OProbeGismo view("V", &log), later("Later", &log);
    view.Create(&w.win);
    auto cutscene = std::make_unique<OSelfEnding>("Cut", &log);
    cutscene->Create(&view);
    later.Create(&view);
    view.onMessage = [&cutscene](OGismo*, int message, int) {
        if (message != MSG_CUTSCENE_ENDED)
            return false;
        cutscene.reset();
        return true;
    };
    log.clear();
    EXPECT_TRUE(w->Update());
    EXPECT_EQ(cutscene, nullptr);
    EXPECT_EQ(log, (Log{"V render", "Cut render", "Cut msg 90 0", "V msg 90 0"}));
}
