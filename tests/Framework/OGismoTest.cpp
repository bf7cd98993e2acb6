/*
 * Tests the gismo tree under a scoped main window, using probe gismos that append lines such as "A
 * render", "P post" or "F msg 91 0" to a shared log. Create links each gismo in front of its
 * parent's children, and destruction unlinks it again. Update renders each gismo and walks its
 * children oldest first, and PostUpdate carries a finished fade-out's message up the parents. The
 * tests also cover placement by alignment, mouse hit boxes and the key-focus chain with its
 * remembered previous focus. Each test checks either the log or the link and state fields
 * directly.
 */
#include "OGismo.h"

#include "GismoHarness.h"

#include <gtest/gtest.h>

#include <memory>

using Log = std::vector<std::string>;

namespace {

// A linear search that is true when any entry of the log equals the line exactly.
bool Has(const Log& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

} // namespace

TEST(OGismoTree, ConstructedUnattachedAndCreateAttachesAsNewestChild) {
    ScopedMainWindow w;
    Log log;
    OProbeGismo a("A", &log), b("B", &log);
    EXPECT_FALSE(a.visible);
    EXPECT_EQ(a.align, 10);
    EXPECT_EQ(a.alpha, 1.0f);
    EXPECT_EQ(a.fadeStep, 0.1f);
    EXPECT_TRUE(a.mouseEnabled);
    EXPECT_EQ(a.window, nullptr);

    // Create fills the gismo to the parent's 800 x 600 size and makes it visible. The second call
    // then puts B in front of A.
    a.Create(&w.win);
    b.Create(&w.win);
    EXPECT_TRUE(a.visible);
    EXPECT_EQ(a.window, &w.win);
    EXPECT_EQ(a.width, 800);
    EXPECT_EQ(a.height, 600);
    // The newest child is firstChild and the oldest is lastChild; nextSibling points from newer to
    // older.
    EXPECT_EQ(w->firstChild, &b);
    EXPECT_EQ(w->lastChild, &a);
    EXPECT_EQ(b.nextSibling, &a);
    EXPECT_EQ(a.prevSibling, &b);
    EXPECT_EQ(a.parent, &w.win);
}

TEST(OGismoTree, RemovingFirstMiddleAndLastKeepsTheListLinked) {
    ScopedMainWindow w;
    Log log;
    auto a = std::make_unique<OProbeGismo>("A", &log);
    auto b = std::make_unique<OProbeGismo>("B", &log);
    auto c = std::make_unique<OProbeGismo>("C", &log);
    auto d = std::make_unique<OProbeGismo>("D", &log);
    for (OProbeGismo* g : {a.get(), b.get(), c.get(), d.get()})
        g->Create(&w.win); // newest first: D C B A

    // Each reset runs a destructor, which must relink both neighbours and the parent's first and
    // last pointers.
    b.reset(); // middle
    EXPECT_EQ(c->nextSibling, a.get());
    EXPECT_EQ(a->prevSibling, c.get());
    d.reset(); // newest
    EXPECT_EQ(w->firstChild, c.get());
    EXPECT_EQ(c->prevSibling, nullptr);
    a.reset(); // oldest
    EXPECT_EQ(w->lastChild, c.get());
    EXPECT_EQ(c->nextSibling, nullptr);
    c.reset();
    EXPECT_EQ(w->firstChild, nullptr);
    EXPECT_EQ(w->lastChild, nullptr);
}

TEST(OGismoTree, DeletingAGismoLeavesItsRemainingChildrenWithoutAParent) {
    ScopedMainWindow w;
    Log log;
    auto parent = std::make_unique<OProbeGismo>("P", &log);
    OProbeGismo child("C", &log), other("O", &log);
    parent->Create(&w.win);
    child.Create(parent.get());
    other.Create(parent.get());
    // The children outlive their parent here, so the destructor must clear their parent and
    // sibling links rather than leave them pointing at freed memory.
    parent.reset();
    EXPECT_EQ(child.parent, nullptr);
    EXPECT_EQ(child.prevSibling, nullptr);
    EXPECT_EQ(other.nextSibling, nullptr);
    float x, y;
    child.GetRenderPosition(x, y); // walks no freed parent
    // With no parent the message has nowhere to bubble; this call only has to return.
    other.CallGismo(MSG_BUTTON_CLICKED, 0);
}

TEST(OGismoTree, RenderPositionSumsTheAncestors) {
    ScopedMainWindow w;
    Log log;
    OProbeGismo a("A", &log), b("B", &log);
    a.At(&w.win, 100, 50, 200, 200);
    b.At(&a, 10.5f, 20, 20, 20);
    float x, y;
    // The own offset is added to each ancestor's offset: x is 10.5 + 100 = 110.5 and y is 20 + 50
    // = 70.
    b.GetRenderPosition(x, y);
    EXPECT_FLOAT_EQ(x, 110.5f);
    EXPECT_FLOAT_EQ(y, 70);
}

TEST(OGismoUpdate, ChildrenUpdateOldestFirstAndTheWalkStopsAtTheFirstFalse) {
    ScopedMainWindow w;
    Log log;
    OProbeGismo p("P", &log), a("A", &log), b("B", &log), c("C", &log);
    p.Create(&w.win);
    a.Create(&p);
    b.Create(&p);
    c.Create(&p);
    log.clear();
    // P renders itself first, then A, B and C in creation order.
    EXPECT_TRUE(p.Update());
    EXPECT_EQ(log, (Log{"P render", "A render", "B render", "C render"}));

    // The child walk ends at B's false, so C is skipped, yet P's own Update still returns true.
    b.updateResult = false;
    log.clear();
    EXPECT_TRUE(p.Update());
    EXPECT_EQ(log, (Log{"P render", "A render", "B render"}));
}

TEST(OGismoUpdate, AnInvisibleParentSkipsItsVisibleChildren) {
    ScopedMainWindow w;
    Log log;
    OProbeGismo p("P", &log), a("A", &log);
    p.Create(&w.win);
    a.Create(&p);
    // An invisible gismo neither renders nor post-updates its children, and a pending fade request
    // stays pending.
    p.SetVisible(false);
    p.fadeInRequest = true;
    log.clear();
    EXPECT_TRUE(p.Update());
    EXPECT_TRUE(p.PostUpdate());
    EXPECT_EQ(log, Log{"P post"}); // the probe's own line; nothing below it
    EXPECT_TRUE(p.fadeInRequest);  // no fade either
}

TEST(OGismoFade, FadeOutTakesTenStepsAndReportsFirstToTheFadedGismo) {
    ScopedMainWindow w;
    Log log;
    OProbeGismo p("P", &log), older("Old", &log), f("F", &log), newer("New", &log),
        grandchild("G", &log);
    p.Create(&w.win);
    older.Create(&p);
    f.Create(&p);
    newer.Create(&p);
    grandchild.Create(&f);
    OProbeGismo fChild("FC", &log);
    fChild.Create(&grandchild);

    // With fadeStep 0.1, alpha falls from 1.0 to 0 over ten Updates. Each step copies the alpha to
    // F's direct children only.
    f.fadeOutRequest = true;
    float previous = 1.0f;
    for (int step = 1; step <= 10; step++) {
        log.clear();
        p.Update();
        EXPECT_LT(f.alpha, previous) << step;
        previous = f.alpha;
        EXPECT_EQ(grandchild.alpha, f.alpha) << "direct children follow";
        EXPECT_EQ(fChild.alpha, 1.0f) << "grandchildren do not";
        log.clear();
        p.PostUpdate();
        if (step < 10) {
            EXPECT_FALSE(Has(log, "F msg 91 0")) << step;
            EXPECT_TRUE(Has(log, "New post")) << step;
        }
    }
    EXPECT_EQ(f.alpha, 0.0f);
    EXPECT_EQ(f.fadeState, 0);
    // Step 10: the faded gismo sees the message first, then its parents; the newer sibling
    // gets no PostUpdate in that step, the faded gismo's children neither.
    EXPECT_EQ(log, (Log{"P post", "Old post", "F post", "F msg 91 0", "P msg 91 0"}));
    // The report bubbled from F to P, and P records F as its sender.
    EXPECT_EQ(p.lastSender, &f);
    // Reporting clears fadeOutDone, so message 91 goes out only once.
    EXPECT_FALSE(f.fadeOutDone);

    log.clear();
    p.PostUpdate();
    EXPECT_FALSE(Has(log, "F msg 91 0")) << "reported once";
    EXPECT_TRUE(Has(log, "New post"));
}

TEST(OGismoFade, FadeInStartsAtZeroAndEndsAtOneAfterTenSteps) {
    ScopedMainWindow w;
    Log log;
    OProbeGismo f("F", &log), child("C", &log);
    f.Create(&w.win);
    child.Create(&f);
    f.fadeInRequest = true;
    // The fade-in first sets alpha to 0, and the same Update adds the first step, giving 0.1.
    // fadeState 1 means a fade-in is running.
    f.Update();
    EXPECT_FLOAT_EQ(f.alpha, 0.1f);
    EXPECT_EQ(f.fadeState, 1);
    for (int step = 2; step <= 9; step++)
        f.Update();
    EXPECT_EQ(f.fadeState, 1);
    f.Update();
    EXPECT_EQ(f.alpha, 1.0f);
    EXPECT_EQ(child.alpha, 1.0f);
    // The tenth step clamps alpha at 1.0, copies it to the child and ends the fade with fadeState
    // 0.
    EXPECT_EQ(f.fadeState, 0);
    EXPECT_FALSE(f.fadeOutDone);
}

TEST(OGismoFade, FadeOutStartsFromTheCurrentAlphaAndOverridesAFadeIn) {
    ScopedMainWindow w;
    Log log;
    OProbeGismo f("F", &log);
    f.Create(&w.win);
    f.alpha = 0.5f;
    f.fadeOutRequest = true;
    f.Update();
    // The fade-out starts from the current alpha: 0.5 - 0.1 = 0.4. fadeState 2 means a fade-out is
    // running.
    EXPECT_FLOAT_EQ(f.alpha, 0.4f);
    EXPECT_EQ(f.fadeState, 2);

    // Requested together: the fade-in sets alpha 0, the fade-out then takes over at once.
    f.alpha = 0.5f;
    // Cleared so that the true checked below comes from this Update alone.
    f.fadeOutDone = false;
    f.fadeInRequest = true;
    f.fadeOutRequest = true;
    // The fade-in drops alpha to 0, so the fade-out that follows ends in the same Update.
    f.Update();
    EXPECT_EQ(f.alpha, 0.0f);
    EXPECT_EQ(f.fadeState, 0);
    EXPECT_TRUE(f.fadeOutDone);
}

TEST(OGismoPlacement, AlignmentIsAppliedOnceAtPlacement) {
    ScopedMainWindow w;
    Log log;
    struct Case {
        int align;
        float x;
    } cases[] = {{0, 150}, {4, 99}, {10, 200}, {3, 200}};
    for (const Case& c : cases) {
        OProbeGismo g("G", &log);
        g.Create(&w.win);
        g.SetAlign(c.align);
        g.SetPosition(200, 30, 101, 40);
        EXPECT_EQ(g.x, c.x) << c.align;
        EXPECT_EQ(g.y, 30);
        EXPECT_EQ(g.width, 101);
        EXPECT_EQ(g.height, 40);
        // The pos2 form places again with the current width 101, giving the same x rather than
        // shifting it a second time.
        g.SetPosition(pos2{200, 31}); // the current width
        EXPECT_EQ(g.x, c.x) << c.align;
        EXPECT_EQ(g.y, 31);
    }
}

TEST(OGismoPlacement, SetSizeKeepsTheAnchor) {
    ScopedMainWindow w;
    Log log;
    struct Case {
        int align;
        float xAfter;
    } cases[] = {{0, 170}, {4, 190}, {10, 150}};
    for (const Case& c : cases) {
        OProbeGismo g("G", &log);
        g.Create(&w.win);
        g.SetAlign(c.align);
        g.SetPosition(c.align == 0 ? 200 : c.align == 4 ? 250 : 150, 10, 100, 20);
        g.SetSize(60, 25);
        EXPECT_EQ(g.x, c.xAfter) << c.align;
        EXPECT_EQ(g.width, 60);
        EXPECT_EQ(g.height, 25);
    }
}

TEST(OGismoPlacement, MouseTargetBoxIsHalfOpen) {
    ScopedMainWindow w;
    Log log;
    OProbeGismo g("G", &log);
    g.At(&w.win, 10, 10, 20, 20);
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {{10, 10, true},  {29, 29, true}, {30, 10, false},
                 {10, 30, false}, {9, 15, false}, {15, 9, false}};
    for (const Case& c : cases)
        EXPECT_EQ(g.IsMouseTarget(c.x, c.y), c.inside) << c.x << "," << c.y;
    // A gismo with the mouse disabled, or an invisible one, is never a target, even inside its
    // box.
    g.mouseEnabled = false;
    EXPECT_FALSE(g.IsMouseTarget(15, 15));
    g.mouseEnabled = true;
    g.SetVisible(false);
    EXPECT_FALSE(g.IsMouseTarget(15, 15));
}

TEST(OGismoKeyFocus, SetKeyFocusBuildsTheChainThroughVisibleAncestors) {
    ScopedMainWindow w;
    Log log;
    OProbeGismo screen("S", &log), widget("W", &log);
    screen.Create(&w.win);
    widget.Create(&screen);
    // Each visible ancestor's keyFocusChild is set to the next gismo down, so GetKeyEventGismo
    // follows the chain to the widget.
    widget.SetKeyFocus();
    EXPECT_EQ(w->keyFocusChild, &screen);
    EXPECT_EQ(screen.keyFocusChild, &widget);
    EXPECT_EQ(w->GetKeyEventGismo(), &widget);

    // Stops below an invisible ancestor; does nothing for an invisible gismo.
    ScopedMainWindow w2;
    OProbeGismo hidden("H", &log), inner("I", &log), unseen("U", &log);
    hidden.Create(&w2.win);
    inner.Create(&hidden);
    unseen.Create(&hidden);
    hidden.SetVisible(false);
    inner.SetKeyFocus();
    // The link is set up to the invisible ancestor, but the walk does not reach the window above
    // it.
    EXPECT_EQ(hidden.keyFocusChild, &inner);
    EXPECT_EQ(w2->keyFocusChild, nullptr);
    unseen.SetVisible(false);
    unseen.SetKeyFocus();
    EXPECT_EQ(hidden.keyFocusChild, &inner);
}

TEST(OGismoKeyFocus, HidingTheFocusedChildGivesTheFocusBack) {
    ScopedMainWindow w;
    Log log;
    OProbeGismo a("A", &log), b("B", &log);
    a.Create(&w.win);
    b.Create(&w.win);
    a.SetKeyFocus();
    b.SetKeyFocus();
    // A gismo taking the focus remembers its parent's previous focus child.
    EXPECT_EQ(b.prevKeyFocus, &a);
    // Hiding the focused child returns the focus to the remembered one, while showing it again
    // does not take the focus back.
    b.SetVisible(false);
    EXPECT_EQ(w->keyFocusChild, &a);
    b.SetVisible(true);
    EXPECT_EQ(w->keyFocusChild, &a) << "showing does not give the focus back";
}

TEST(OGismoKeyFocus, RemovingTheFocusedChildGivesTheFocusBackAndRepairsSiblings) {
    ScopedMainWindow w;
    Log log;
    OProbeGismo a("A", &log);
    auto b = std::make_unique<OProbeGismo>("B", &log);
    auto c = std::make_unique<OProbeGismo>("C", &log);
    a.Create(&w.win);
    b->Create(&w.win);
    c->Create(&w.win);
    a.SetKeyFocus();
    b->SetKeyFocus();
    c->SetKeyFocus();
    EXPECT_EQ(c->prevKeyFocus, b.get());

    b.reset(); // not focused, but C remembered it
    // Deleting B hands B's own memory, A, on to C, so C never points at freed memory.
    EXPECT_EQ(c->prevKeyFocus, &a);
    EXPECT_EQ(w->keyFocusChild, c.get());
    c.reset();
    EXPECT_EQ(w->keyFocusChild, &a);
}

TEST(OGismoKeyFocus, TakingTheFocusAgainForgetsStaleMemories) {
    ScopedMainWindow w;
    Log log;
    OProbeGismo a("A", &log), b("B", &log);
    a.Create(&w.win);
    b.Create(&w.win);
    a.SetKeyFocus();
    b.SetKeyFocus(); // B remembers A
    // When A takes the focus it remembers B, and B's memory of A is cleared, so no two gismos
    // remember each other.
    a.SetKeyFocus(); // A remembers B; B forgets A
    EXPECT_EQ(a.prevKeyFocus, &b);
    EXPECT_EQ(b.prevKeyFocus, nullptr);
    a.SetVisible(false);
    EXPECT_EQ(w->keyFocusChild, &b);
}
