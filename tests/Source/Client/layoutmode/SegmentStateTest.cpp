// The segments of the patient form's button bar as layout mode shows them
// while the inspector edits a state of theirs.
#include "LayoutModeFixture.h"

#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"

#include "DesignSurface/LayoutObjectView.h"

#include <vector>

namespace {

using LO = Vireo::LayoutObject;
using S = Vireo::TNStyle;

constexpr LO::Key kBar = 27, kList = 28, kNewAppointment = 29;
constexpr int32_t kCheckedBits = 64, kInactiveBits = 128;

class SegmentStateTest : public tn::test::LayoutModeTest {
protected:
    void SetUp() override
    {
        tn::test::LayoutModeTest::SetUp();
        ASSERT_FALSE(m_w->OpenLayout(true));
        m_w->UpdateWindow();
    }
    Prop& Get(PropBase::Key key) { return *m_w->GetSelectionPropMgr().GetPropGroup().GetProp(key); }
    // Chooses the entry of the state list with these bits, as the user does.
    void ChooseState(int32_t bits)
    {
        const auto& states = Get(PropBase::kStateStrings).GetValueUnistringKeyVector();
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].first == bits)
                Get(PropBase::kObjectStateType).SetValueInt(int32_t(i));
        ASSERT_TRUE(m_w->GetSelectionPropMgr().IsStateSelected(bits));
        m_w->UpdateWindow();
    }
};

// A selected segment shows checked exactly while the checked state is
// chosen; a segment that is not selected keeps its own look.
TEST_F(SegmentStateTest, ASelectedSegmentShowsCheckedWhileTheCheckedStateIsChosen)
{
    Select({ kBar });
    Select({ kBar, kNewAppointment });
    ASSERT_TRUE(m_w->GetSelectionPropMgr().IsSubObjectSelected(40));
    const struct {
        int32_t bits;
        S::State selected;
    } cases[] = { { kCheckedBits, S::kChecked }, { kInactiveBits, S::kNormal }, { kCheckedBits, S::kChecked } };
    uint32_t drawn[2] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        ChooseState(c.bits);
        EXPECT_EQ(ViewOf(kNewAppointment)->GetState(), c.selected);
        EXPECT_EQ(ViewOf(kList)->GetState(), S::kNormal);
        LayoutObjectView& view = *ViewOf(kNewAppointment);
        const Vireo::CoordRect b = view.GetBounds();
        drawn[c.selected == S::kChecked] = PixelOfView(view, { b.left + 4, b.top + 4 });
    }
    EXPECT_NE(drawn[0], drawn[1]) << "the checked look is drawn";
    // Deselected, it shows as it is again.
    Select({ kBar });
    EXPECT_EQ(ViewOf(kNewAppointment)->GetState(), S::kNormal);
}

}
