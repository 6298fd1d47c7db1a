// The formatters of anchors, sliding, quick find and picture format on
// objects of a layout store, and the sub-object and state translation.
#include "layoutmode/PropAnchorFormatter.h"
#include "layoutmode/PropFieldFormatter.h"
#include "layoutmode/PropGraphicFormatter.h"
#include "layoutmode/PropQuickFindFormatter.h"
#include "layoutmode/PropSlidingFormatter.h"
#include "layoutmode/PropTypes.h"
#include "layoutmode/TSelectionAttrs.h"

#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using LO = Vireo::LayoutObject;

class PropFormatterTest : public ::testing::Test {
protected:
    void SetUp() override { PropFormatter::ResetAllFormatters(); }
    LO::Key Add(uint8_t kind, LO::Key container = LO::kNoObjectKey)
    {
        LO::Key key = 0;
        EXPECT_FALSE(m_store.AddObject(LO::Create(kind), container, &key));
        return key;
    }
    LO& Object(LO::Key key) { return *m_store.GetObject(key); }
    static std::unique_ptr<PropBool> Switch(PropBase::Key key, bool on)
    {
        auto prop = std::make_unique<PropBool>(key, nullptr);
        prop->SetValueBool(on);
        return prop;
    }

    Vireo::LayoutObjectStore m_store;
};

TEST_F(PropFormatterTest, AnAnchorOnATabPanelReachesTheControlAndEveryPanelOncePerPass)
{
    const LO::Key control = Add(LO::kTabControl);
    const LO::Key first = Add(LO::kTabPanel, control), second = Add(LO::kTabPanel, control);
    const auto right = Switch(PropBase::kAnchorRight, true);
    const PropAnchorFormatter& anchors = PropAnchorFormatter::GetFormatter();
    ASSERT_TRUE(anchors.ApplyFormat(*right, &Object(first), nullptr));
    for (LO::Key key : { control, first, second })
        EXPECT_TRUE(Object(key).HasFlag(LO::kAnchorRight)) << key;

    // Cleared by hand: a second panel in the same pass changes nothing more.
    Object(second).SetFlags(0);
    EXPECT_TRUE(anchors.ApplyFormat(*right, &Object(second), nullptr));
    EXPECT_FALSE(Object(second).HasFlag(LO::kAnchorRight));
    PropFormatter::ResetAllFormatters();
    EXPECT_TRUE(anchors.ApplyFormat(*right, &Object(second), nullptr));
    EXPECT_TRUE(Object(second).HasFlag(LO::kAnchorRight)) << "a new pass formats again";

    const auto notAnchor = Switch(PropBase::kSlideUp, true);
    EXPECT_FALSE(anchors.ApplyFormat(*notAnchor, &Object(Add(LO::kRectangle)), nullptr)) << "another key";
    EXPECT_FALSE(anchors.ApplyFormat(*right, nullptr, nullptr));
}

TEST_F(PropFormatterTest, LockedObjectsAndSegmentsAreRefusedBySlidingAndAnchors)
{
    const LO::Key bar = Add(LO::kSegmentedBar);
    const LO::Key segment = Add(LO::kButton, bar);
    const LO::Key locked = Add(LO::kRectangle);
    Object(locked).SetFlags(LO::kLocked);
    const auto top = Switch(PropBase::kAnchorTop, true);
    const auto slide = Switch(PropBase::kSlideUp, true);
    for (LO::Key key : { segment, locked }) {
        EXPECT_FALSE(PropAnchorFormatter::GetFormatter().ApplyFormat(*top, &Object(key), nullptr)) << key;
        EXPECT_FALSE(PropSlidingFormatter::GetFormatter().ApplyFormat(*slide, &Object(key), nullptr)) << key;
        EXPECT_FALSE(Object(key).HasFlag(LO::kAnchorTop | LO::kSlideUp)) << key;
    }
}

TEST_F(PropFormatterTest, SlidingSetsItsBitsAndAPanelStandsForItsControl)
{
    const struct {
        PropBase::Key key;
        bool value;
        uint32_t start, expected;
    } cases[] = {
        { PropBase::kSlideLeft, true, 0, LO::kSlideLeft },
        { PropBase::kSlideUp, false, LO::kSlideUp | LO::kSlideLeft, LO::kSlideLeft },
        { PropBase::kSlideUpCheckAllAbove, true, LO::kSlideUpDirectlyAbove, 0 },
        { PropBase::kSlideUpCheckAllAbove, false, 0, LO::kSlideUpDirectlyAbove },
        { PropBase::kSlideShrinkEnclosing, true, 0, LO::kSlideShrinkEnclosing },
        { PropBase::kNonPrinting, true, 0, LO::kHiddenWhenPrinting },
    };
    for (const auto& c : cases) {
        const LO::Key key = Add(LO::kRectangle);
        Object(key).SetFlags(c.start);
        EXPECT_TRUE(PropSlidingFormatter::GetFormatter().ApplyFormat(*Switch(c.key, c.value), &Object(key), nullptr));
        EXPECT_EQ(Object(key).GetFlags(), c.expected) << c.key << " " << c.value;
    }

    const LO::Key control = Add(LO::kSlideControl);
    const LO::Key panel = Add(LO::kSlidePanel, control);
    const PropSlidingFormatter& sliding = PropSlidingFormatter::GetFormatter();
    EXPECT_TRUE(sliding.ApplyFormat(*Switch(PropBase::kSlideLeft, true), &Object(panel), nullptr));
    EXPECT_TRUE(Object(control).HasFlag(LO::kSlideLeft));
    EXPECT_FALSE(Object(panel).HasFlag(LO::kSlideLeft));
    EXPECT_EQ(sliding.GetFormattedObjects().count(&Object(control)), 1u);
}

