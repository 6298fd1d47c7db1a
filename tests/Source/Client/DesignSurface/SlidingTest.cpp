// Shrinking and sliding of printed objects: the text shrink calculator, the
// shrinkage views record, and the slide manager's record and replay.
#include "TempDir.h"

#include "DesignSurface/BrowseFieldLayoutObjectBehavior.h"
#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "DesignSurface/DSDocSlideMgr.h"
#include "DesignSurface/DSTextShrinkCalculator.h"
#include "DesignSurface/FieldTextView.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "Lattice/ViewSystem.h"
#include "Plinth/DSText.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/SlideMgr.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "AdminSession.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A laid-out text of a known size.
class SizedText : public DSText {
public:
    // The sizes are fixed here, so no font or layout run can sway the expected numbers; only the
    // vertical justification may vary, and it defaults to top.
    SizedText(double width, double height, VerticalJustification v = kTop) : m_w(width), m_h(height), m_v(v) {}
    // Both flags are ignored: the calculator gets the same text width whichever way it asks.
    double GetShrinkWidth(bool, bool) override { return m_w; }
    double GetTextHeight() const override { return m_h; }
    VerticalJustification GetVerticalJustification() const override { return m_v; }

private:
    double m_w, m_h;
    VerticalJustification m_v;
};

