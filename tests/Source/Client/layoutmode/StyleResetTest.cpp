// Reverting local styles and applying the default style in layout mode:
// which objects lose their own values and their named style, a button
// bar's segments included, each as one undo step.
#include "LayoutModeFixture.h"

#include "layoutmode/LayoutCommands.h"


#include <memory>
#include <string>

namespace {

using tn::test::kFirstName;
using tn::test::kLastName;
using LO = Vireo::LayoutObject;
using S = Vireo::TNStyle;

constexpr uint32_t kRevertLocalStyles = 51409, kDefaultStyle = 51420;

class StyleResetTest : public tn::test::LayoutModeTest {
protected:
    // Each of the five objects gets a named style and a local value, so a reset has both to remove
    // and an object that is left alone has both to keep.
    void SetUp() override
    {
        tn::test::LayoutModeTest::SetUp();
        ASSERT_FALSE(m_w->OpenLayout(true));
        AddButtonBar(m_bar, m_segments);
        for (LO::Key key : { kLastName, kFirstName, m_bar, m_segments[0], m_segments[1] }) {
            Object(key).GetStyle().styleName = "Named";
            Object(key).GetStyle().local.Set(S::kSelf, S::kNormal, S::kTextAlign, std::string("center"));
        }
        // The styles were written into the objects directly and not by a command, so the view is
        // marked and brought up to date here, before the first command runs.
        m_w->MarkLayoutViewForRebuild();
        m_w->UpdateWindow();
    }
    bool HasLocal(LO::Key key) { return !Object(key).GetStyle().local.IsEmpty(); }
    bool HasName(LO::Key key) { return !Object(key).GetStyle().styleName.empty(); }

    LO::Key m_bar = LO::kNoObjectKey;
    LO::Key m_segments[2] = {};
};

TEST_F(StyleResetTest, ResetsReachTheSelectionAndTheSegmentsOfItsBars)
{
    struct Case {
        const char* what;
        uint32_t id;
        std::vector<int> selected; // 0 lastName, 1 firstName, 2 bar, 3 and 4 the segments
        std::vector<int> reset;
        bool names;                // the named style goes too
    };
    const Case cases[] = {
        { "revert a field", kRevertLocalStyles, { 0 }, { 0 }, false },
        { "revert a bar reverts its segments", kRevertLocalStyles, { 2 }, { 2, 3, 4 }, false },
        { "revert a segment alone", kRevertLocalStyles, { 3 }, { 3 }, false },
        { "default for a field", kDefaultStyle, { 0 }, { 0 }, true },
        { "default for a segment reaches its whole bar", kDefaultStyle, { 3 }, { 2, 3, 4 }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LO::Key keys[] = { kLastName, kFirstName, m_bar, m_segments[0], m_segments[1] };
        std::vector<LO::Key> selected;
        for (int i : c.selected)
            selected.push_back(keys[i]);
        Select(selected);
        ASSERT_TRUE(Enabled(c.id));
        // The first function makes the edit and the second checks its result. The Undo afterwards
        // gives the styles back: the second case expects lastName to have the local value that the
        // first case removed.
        OneUndoStep([&] { LAY_HandleCommand(*m_w, c.id); }, [&] {
            for (int i = 0; i < 5; ++i) {
                const bool reset = std::find(c.reset.begin(), c.reset.end(), i) != c.reset.end();
                EXPECT_EQ(HasLocal(keys[i]), !reset) << i;
                // Reverting keeps the name, the default style drops it. With segment 3 selected,
                // reverting clears the local value of 3 alone, while the default style clears
                // value and name of 2, 3 and 4.
                EXPECT_EQ(HasName(keys[i]), !(reset && c.names)) << i;
            }
        });
        m_w->GetCommandManager().Undo();
    }

    // Nothing of their own left: both commands are disabled.
    Select({ kLastName });
    // The default style takes the local value and the name together, so afterwards neither command
    // has anything to remove from lastName.
    LAY_HandleCommand(*m_w, kDefaultStyle);
    EXPECT_FALSE(Enabled(kRevertLocalStyles));
    EXPECT_FALSE(Enabled(kDefaultStyle));
}

}