TEST_F(PropFormatterTest, QuickFindIsAFieldFlagAndAsksForANewLayoutView)
{
    const LO::Key field = Add(LO::kField), text = Add(LO::kText);
    const PropQuickFindFormatter& quick = PropQuickFindFormatter::GetFormatter();
    EXPECT_TRUE(quick.ApplyFormat(*Switch(PropBase::kFieldQuickFind, false), &Object(field), nullptr));
    auto& f = static_cast<Vireo::FieldLayoutObject&>(Object(field));
    EXPECT_TRUE(f.GetFieldFlags() & Vireo::FieldLayoutObject::kNoQuickFind);
    EXPECT_TRUE(quick.ApplyFormat(*Switch(PropBase::kFieldQuickFind, true), &Object(field), nullptr));
    EXPECT_FALSE(f.GetFieldFlags() & Vireo::FieldLayoutObject::kNoQuickFind);
    quick.ClearNeedsLayoutViewUpdate();
    EXPECT_TRUE(quick.ApplyFormat(*Switch(PropBase::kFieldQuickFind, true), &Object(text), nullptr))
        << "an object without the flag is taken as done";
    EXPECT_TRUE(quick.GetNeedsLayoutViewUpdate());
}

TEST_F(PropFormatterTest, PictureFormatWordsTakeTheirBitsAndBooleansClearThem)
{
    const struct {
        PropBase::Key key;
        int type; // 1 Boolean, 6 unsigned 16-bit
        uint16_t value, start, expected;
    } cases[] = {
        { PropBase::kGraphicSizing, 6, 2, 0x0001, 0x0002 },
        { PropBase::kGraphicHorizAlignment, 6, 0x0008, 0x0020, 0x0008 },
        { PropBase::kGraphicVertAlignment, 6, 0x0080, 0x0011, 0x0081 },
        { PropBase::kGraphicProportional, 1, 1, 0x0000, 0x0004 },
        { PropBase::kGraphicProportional, 1, 0, 0x0044, 0x0040 },
        { PropBase::kGraphicUseWebViewer, 1, 0, 0x0FFF, 0x0EFF },
        { PropBase::kGraphicPreservePDFTransparency, 1, 1, 0x0800, 0x0C00 },
    };
    const PropGraphicFormatter& graphic = PropGraphicFormatter::GetFormatter();
    for (const auto& c : cases) {
        uint16_t word = c.start;
        if (c.type == 1) {
            EXPECT_TRUE(graphic.ApplyPictFormat(*Switch(c.key, c.value != 0), word));
        } else {
            PropUShort prop(c.key, nullptr);
            prop.SetValueUShort(c.value);
            EXPECT_TRUE(graphic.ApplyPictFormat(prop, word));
        }
        EXPECT_EQ(word, c.expected) << c.key << " " << c.value;
    }
    uint16_t word = 0x1234;
    EXPECT_FALSE(graphic.ApplyPictFormat(*Switch(PropBase::kAnchorTop, true), word));
    EXPECT_EQ(word, 0x1234);

    TSelectionAttrs attrs;
    EXPECT_TRUE(graphic.ApplyFormat(*Switch(PropBase::kGraphicAutoPlayVideoAudio, true), attrs, nullptr));
    EXPECT_EQ(attrs.GetPictFormat(), 0x0200);
}

TEST_F(PropFormatterTest, FieldSwitchesReachTheFieldsFlags)
{
    const LO::Key key = Add(LO::kField);
    auto& field = static_cast<Vireo::FieldLayoutObject&>(Object(key));
    const PropFieldFormatter& fields = PropFieldFormatter::GetFormatter();
    EXPECT_TRUE(fields.ApplyFormat(*Switch(PropBase::kFieldBrowseModeEntry, false), &field, nullptr));
    EXPECT_TRUE(field.GetFieldFlags() & Vireo::FieldLayoutObject::kNoEntryInBrowse);
    EXPECT_TRUE(fields.ApplyFormat(*Switch(PropBase::kFieldAutoComplete, true), &field, nullptr));
    EXPECT_TRUE(field.GetFieldFlags() & Vireo::FieldLayoutObject::kAutoComplete);
    EXPECT_FALSE(fields.ApplyFormat(*Switch(PropBase::kFieldAutoComplete, true), &Object(Add(LO::kText)), nullptr))
        << "not a field";
}

TEST(TranslateComponentAndStateTest, TheInspectorsChoiceNamesAComponentAndAState)
{
    using S = Vireo::TNStyle;
    const struct {
        int32_t subObject, state;
        S::Component component;
        S::State expected;
    } cases[] = {
        { 14, 32, S::kPortalRowAlternate, S::kNormal },
        { 14, 2, S::kPortalRow, S::kHover },
        { 14, 64, S::kActivePortalRow, S::kNormal },
        { 14, 8, S::kSelf, S::kNormal },
        { 40, 256, S::kSelf, S::kNormal },
        { 5, 256, S::kSelf, S::kPlaceholder },
        { 3, 64, S::kSelf, S::kChecked },
        { 3, 2, S::kSelf, S::kNormal },
        { 20, 8, S::kDot, S::kFocus },
        { 17, 4, S::kContents, S::kNormal },
        { 39, 2, S::kButtonBarDividers, S::kNormal },
        { 37, 64, S::kIcon, S::kChecked },
        { 36, 256, S::kIcon, S::kNormal },
    };
    for (const auto& c : cases) {
        S::Component component = S::kText;
        S::State state = S::kDisabled;
        PropFormatter::TranslateComponentAndState(c.subObject, c.state, component, state);
        EXPECT_EQ(component, c.component) << c.subObject << "/" << c.state;
        EXPECT_EQ(state, c.expected) << c.subObject << "/" << c.state;
    }
}

}