// Free space is the box less the laid-out text, taken per direction and cut at 0. For "plain", 100
// - 60 leaves 40 across and 50 - 20 leaves 30 down. A text of 160 by 80 would give -60 and -30,
// and both must come out as 0.
TEST(DSTextShrinkCalculator, FreeSpaceFollowsJustificationRotationAndNeverGoesNegative)
{
    using LO = Vireo::LayoutObject;
    struct Case {
        const char* what;
        // In tenths of a degree: 900 is a quarter turn. The text's free length, 100 - 60 = 40,
        // then counts as height, and its free line space, 50 - 20 = 30, as width.
        int16_t rotation;
        // Null leaves the alignment unset, which the calculator must treat as free to give up
        // width.
        const char* align;
        DSText::VerticalJustification vertical;
        double textW, textH;
        double shrinkW, shrinkH;
    };
    // A 100 by 50 box, sliding both ways.
    const Case cases[] = {
        { "plain", 0, nullptr, DSText::kTop, 60, 20, 40, 30 },
        { "centred keeps its width", 0, "center", DSText::kTop, 60, 20, 0, 30 },
        { "not top-aligned keeps its height", 0, nullptr, DSText::kCenter, 60, 20, 40, 0 },
        { "wider than the box", 0, nullptr, DSText::kTop, 160, 80, 0, 0 },
        { "quarter turn exchanges the two", 900, nullptr, DSText::kTop, 60, 20, 30, 40 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto object = LO::Create(LO::kText);
        // The flags are the same in each case, so differences in the result come from rotation,
        // alignment or the text alone.
        object->SetFlags(LO::kSlideLeft | LO::kSlideUp | LO::kAnchorLeft);
        object->SetRotation(c.rotation);
        if (c.align)
            object->GetStyle().local.Set(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kTextAlign,
                std::string(c.align));
        SizedText text(c.textW, c.textH, c.vertical);
        // Gives the text some content, so that it is not taken for an empty one, which is checked
        // separately below.
        text.Set(u"x");
        // The box becomes 100 by 50 only when its edges are widened to whole units: 10.4 to 109.6
        // becomes 10 to 110, and 20.6 to 69.6 becomes 20 to 70. Rounding the sizes alone would
        // give a height of 49 and break the vertical results.
        DSTextShrinkCalculator calc(*object, text, { 10.4, 20.6, 99.2, 49.0 });
        calc.CalcTextShrinkage(true, true);
        EXPECT_EQ(calc.GetHorizontalShrink(), c.shrinkW);
        EXPECT_EQ(calc.GetVerticalShrink(), c.shrinkH);
        // Measuring must leave the object as it was found; the same object is laid out and drawn
        // afterwards with its own rotation and flags.
        EXPECT_EQ(object->GetRotation(), c.rotation);
        EXPECT_EQ(object->GetFlags(), uint32_t(LO::kSlideLeft | LO::kSlideUp | LO::kAnchorLeft));
    }
    // An empty top-aligned text gives up its whole height.
    auto object = LO::Create(LO::kText);
    SizedText empty(0, 0);
    DSTextShrinkCalculator calc(*object, empty, { 0, 0, 100, 50 });
    // Only the vertical direction is asked for, so the horizontal result stays 0 although the text
    // has no width at all.
    calc.CalcTextShrinkage(false, true);
    EXPECT_EQ(calc.GetVerticalShrink(), 50);
    EXPECT_EQ(calc.GetHorizontalShrink(), 0);
}

// Objects of a layout sliding up into what the ones above them give up.
TEST(SlideMgr, ObjectsKeepTheirGapToTheLowestEdgeAboveAndNeverPassOneThatStays)
{
    using LO = Vireo::LayoutObject;
    // Takes left, top, right, bottom, while XRect is filled as top, left, bottom, right; the swap
    // keeps the tables below readable.
    auto R = [](int16_t l, int16_t t, int16_t r, int16_t b) { return Vireo::XRect { t, l, b, r }; };
    struct Obj {
        Vireo::XRect bounds;
        uint32_t flags;
        double freedHeight; // recorded shrinkage; < 0 records nothing
    };
    struct Case {
        const char* what;
        std::vector<Obj> objects;
        std::vector<double> expectedTops;
    };
    const uint32_t up = LO::kSlideUp;
    // Expected tops follow from the gap to the edge above. In the chain, the first bottom rises
    // from 40 to 20, so the second top goes from 50 to 30. The second bottom then lies at 80 - 20
    // - 10 = 50, and the third keeps its gap of 10 at 60. Where two edges count, bottoms of 15 and
    // 35 put the object at 35 + 10 = 45.
    const Case cases[] = {
        { "a chain: each gains what every object above it gave up",
            { { R(10, 10, 110, 40), up, 20 }, { R(10, 50, 110, 80), up, 10 }, { R(10, 90, 110, 100), up, 0 } },
            { 10, 30, 60 } },
        { "an object that stays blocks the one below it, whatever shrinks beside it",
            { { R(10, 10, 60, 40), up, 25 }, { R(70, 10, 110, 40), 0, 0 }, { R(30, 50, 90, 60), up, 0 } },
            { 10, 10, 50 } },
        { "the lower of two shrunk edges above decides",
            { { R(10, 10, 60, 40), up, 25 }, { R(70, 10, 110, 40), up, 5 }, { R(30, 50, 90, 60), up, 0 } },
            { 10, 10, 45 } },
        { "objects not over it do not count",
            { { R(10, 10, 60, 40), up, 25 }, { R(200, 10, 240, 40), 0, 0 }, { R(10, 50, 60, 60), up, 0 } },
            { 10, 10, 25 } },
        { "nothing recorded above: it stays",
            { { R(10, 10, 60, 40), up, -1 }, { R(10, 50, 60, 60), up, 0 } }, { 10, 50 } },
        { "a shrinking object that does not slide up gives no height",
            { { R(10, 10, 60, 40), LO::kSlideLeft, 25 }, { R(10, 50, 60, 60), up, 0 } }, { 10, 50 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vireo::LayoutObjectStore store;
        Vireo::SlideMgr manager;
        std::vector<LO::Key> keys;
        for (const Obj& o : c.objects) {
            auto object = LO::Create(LO::kText);
            object->SetBounds(o.bounds);
            object->SetFlags(o.flags);
            LO::Key key = 0;
            // AddObject reports an error as a true value, so false means the object was stored and
            // its key filled in. The object moves into the store, and later steps reach it through
            // that key.
            ASSERT_FALSE(store.AddObject(std::move(object), LO::kNoObjectKey, &key));
            keys.push_back(key);
            const Vireo::XRect& b = o.bounds;
            // A freed height of 0 is still recorded; only a negative one leaves the manager
            // without any entry for the object.
            if (o.freedHeight >= 0)
                manager.ShrinkUpdate(*store.GetObject(key), 1,
                    { double(b.left), double(b.top), double(b.Width()), double(b.Height()) }, 0, o.freedHeight, false,
                    false);
        }
        // Sliding starts only after each shrinkage of the case is recorded, since an object's
        // place depends on the others. The frames passed in are the original ones, so the manager
        // itself must add up what the objects above have moved.
        for (size_t i = 0; i < keys.size(); ++i) {
            const Vireo::XRect& b = c.objects[i].bounds;
            const Vireo::CoordRect frame { double(b.left), double(b.top), double(b.Width()), double(b.Height()) };
            const Vireo::CoordRect slid = manager.ApplySliding(*store.GetObject(keys[i]), frame, 1);
            EXPECT_EQ(slid.top, c.expectedTops[i]) << "object " << i;
            EXPECT_EQ(slid.left, frame.left);
        }
    }
}

using AdminSession = tn::test::AdminSession;

// Opens a window on a layout from a private copy of the sample file and makes field views for it
// on demand. Tests change flags and repetition counts directly in the layout's object store, which
// each test gets afresh.
class SlidingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The view system is shared by the whole process, so it is reset before and after each
        // test to keep views of one out of the next.
        ViewSystem::Reset();
        auto copy = m_dir / "Praxis.tnp12";
        // Work goes on in a copy, so that neither opening the file nor changing its layout touches
        // the sample that other tests read.
        std::filesystem::copy_file(TN_PRIMARY_FILE, copy);
        ASSERT_FALSE(m_session.OpenFileUser(m_file, { copy }));
        m_fu = dynamic_cast<Vireo::TNFileUser*>(m_file.get());
        auto layout = m_fu->GetLayoutCatalog().FindLayoutByName(u"Patient Form");
        // The window pointer is filled in by the session, and the fixture does not delete it.
        ASSERT_FALSE(m_session.OpenWindow(*m_fu, layout->GetKey(), nullptr, nullptr, 0, &m_window));
        m_manager = std::make_unique<NovaLayoutObjectRenderProxyManager>(*m_window, "printing");
    }
    // Takes things down in reverse order of dependence: the views refer to the manager and the
    // window, the manager to the window, and the window to the file. Closing the file first would
    // leave the others with dangling references.
    void TearDown() override
    {
        for (auto& v : m_views)
            v->Uninstall();
        m_views.clear();
        m_manager.reset();
        ViewSystem::Reset();
        // The file is null when SetUp stopped at its first assertion, as TearDown runs even then.
        if (m_file)
            m_session.CloseFileUser(m_file);
    }
    Vireo::LayoutObjectStore& Store() const { return m_window->GetLayout()->GetObjectStore(); }
    // Makes a new view at each call, also for a key and repetition asked for before. The reference
    // stays valid until TearDown because m_views holds a count on the view; growth of the vector
    // moves only the pointers.
    FieldTextView& View(uint32_t key, int16_t repetition = 1)
    {
        auto view = Vireo::MakeRefCounted<FieldTextView>();
        view->Init(std::make_shared<BrowseFieldLayoutObjectBehavior>(*view, *m_window, *Store().GetObject(key), repetition, false),
            nullptr, *m_manager);
        m_views.push_back(view);
        return *view;
    }

    // Declared first and so destroyed last: the directory must outlast the session that has a file
    // open in it.
    tn::test::TempDir m_dir;
    AdminSession m_session;
    Vireo::DBFileUserPtr m_file;
    Vireo::TNFileUser* m_fu = nullptr;
    Vireo::TNWindowModel* m_window = nullptr;
    std::unique_ptr<NovaLayoutObjectRenderProxyManager> m_manager;
    std::vector<Vireo::RefCountedObjPtr<FieldTextView>> m_views;
};

TEST_F(SlidingTest, CommonShrinkageIsZeroUnlessASlidingObjectIsNotAskedFor)
{
    using LO = Vireo::LayoutObject;
    struct Case {
        uint32_t flags;
        bool flag;
        bool records;
    };
    // Of the four combinations, only a sliding object passed with false leaves no entry. An object
    // without slide flags gets its zero entry either way.
    const Case cases[] = { { 0, false, true }, { 0, true, true }, { LO::kSlideUp, false, false },
        { LO::kSlideLeft, true, true } };
    for (const Case& c : cases) {
        // A new manager for each case, or an entry left by an earlier one would hide that nothing
        // was recorded.
        DSDocSlideMgr manager(nullptr, nullptr);
        Store().SetFlags(4, c.flags);
        View(4).RememberShrinkageCommon(manager, c.flag);
        const auto* item = manager.GetLayoutObjShrinkItem(4, 1);
        EXPECT_EQ(item != nullptr, c.records) << c.flags << " " << c.flag;
        if (item) {
            EXPECT_EQ(item->horizontal, 0);
            EXPECT_EQ(item->vertical, 0);
        }
    }
}

// One manager measures and records through the controller; a second, sharing nothing but that
// controller, must reach the same positions from the records alone.
TEST_F(SlidingTest, RecordedShrinkageReplaysToTheSameSlides)
{
    using LO = Vireo::LayoutObject;
    DSDocPreviewControllerBase controller(*m_window, 1);
    // Field 6 (first name) lies below field 4 (last name) and slides up.
    Store().SetFlags(4, LO::kSlideUp);
    Store().SetFlags(6, LO::kSlideUp | LO::kSlideShrinkEnclosing);
    DSDocSlideMgr arranging(nullptr, &controller);
    // The page and part have to be set before anything is remembered, as the records are filed
    // under them and read back below with the same pair, 1 and 0.
    arranging.SetCurrentPagePart(1, 0);
    View(4).RememberFieldShrinkage(arranging, 1, 0, 12, false);
    View(6).RememberFieldShrinkage(arranging, 1, 0, 0, false);
    const Vireo::XRect& b = Store().GetObject(6)->GetBounds();
    // The part ends 40 below field 6. When that field rises by 12, the end of the part can follow
    // by the same 12.
    arranging.CalcSlideDeltas(b.bottom + 40, false);
    EXPECT_EQ(arranging.GetNextSequence(), 3u);
    const Vireo::CoordRect frame { double(b.left), double(b.top), double(b.Width()), double(b.Height()) };
    const Vireo::CoordRect slid = arranging.ApplySliding(*Store().GetObject(6), frame, 1);
    EXPECT_EQ(slid.top, frame.top - 12);
    EXPECT_EQ(arranging.GetSlideDelta(), 12) << "the part follows the lowest object up";

    DSDocSlideMgr printing(nullptr, &controller);
    printing.SetCurrentPagePart(1, 0);
    // CalcSlideDeltas is not called on this manager, so the part's delta of 12 can only come from
    // the replay.
    ASSERT_TRUE(printing.ShrinkUpdateFromCachedInfo(Store(), nullptr));
    EXPECT_EQ(printing.ApplySliding(*Store().GetObject(6), frame, 1).top, slid.top);
    EXPECT_EQ(printing.GetSlideDelta(), 12);
    // Replaying records nothing more; a part without records is measured again.
    EXPECT_EQ(controller.ReadShrinkRecords(1, 0).size(), 3u);
    // Nothing was recorded for part 1, and false tells the caller that it has to measure.
    printing.SetCurrentPagePart(1, 1);
    EXPECT_FALSE(printing.ShrinkUpdateFromCachedInfo(Store(), nullptr));
}

// Printed repetitions that slide join without double borders: each after
// the first drops its leading edge; one shrunk to nothing is hidden.
TEST_F(SlidingTest, SlidRepetitionsDropTheEdgeTheyShareAndVanishWhenEmpty)
{
    using LO = Vireo::LayoutObject;
    struct Case {
        int16_t repetitions;
        uint32_t flags;
        int edge;
    };
    // Edges are numbered clockwise from the top, so the opposite of top is 2 and of left is 1.
    constexpr int kTop = 0, kLeft = 3;
    const Case cases[] = { { 3, LO::kSlideUp, kTop }, { -3, LO::kSlideLeft, kLeft } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repetitions);
        auto& field = static_cast<Vireo::FieldLayoutObject&>(*Store().GetObject(4));
        field.SetRepetitionCount(c.repetitions);
        Store().SetFlags(4, c.flags);
        DSDocSlideMgr manager(nullptr, nullptr);
        std::vector<FieldTextView*> views;
        for (int16_t r = 1; r <= 3; ++r) {
            views.push_back(&View(4, r));
            views.back()->InstallComponentViews();
            // A shrinkage of 0 is enough: repetitions that slide are joined even when none of them
            // has given up any space.
            views.back()->RememberFieldShrinkage(manager, r, 0, 0, false);
        }
        for (size_t i = 0; i < views.size(); ++i) {
            views[i]->ApplyFieldSliding(manager);
            ASSERT_NE(views[i]->GetSelfComponent(), nullptr);
            EXPECT_EQ(views[i]->GetSelfComponent()->IsBorderSuppressed(c.edge), i > 0) << "repetition " << i + 1;
            // The edge opposite the shared one stays, or the joint would lose both of its lines.
            EXPECT_FALSE(views[i]->GetSelfComponent()->IsBorderSuppressed(c.edge == kTop ? 2 : 1));
            // Not each field style makes an inner border; where there is one, it must drop the
            // same edge as the outer one.
            if (CSSBlockView* inner = views[i]->GetInnerBorderComponent()) {
                EXPECT_EQ(inner->IsBorderSuppressed(c.edge), i > 0);
            }
            EXPECT_TRUE(views[i]->IsVisible());
        }
        // Half a unit each way is too little to draw, so it counts as empty although it is above
        // 0.
        manager.ApplyRepeatingFieldAdjustments(*views[2], { 0, 0, 0.5, 0.5 });
        EXPECT_FALSE(views[2]->IsVisible()) << "nothing left of it";
    }
    // Repetitions that stay put keep their borders.
    Store().SetFlags(4, 0);
    // The field still has the count of -3 from the last case, which makes left the edge that would
    // be shared if it slid.
    DSDocSlideMgr manager(nullptr, nullptr);
    FieldTextView& second = View(4, 2);
    second.InstallComponentViews();
    View(4, 1).RememberFieldShrinkage(manager, 1, 0, 0, false);
    second.RememberFieldShrinkage(manager, 2, 0, 0, false);
    second.ApplyFieldSliding(manager);
    EXPECT_FALSE(second.GetSelfComponent()->IsBorderSuppressed(kLeft));
}

}
