// The inspector's key-value model over a window in layout mode: what each
// key path reads, what a write through it stores (and what it refuses),
// how proposed values are checked, and how changes are announced. The
// properties are set up as an analysis pass leaves them (Prop::Read), and
// the selection manager does not apply the edits, so that the group keeps
// what the model stored.
#include "LayoutModeFixture.h"

#include "layoutmode/DocWindowPropMgr.h"
#include "layoutmode/PropGroup.h"
#include "layoutmode/PropTypes.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/TNPropertyModelMac.h"
#include "cocoa/TNFontListBridge.h"
#include "Stratum/DBFontManager.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TextLayoutObject.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSColor.h"
#include "AppKit/NSDictionary.h"
#include "AppKit/NSIndexSet.h"
#include "AppKit/NSKeyValueBinding.h"
#include "AppKit/NSApplicationDelegate.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSValue.h"

#include "TempDir.h"

#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace {

NSRef<NSObject> Num(double v) { return NSNumber::numberWithDouble(v); }
NSRef<NSObject> Str(const char* s) { return NSString::stringWithUTF8String(s); }

// Gives no value for nil, for the multiple-values marker and for texts, so a missing number can
// never pass for 0 in a comparison.
std::optional<double> NumberOf(const NSRef<NSObject>& value)
{
    auto* n = NSDynamicCast<NSNumber>(value.get());
    return n ? std::optional<double>(n->doubleValue()) : std::nullopt;
}

// The placeholder keeps a missing text apart from an empty one, which several tests below expect
// as a real result.
std::string TextOf(const NSRef<NSObject>& value)
{
    auto* s = NSDynamicCast<NSString>(value.get());
    return s ? s->UTF8String() : "<no text>";
}

// Prepares properties with Read(value, applicable, mixed), works on them through the model's key
// paths and then looks at the property itself. P leads to the property, Read and Commit go through
// the model.
class TNPropertyModelMacTest : public tn::test::LayoutModeTest {
protected:
    void SetUp() override
    {
        LayoutModeTest::SetUp();
        m_model = TNPropertyModelMac::initWithDocWindow(m_w);
        // With the selection manager listening, a stored value would go on to the selected objects
        // and could be read back from them. Without it the property holds exactly what the model
        // wrote.
        Group().StopObservingAllChanges(&m_w->GetSelectionPropMgr());
    }
    void TearDown() override
    {
        // The manager is registered again before the window goes down, so the base class finds the
        // connections as it left them. The model is disconnected and released while its window
        // still exists.
        Group().ObserveAllChanges(&m_w->GetSelectionPropMgr());
        m_model->disconnectFromModel();
        m_model = nullptr;
        LayoutModeTest::TearDown();
    }
    PropGroup& Group() { return m_w->GetSelectionPropMgr().GetPropGroup(); }
    Prop& P(PropBase::Key key)
    {
        // The selection's properties are searched first and then the window's own, so a test need
        // not know which group holds a key.
        Prop* prop = m_w->GetSelectionPropMgr().GetPropGroup().GetProp(key);
        if (!prop)
            prop = m_w->GetDocWindowPropMgr().GetPropGroup().GetProp(key);
        EXPECT_NE(prop, nullptr) << key;
        return *prop;
    }
    // A value through the checks and the write, as a bound field stores it.
    bool Commit(NSRef<NSObject> value, const std::string& path)
    {
        // The check receives the reference itself and may replace the value: 500 goes in and 400
        // comes out when that is the maximum. Only the checked value is written. Tests that call
        // setValueForKeyPath directly skip this step on purpose.
        if (!m_model->validateValueForKeyPath(value, path))
            return false;
        return m_model->setValueForKeyPath(value.get(), path);
    }
    NSRef<NSObject> Read(const std::string& path) { return m_model->valueForKeyPath(path); }

    NSRef<TNPropertyModelMac> m_model;
    // Kept in the fixture because one row creates the field in its first function and removes it
    // in its last.
    NSRef<NSTextField> m_editor;
};

TEST_F(TNPropertyModelMacTest, EdgeCasesOfReadingCheckingAndWriting)
{
    NSObject* const marker = NSMultipleValuesMarker();
    // The rows share one model and one window and run in order, so values and limits set by a row
    // are still there for the next. The row that writes value-list key 7, for example, relies on
    // the list that the row before it set up.
    const struct Row {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> act;
        std::function<bool()> holds;
    } rows[] = {
        { "texts of two sizes read the marker, and a number without the mix",
            [&] { P(PropBase::kTextSize).Read(12, true, true); }, [] {},
            [&] { return Read("TextSize.value").get() == marker && NumberOf(Read("TextSize.noMixedValue")) == 12.0; } },
        { "500 becomes the maximum of 400",
            [&] {
                // The limit is applied by the check and not by the write, so the out-of-range
                // number is accepted and only its stored form differs.
                P(PropBase::kTextSize).Read(12, true, false);
                P(PropBase::kTextSize).SetMaxValue(400);
            },
            [&] { EXPECT_TRUE(Commit(Num(500), "TextSize.value")); },
            [&] { return P(PropBase::kTextSize).GetValueShort() == 400; } },
        { "0 is kept", [&] { P(PropBase::kTextSize).Read(12, true, false); },
            [&] { EXPECT_TRUE(Commit(Num(0), "TextSize.value")); },
            [&] { return P(PropBase::kTextSize).GetValueShort() == 0; } },
        { "below the minimum becomes the minimum",
            [&] {
                // With a minimum of 6 the entry -3 is raised to 6. A negative size is corrected
                // here, not refused.
                P(PropBase::kTextSize).Read(12, true, false);
                P(PropBase::kTextSize).SetMinValue(6);
            },
            [&] { EXPECT_TRUE(Commit(Num(-3), "TextSize.value")); },
            [&] { return P(PropBase::kTextSize).GetValueShort() == 6; } },
        { "a line thickness above its maximum is kept",
            [&] {
                // The thickness has a maximum of 10 but 25 is stored. This key is not clamped, in
                // contrast to the corner radius in the next row, where 250 becomes 100.
                P(PropBase::kLineThickness).Read(1, true, false);
                P(PropBase::kLineThickness).SetMaxValue(10);
            },
            [&] { EXPECT_TRUE(Commit(Num(25), "LineThickness.value")); },
            [&] { return P(PropBase::kLineThickness).GetValueDouble() == 25; } },
        { "a corner radius above its maximum is clamped", [&] { P(PropBase::kLineCornerRadius).Read(1, true, false); },
            [&] { EXPECT_TRUE(Commit(Num(250), "LineCornerRadius.value")); },
            [&] { return P(PropBase::kLineCornerRadius).GetValueShort() == 100; } },
        { "clearing a mixed size changes nothing", [&] { P(PropBase::kTextSize).Read(12, true, true); },
            [&] { Commit(NSRef<NSObject>(), "TextSize.value"); },
            [&] { return P(PropBase::kTextSize).GetMixed() && P(PropBase::kTextSize).GetValueShort() == 12; } },
        { "a check box in its mixed state stores true", [&] { P(PropBase::kNonPrinting).Read(0, true, true); },
            [&] { EXPECT_TRUE(Commit(Num(-1), "NonPrinting.value")); },
            [&] { return P(PropBase::kNonPrinting).GetValueBool() && !P(PropBase::kNonPrinting).GetMixed(); } },
        { "the tooltip is not writable",
            [&] {
                // A property collects values between PrepareForUpdate and FinalizeAfterUpdate, so
                // all three calls are needed, in this order, before it has a value to read.
                P(PropBase::kObjectTooltip).PrepareForUpdate();
                P(PropBase::kObjectTooltip).AddValueUnistring(u"Before");
                P(PropBase::kObjectTooltip).FinalizeAfterUpdate();
            },
            [&] {
                EXPECT_FALSE(Commit(Str("Set through the model"), "ObjectTooltip.value"));
                // These keys refuse the write itself, without the check being asked, so a control
                // bound to one of them can show the text but cannot change it.
                for (const char* key : { "HideCondition", "ObjectAccTitle", "ObjectAccHelp", "PlaceholderCalc" })
                    EXPECT_FALSE(m_model->setValueForKeyPath(Str("1").get(), std::string(key) + ".value")) << key;
            },
            [&] { return P(PropBase::kObjectTooltip).GetValueUnistring() == u"Before"; } },
        { "the style index reads as an index set and a set of two indexes changes nothing",
            [&] { P(PropBase::kCustomStyleSelectedIndex).Read(2, true, false); },
            [&] {
                // A list may report several selected rows, but the property holds a single index.
                // The set of 0 and 1 is refused as a whole and neither is picked; a bare number is
                // refused because the type is wrong.
                NSRef<NSIndexSet> two = NSIndexSet::indexSetWithIndex(0);
                two->addIndex(1);
                EXPECT_FALSE(Commit(two, "CustomStyleSelectedIndex.value"));
                EXPECT_FALSE(Commit(Num(0), "CustomStyleSelectedIndex.value")) << "a plain number";
            },
            [&] {
                // The count matters as well as the first index: a set with 2 and further indexes
                // would also start at 2.
                const NSRef<NSObject> read = Read("CustomStyleSelectedIndex.value");
                auto* set = NSDynamicCast<NSIndexSet>(read.get());
                return set && set->count() == 1 && set->firstIndex() == 2
                    && P(PropBase::kCustomStyleSelectedIndex).GetValueUInt() == 2;
            } },
        { "a value-list key the window does not have reads the marker",
            [&] {
                // The window lists only serial key 7 while the field asks for 8. A key that
                // matches no list reads as the marker, so a control does not show a wrong list as
                // chosen.
                P(PropBase::kDocWindowValueLists)
                    .SetValueCatalogMemberVector({ { Vireo::HBAbstractKey::Serial(7), u"Colours" } });
                P(PropBase::kFieldValueListKey).PrepareForUpdate();
                P(PropBase::kFieldValueListKey).AddValueListKey(Vireo::HBAbstractKey::Serial(8));
                P(PropBase::kFieldValueListKey).FinalizeAfterUpdate();
            },
            [&] {}, [&] { return Read("FieldValueListKey.value").get() == marker; } },
        { "a known value-list key reads its serial value and a written one is stored", [] {},
            [&] { EXPECT_TRUE(Commit(Num(7), "FieldValueListKey.value")); },
            [&] { return NumberOf(Read("FieldValueListKey.value")) == 7.0; } },
        { "the tab stop at the maximum",
            [&] {
                // The last tab stands at 99.9, just below the limit of 100, so there is room for
                // exactly one more.
                P(PropBase::kPgfTabStops).SetMaxValue(100);
                P(PropBase::kPgfTabStops).SetValueTabInfo({ { 99.9, 1, 0, u'.' } });
            },
            [&] {
                // The new tab would go past the limit and is put at 100 instead. After that
                // nothing can be added, and the second call must leave the tabs alone.
                EXPECT_TRUE(m_model->canAddNewTab());
                m_model->addTabInfo();
                EXPECT_FALSE(m_model->canAddNewTab()) << "the last tab sits at the maximum";
                m_model->addTabInfo();
            },
            [&] {
                // Two tabs, not three, prove that the second call did nothing. The new tab has the
                // alignment and align character of the one before it. The tolerance allows for a
                // position that is not stored exactly.
                const PropTabVector& tabs = P(PropBase::kPgfTabStops).GetValueTabInfo();
                return tabs.size() == 2 && std::fabs(tabs[1].position - 100) < 1e-4 && tabs[1].alignChar == u'.'
                    && tabs[1].alignment == 1 && m_model->tabInfos()->count() == 2;
            } },
        { "\"fontList\" by plain key; an undefined plain key reads nil", [] {}, [] {},
            [&] {
                const NSRef<NSObject> read = Read("fontList");
                auto* fonts = NSDynamicCast<NSArray>(read.get());
                return fonts && fonts->count() > 0 && !Read("noSuchPlainKey") && !Read("");
            } },
        { "the text colour is off while the Bold command is, though applicable",
            [&] {
                P(PropBase::kTextColor).ReadColor(Vireo::TNStyle::kBlackColor, true, false);
                // The enabled state is asked for through a shared proxy, which has to point at
                // this window's group before the row reads it.
                PropGroupProxy::GetSelectionPropsProxy().SetPropGroup(&m_w->GetSelectionPropMgr().GetPropGroup());
            },
            [] {},
            [&] {
                // Being applicable is not enough: the colour controls also depend on the command
                // state. A model created without a window has no such state to ask and reports the
                // control as enabled.
                return NumberOf(Read("TextColor.isEnabled")) == 0.0 && NumberOf(Read("FillColor.isEnabled")) == 0.0
                    && NumberOf(NSRef<TNPropertyModelMac>(NSMake<TNPropertyModelMac>())->valueForKeyPath(
                           "TextColor.isEnabled"))
                    == 1.0;
            } },
        { "minimum and maximum are read-only",
            [&] {
                P(PropBase::kTextSize).SetMinValue(1);
                P(PropBase::kTextSize).SetMaxValue(500);
            },
            [&] {
                // Written directly, since the check concerns only values. Both limits must read as
                // the row set them and not as 9.
                EXPECT_FALSE(m_model->setValueForKeyPath(Num(9).get(), "TextSize.maxValue"));
                EXPECT_FALSE(m_model->setValueForKeyPath(Num(9).get(), "TextSize.minValue"));
            },
            [&] { return NumberOf(Read("TextSize.maxValue")) == 500.0 && NumberOf(Read("TextSize.minValue")) == 1.0; } },
        { "the repetition direction ends the key window's field edit first",
            [&] {
                P(PropBase::kFieldRepsAreVertical).Read(0, true, false);
                // An edit in progress is imitated by a new text field that has the focus in the
                // key window. The write has to take the focus away, so that a pending edit is
                // finished before the repetitions change.
                NSWindow* key = NSApp->keyWindow();
                ASSERT_NE(key, nullptr);
                m_editor = NSMake<NSTextField>();
                key->contentView()->addSubview(m_editor);
                ASSERT_TRUE(key->makeFirstResponder(m_editor.get()));
            },
            [&] { EXPECT_TRUE(Commit(Num(1), "FieldRepsAreVertical.value")); },
            [&] {
                NSWindow* key = NSApp->keyWindow();
                // The result is taken before the field is removed, because removing it could
                // itself change the focus. The field must go in any case, as later rows use the
                // same window.
                const bool ended = key->firstResponder() != m_editor.get();
                m_editor->removeFromSuperview();
                return ended && P(PropBase::kFieldRepsAreVertical).GetValueBool();
            } },
        // Bad input: none of it reaches a property.
        { "no dot", [&] { P(PropBase::kTextSize).Read(12, true, false); },
            [&] { EXPECT_FALSE(m_model->setValueForKeyPath(Num(30).get(), "TextSize")); },
            [&] { return !Read("TextSize") && P(PropBase::kTextSize).GetValueShort() == 12; } },
        { "an unknown key", [] {}, [&] { EXPECT_FALSE(Commit(Num(30), "NoSuchKey.value")); },
            [&] { return !Read("NoSuchKey.value") && !Read("TextSize.noSuchAspect"); } },
        { "NaN and infinities", [&] { P(PropBase::kTextSize).Read(12, true, false); },
            [&] {
                // NaN is neither below a minimum nor above a maximum, so a clamp by comparison
                // would let it through. Infinity is refused too and not turned into the maximum.
                // The five paths cover properties of different types.
                for (double bad : { std::nan(""), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity() })
                    for (const char* path : { "TextSize.value", "LineThickness.value", "ObjectPositionLeft.value",
                             "NonPrinting.value", "FieldValueListKey.value" })
                        EXPECT_FALSE(Commit(Num(bad), path)) << path << " " << bad;
            },
            [&] {
                // Looks for traces of the refused values: the size must be unchanged, and the
                // floating-point properties must hold ordinary numbers.
                return P(PropBase::kTextSize).GetValueShort() == 12 && !std::isnan(P(PropBase::kLineThickness).GetValueDouble())
                    && std::isfinite(P(PropBase::kObjectPositionLeft).GetValueFloat());
            } },
        { "1e300 and numbers past the type", [&] { P(PropBase::kTextSize).Read(12, true, false); },
            [&] {
                // These writes go past the check, so the write has to guard the conversion itself:
                // 40000 is more than the 32767 of a short, -1 cannot be an unsigned key, 70000 is
                // more than 16 bits hold and 300 more than a byte. Cutting them down would store
                // an unrelated number.
                EXPECT_FALSE(m_model->setValueForKeyPath(Num(1e300).get(), "TextSize.value"));
                EXPECT_FALSE(m_model->setValueForKeyPath(Num(40000).get(), "TextSize.value")) << "past a short";
                EXPECT_FALSE(m_model->setValueForKeyPath(Num(1e300).get(), "ObjectPositionLeft.value"));
                EXPECT_FALSE(m_model->setValueForKeyPath(Num(-1).get(), "FieldValueListKey.value"));
                EXPECT_FALSE(m_model->setValueForKeyPath(Num(70000).get(), "NumFormatTypeCombined.value"));
                EXPECT_FALSE(m_model->setValueForKeyPath(Num(300).get(), "NumCharStyle.value"));
            },
            [&] {
                return P(PropBase::kTextSize).GetValueShort() == 12 && P(PropBase::kObjectPositionLeft).GetValueFloat() < 1e30f;
            } },
        { "the marker and a third component are never written", [&] { P(PropBase::kTextSize).Read(12, true, false); },
            [&] {
                // The marker is a display value. If a control sent it back, the differing values
                // of the selection would be overwritten, so it is refused.
                EXPECT_FALSE(m_model->setValueForKeyPath(marker, "TextSize.value"));
                // Reading and writing treat a further component differently: the read ignores it
                // and still gives 12, the write refuses the path.
                EXPECT_FALSE(m_model->setValueForKeyPath(Num(30).get(), "TextSize.value.more"));
            },
            [&] { return P(PropBase::kTextSize).GetValueShort() == 12 && NumberOf(Read("TextSize.value.more")) == 12.0; } },
    };
    // The title goes into the trace, so a failure inside one of the functions names its row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.arrange();
        row.act();
        EXPECT_TRUE(row.holds());
    }
}

// Every type code's conversion, read and, where it is written, back.
TEST_F(TNPropertyModelMacTest, ValuesConvertByTypeBothWays)
{
    // Colour as RGB components, the old colour as its reference.
    P(PropBase::kTextColor).ReadColor({ 1, 0, 0.5f, 1 }, true, false);
    // The value is held in a reference for as long as it is used, since the cast below gives only
    // a plain pointer. The same is done for each value read in this test.
    const NSRef<NSObject> colorRead = Read("TextColor.value");
    auto* color = NSDynamicCast<NSColor>(colorRead.get());
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->redComponent(), 1);
    EXPECT_EQ(color->blueComponent(), 0.5);
    // The components 0.25 and 0.5 are exact in binary, so they survive the step from double to
    // float and can be compared for equality.
    EXPECT_TRUE(m_model->setValueForKeyPath(NSColor::colorWithDeviceRed(0, 0.25, 1, 0.5).get(), "TextColor.value"));
    EXPECT_EQ(P(PropBase::kTextColor).GetValueColor().green, 0.25f);
    EXPECT_EQ(P(PropBase::kTextColor).GetValueColor().alpha, 0.5f);
    EXPECT_FALSE(m_model->setValueForKeyPath(NSColor::colorWithDeviceRed(2, 0, 0, 1).get(), "TextColor.value"))
        << "no colour component past 1";
    EXPECT_FALSE(m_model->setValueForKeyPath(Num(1).get(), "TextColor.value"));
    // Green is still 0.25, so neither the component of 2 nor the plain number changed part of the
    // colour.
    EXPECT_EQ(P(PropBase::kTextColor).GetValueColor().green, 0.25f);

    // The lowest byte is red: 0x0000FF reads as pure red, and writing pure blue gives 0xFF0000
    // below. Swapping the bytes would still pass for greys, which is why pure colours are used.
    P(PropBase::kPenColor).Read(0x0000FF, true, false);
    const NSRef<NSObject> penRead = Read("PenColor.value");
    auto* pen = NSDynamicCast<NSColor>(penRead.get());
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->redComponent(), 1);
    EXPECT_EQ(pen->blueComponent(), 0);
    EXPECT_TRUE(m_model->setValueForKeyPath(NSColor::colorWithDeviceRed(0, 0, 1, 1).get(), "PenColor.value"));
    EXPECT_EQ(P(PropBase::kPenColor).GetValueUInt(), 0xFF0000u);

    // One UTF-16 unit as a one-character text, 0 as the empty text.
    EXPECT_TRUE(m_model->setValueForKeyPath(Str(",").get(), "NumDecimalPtChar.value"));
    EXPECT_EQ(P(PropBase::kNumDecimalPtChar).GetValueUShort(), u',');
    EXPECT_EQ(TextOf(Read("NumDecimalPtChar.value")), ",");
    // The empty text is a value here and not a refusal: it stores 0, and 0 reads as the empty text
    // again, so the two forms match both ways.
    EXPECT_TRUE(m_model->setValueForKeyPath(Str("").get(), "NumDecimalPtChar.value"));
    EXPECT_EQ(P(PropBase::kNumDecimalPtChar).GetValueUShort(), 0);
    EXPECT_EQ(TextOf(Read("NumDecimalPtChar.value")), "");

    // Small enumerations through the adapter.
    P(PropBase::kDateCharStyle).Read(4, true, false);
    // The control's index is not the stored number. Here 4 is shown as 3, while 2 is stored as 2;
    // for the time format 1024 is shown as 8, and index 0 is stored as 15. Comparing a stored
    // value directly with a control's index would be wrong.
    EXPECT_EQ(NumberOf(Read("DateCharStyle.value")), 3.0);
    EXPECT_TRUE(m_model->setValueForKeyPath(Num(2).get(), "DateCharStyle.value"));
    EXPECT_EQ(P(PropBase::kDateCharStyle).GetValueUChar(), 2);
    P(PropBase::kTimeFormatType).Read(1024, true, false);
    EXPECT_EQ(NumberOf(Read("TimeFormatType.value")), 8.0);
    EXPECT_TRUE(m_model->setValueForKeyPath(Num(0).get(), "TimeFormatType.value"));
    EXPECT_EQ(P(PropBase::kTimeFormatType).GetValueUShort(), 15);

    // Texts; lists of texts, of pairs and of catalogue members.
    EXPECT_TRUE(m_model->setValueForKeyPath(Str("Kept name").get(), "ObjectName.value"));
    EXPECT_EQ(TextOf(Read("ObjectName.value")), "Kept name");
    // The pairs carry a number and a text, but the model hands out only the texts, in the same
    // order. The list itself cannot be written.
    P(PropBase::kDateFormatTypeStrings).SetValueUnistringKeyVector({ { 3, u"Short" }, { 9, u"Long" } });
    const NSRef<NSObject> pairsRead = Read("DateFormatTypeStrings.value");
    auto* pairs = NSDynamicCast<NSArray>(pairsRead.get());
    ASSERT_TRUE(pairs && pairs->count() == 2);
    EXPECT_EQ(TextOf(NSRef<NSObject>(pairs->objectAtIndex(1))), "Long");
    EXPECT_FALSE(m_model->setValueForKeyPath(NSArray::array().get(), "DateFormatTypeStrings.value"));
    // Catalogue members read as dictionaries with a name and a key. The same list answers
    // doesValueListExist, so 12 is known and 13 is not.
    P(PropBase::kDocWindowValueLists).SetValueCatalogMemberVector({ { Vireo::HBAbstractKey::Serial(12), u"Towns" } });
    const NSRef<NSObject> listsRead = Read("DocWindowValueLists.value");
    auto* lists = NSDynamicCast<NSArray>(listsRead.get());
    ASSERT_TRUE(lists && lists->count() == 1);
    auto* list = NSDynamicCast<NSDictionary>(lists->objectAtIndex(0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(TextOf(NSRef<NSObject>(list->objectForKey("name"))), "Towns");
    EXPECT_EQ(NumberOf(NSRef<NSObject>(list->objectForKey("key"))), 12.0);
    EXPECT_TRUE(m_model->doesValueListExist(12));
    EXPECT_FALSE(m_model->doesValueListExist(13));

    // Keys past 2^53, where a double loses the last digits, travel as whole
    // numbers both ways; a double there is still refused.
    const uint64_t big = (uint64_t(1) << 53) + 1;
    // With big at 2^53 + 1 a double would be rounded to 2^53. The two keys in the list are odd
    // numbers in this range, so any detour through a double shows up as a different key.
    P(PropBase::kDocWindowValueLists).SetValueCatalogMemberVector({ { Vireo::HBAbstractKey::Serial(big), u"Big" },
        { Vireo::HBAbstractKey::Serial(big + 2), u"Bigger" } });
    P(PropBase::kFieldValueListKey).PrepareForUpdate();
    P(PropBase::kFieldValueListKey).AddValueListKey(Vireo::HBAbstractKey::Serial(big));
    P(PropBase::kFieldValueListKey).FinalizeAfterUpdate();
    const NSRef<NSObject> bigRead = Read("FieldValueListKey.value");
    auto* bigKey = NSDynamicCast<NSNumber>(bigRead.get());
    ASSERT_NE(bigKey, nullptr);
    // Read as an unsigned whole number; asking for the double value would lose the very digit
    // under test.
    EXPECT_EQ(bigKey->unsignedLongLongValue(), big);
    const NSRef<NSObject> bigLists = Read("DocWindowValueLists.value");
    auto* bigRows = NSDynamicCast<NSArray>(bigLists.get());
    ASSERT_TRUE(bigRows && bigRows->count() == 2);
    auto* bigRow = NSDynamicCast<NSDictionary>(bigRows->objectAtIndex(1));
    ASSERT_NE(bigRow, nullptr);
    auto* rowKey = NSDynamicCast<NSNumber>(bigRow->objectForKey("key"));
    ASSERT_NE(rowKey, nullptr);
    EXPECT_EQ(rowKey->unsignedLongLongValue(), big + 2);
    // Goes through Commit, so the check has to leave the number whole as well, not just the write.
    EXPECT_TRUE(Commit(NSNumber::numberWithUnsignedLongLong(big + 2), "FieldValueListKey.value"));
    EXPECT_EQ(P(PropBase::kFieldValueListKey).GetValueListKey().GetSerialKeyValue(), big + 2);
    // double(big + 2) is already 2^53 + 4 and so a different key. A double of this size is refused
    // because its exact origin cannot be told.
    EXPECT_FALSE(m_model->setValueForKeyPath(Num(double(big + 2)).get(), "FieldValueListKey.value"));
    EXPECT_FALSE(m_model->setValueForKeyPath(NSNumber::numberWithLongLong(-3).get(), "FieldValueListKey.value"));
    EXPECT_EQ(P(PropBase::kFieldValueListKey).GetValueListKey().GetSerialKeyValue(), big + 2);

    // Style rows.
    CustomStylePropModel style;
    style.displayName = u"Heading";
    style.styleName = u"heading-1";
    // The largest unsigned number stands for -1 here, and the row is expected to give it back as
    // -1 and not as 4294967295.
    style.commandID = uint32_t(-1);
    style.isDefault = true;
    style.objectType = 3;
    P(PropBase::kCustomStyleCommandMap).PrepareForUpdate();
    P(PropBase::kCustomStyleCommandMap).AddValueCustomStyleVector({ style });
    P(PropBase::kCustomStyleCommandMap).FinalizeAfterUpdate();
    const NSRef<NSObject> rowsRead = Read("CustomStyleCommandMap.value");
    auto* rows = NSDynamicCast<NSArray>(rowsRead.get());
    ASSERT_TRUE(rows && rows->count() == 1);
    auto* row = NSDynamicCast<NSDictionary>(rows->objectAtIndex(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(TextOf(NSRef<NSObject>(row->objectForKey("displayName"))), "Heading");
    EXPECT_EQ(TextOf(NSRef<NSObject>(row->objectForKey("internalStyleName"))), "heading-1");
    EXPECT_EQ(NumberOf(NSRef<NSObject>(row->objectForKey("commandID"))), -1.0);
    EXPECT_EQ(NumberOf(NSRef<NSObject>(row->objectForKey("isDefault"))), 1.0);
    // The flag was not set above, so this also checks that a fresh style counts as unmodified.
    EXPECT_EQ(NumberOf(NSRef<NSObject>(row->objectForKey("isModified"))), 0.0);
    EXPECT_EQ(NumberOf(NSRef<NSObject>(row->objectForKey("objectTypeId"))), 3.0);

    // Gradients and images as pointers to the property's own value; a mixed image reads the marker.
    const NSRef<NSObject> gradientRead = Read("GraphicFillGradient.value");
    auto* gradient = NSDynamicCast<NSValue>(gradientRead.get());
    ASSERT_NE(gradient, nullptr);
    // The same address shows that no copy is made. The pointer is therefore only good while the
    // property exists and keeps this value, and it cannot be used to write one.
    EXPECT_EQ(gradient->pointerValue(), &P(PropBase::kGraphicFillGradient).GetValueGradient());
    EXPECT_FALSE(m_model->setValueForKeyPath(gradient, "GraphicFillGradient.value"));
    Prop& image = P(PropBase::kGraphicFillBackgroundImage);
    image.PrepareForUpdate();
    image.AddValueImage({});
    image.FinalizeAfterUpdate();
    const NSRef<NSObject> shownRead = Read("GraphicFillTypeBGImage.value");
    auto* shown = NSDynamicCast<NSValue>(shownRead.get());
    ASSERT_NE(shown, nullptr);
    // The read uses another name than the property key: GraphicFillTypeBGImage leads to the
    // background image that was filled above.
    EXPECT_EQ(shown->pointerValue(), &image.GetValueImage());
    image.SetMixed(true);
    // For a size, noMixedValue gives the number in spite of the mix. For an image even this path
    // gives the marker.
    EXPECT_EQ(Read("GraphicFillTypeBGImage.noMixedValue").get(), NSMultipleValuesMarker());
    EXPECT_FALSE(Read("ObjectState.value")) << "a state reads nil";
}

// A change is announced under the property's name to every aspect's
// observers; a write while one is announced is dropped; the text-menu
// command re-announces the text controls.
TEST_F(TNPropertyModelMacTest, ChangesAreAnnouncedAndAWriteDuringOneIsDropped)
{
    std::vector<std::string> heard;
    // Empty until the observer has tried its write, so the test can tell a refused write from one
    // that was never attempted.
    std::optional<bool> wrote;
    m_model->addObserverForKeyPath("TextSize.value", [&](const std::string& key) {
        heard.push_back(key);
        EXPECT_TRUE(m_model->processingChange());
        // The attempt is made from inside the announcement, the way a control might answer a
        // change by storing its own value. Only the first announcement tries it, so the later
        // checks hear just the plain announcements.
        if (!wrote)
            wrote = m_model->setValueForKeyPath(Num(99).get(), "TextSize.value");
    });
    // This observer and the next listen to other properties. They must stay silent for a size and
    // speak when the text-menu command changes.
    m_model->addObserverForKeyPath("TextColor.isEnabled", [&](const std::string& key) { heard.push_back(key); });
    m_model->addObserverForKeyPath("PgfAlignment.value", [&](const std::string& key) { heard.push_back(key); });
    P(PropBase::kTextSize).Read(14, true, false);
    ASSERT_TRUE(wrote.has_value());
    EXPECT_FALSE(*wrote) << "the feedback write is dropped";
    // The size is the 14 that was read and not the 99 of the observer.
    EXPECT_EQ(P(PropBase::kTextSize).GetValueShort(), 14);
    EXPECT_FALSE(m_model->processingChange());
    heard.clear();
    P(PropBase::kTextMenuCommand).Read(1, true, false);
    // One change of the command reaches all three observers, each under the path it registered, in
    // the order of registration.
    EXPECT_EQ(heard, (std::vector<std::string> { "TextSize.value", "TextColor.isEnabled", "PgfAlignment.value" }));

    // A write announces too, and a write from its announcement is dropped.
    heard.clear();
    // Emptying the value arms the observer again, so that it also tries its write during the
    // announcement of a write.
    wrote.reset();
    // The outer write succeeds and keeps its 20 although the observer tries to store 99 before the
    // call returns.
    EXPECT_TRUE(m_model->setValueForKeyPath(Num(20).get(), "TextSize.value"));
    EXPECT_EQ(P(PropBase::kTextSize).GetValueShort(), 20);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0], "TextSize.value");
    ASSERT_TRUE(wrote.has_value());
    EXPECT_FALSE(*wrote);

    // Disconnected, the model still answers but no longer announces.
    m_model->disconnectFromModel();
    heard.clear();
    P(PropBase::kTextSize).Read(16, true, false);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(NumberOf(Read("TextSize.value")), 16.0);
}

// The tab-stop rows follow the property, are removed in position order
// and only a character tab enables its align character.
TEST_F(TNPropertyModelMacTest, TabStopRowsFollowTheParagraphTabs)
{
    std::vector<std::string> heard;
    for (const char* key : { "tabInfos", "canAddNewTab" })
        m_model->addObserverForKeyPath(key, [&](const std::string& k) { heard.push_back(k); });
    // The tabs are given out of order, 72 before 36, to tell the order of the rows from the order
    // by position used when removing.
    P(PropBase::kPgfTabStops).SetValueTabInfo({ { 72, 4, u'-', u',' }, { 36, 1, 0, u'.' } });
    EXPECT_EQ(heard, (std::vector<std::string> { "tabInfos", "canAddNewTab" })) << "a bound table hears of new rows";
    // The rows keep the order of the property: row 0 is the tab at 72 and row 1 the one at 36.
    NSArray* rows = m_model->tabInfos();
    ASSERT_EQ(rows->count(), 2u);
    auto* first = NSDynamicCast<NSDictionary>(rows->objectAtIndex(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(NumberOf(NSRef<NSObject>(first->objectForKey("position"))), 72.0);
    EXPECT_EQ(NumberOf(NSRef<NSObject>(first->objectForKey("type"))), 4.0);
    EXPECT_EQ(TextOf(NSRef<NSObject>(first->objectForKey("fillChar"))), "-");
    auto* second = NSDynamicCast<NSDictionary>(rows->objectAtIndex(1));
    EXPECT_EQ(TextOf(NSRef<NSObject>(second->objectForKey("fillChar"))), "") << "no fill character";
    EXPECT_TRUE(m_model->isAlignCharEnabledForIndex(0));
    // Row 0 has alignment 4, the tab that aligns on a character, and row 1 has alignment 1. An
    // index beyond the rows answers false as well.
    EXPECT_FALSE(m_model->isAlignCharEnabledForIndex(1));
    EXPECT_FALSE(m_model->isAlignCharEnabledForIndex(5));
    // The property path and tabInfos give the same array object, so a control bound to either one
    // sees the same rows.
    EXPECT_EQ(Read("PgfTabStops.value").get(), m_model->tabInfos());

    // Removing the first by position takes the tab at 36.
    m_model->removeTabInfoAtArrangedIndexes(*NSIndexSet::indexSetWithIndex(0));
    const PropTabVector& left = P(PropBase::kPgfTabStops).GetValueTabInfo();
    // Index 0 means the leftmost tab, not the first row. By row the tab at 72 would have gone;
    // what remains is that tab with its fill and align characters intact.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].position, 72);
    EXPECT_EQ(left[0].fill, u'-');
    EXPECT_EQ(left[0].alignChar, u',');

    // A row that is no tab stop leaves the tabs as they were.
    NSRef<NSArray> bad = NSArray::array();
    NSRef<NSDictionary> row = NSMake<NSDictionary>();
    // The position is a number object but not a usable position. The whole array is refused, so
    // one bad row cannot remove the good tab either.
    row->setObjectForKey(Num(std::nan("")), "position");
    row->setObjectForKey(Num(1), "type");
    bad->addObject(row);
    EXPECT_FALSE(m_model->setValueForKeyPath(bad.get(), "PgfTabStops.value"));
    EXPECT_EQ(P(PropBase::kPgfTabStops).GetValueTabInfo().size(), 1u);

    P(PropBase::kPgfTabStops).SetMixed(true);
    // The mixed flag was set by hand, so the rows are rebuilt explicitly before they are counted.
    m_model->repopulateTabInfos();
    EXPECT_EQ(m_model->tabInfos()->count(), 0u) << "mixed tabs show no rows";
}

}

namespace {

// The model over the window as the inspector uses it: its edits go through
// the selection manager to the selected objects.
class TNPropertyModelMacLiveTest : public tn::test::LayoutModeTest {
};

// Runs a number through the whole chain: bound field, check, property, selection manager, objects
// and undo. The selection manager stays connected here, unlike in the tests above.
TEST_F(TNPropertyModelMacLiveTest, ABoundSizeFieldStoresTheCheckedSizeInEverySelectedTextAsOneStep)
{
    using S = Vireo::TNStyle;
    constexpr LO::Key kLabels[] = { 3, 5 };
    // Two different sizes, so the selection starts out mixed.
    Object(kLabels[0]).GetStyle().local.Set(S::kSelf, S::kNormal, S::kFontSize, S::Length { 30, S::Length::kPoints });
    Object(kLabels[1]).GetStyle().local.Set(S::kSelf, S::kNormal, S::kFontSize, S::Length { 14, S::Length::kPoints });
    Select({ kLabels[0], kLabels[1] });
    NSRef<TNPropertyModelMac> model = TNPropertyModelMac::initWithDocWindow(m_w);
    // The values the field was given to show, in order; the last one is what it shows now.
    std::vector<NSRef<NSObject>> shown;
    {
        // The binding lives in a block of its own, so it is gone before the model is disconnected
        // below.
        NSObservedBindings field([&](const std::string&, NSObject* value) { shown.push_back(NSRef<NSObject>(value)); });
        field.bind("value", *model, "TextSize.value", NSBindingOptions { true });
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().get(), NSMultipleValuesMarker()) << "two sizes";
        EXPECT_EQ(NumberOf(model->valueForKeyPath("TextSize.maxValue")), 500.0);

        const size_t steps = m_w->GetCommandManager().UndoCount();
        // Nil cannot be stored as a size. The commit reports failure, leaves no undo step, and
        // gives the field the marker again, as it would otherwise stay empty.
        EXPECT_FALSE(field.commit("value", NSRef<NSObject>())) << "clearing the mixed field stores nothing";
        EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
        EXPECT_EQ(shown.back().get(), NSMultipleValuesMarker()) << "and shows the sizes as mixed again";
        // 600 is reduced to the maximum of 500, and both labels receive it in a single undo step
        // and not in one each.
        EXPECT_TRUE(field.commit("value", Num(600)));
        EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1);
        for (LO::Key key : kLabels) {
            const S::Value* size = Object(key).GetStyle().local.Get(S::kSelf, S::kNormal, S::kFontSize);
            ASSERT_NE(size, nullptr) << key;
            EXPECT_EQ(std::get<S::Length>(*size).value, 500) << key;
        }
        // Selecting the labels again makes the property be read from the objects, so the 500 shown
        // comes from them and not from the commit.
        Select({ kLabels[0], kLabels[1] });
        EXPECT_EQ(NumberOf(shown.back()), 500.0) << "the field shows the stored size";
        m_w->GetCommandManager().Undo();
        Select({ kLabels[0], kLabels[1] });
        // One undo is enough for both labels: their sizes differ again and the marker is back.
        EXPECT_EQ(model->valueForKeyPath("TextSize.value").get(), NSMultipleValuesMarker()) << "undone";
    }
    model->disconnectFromModel();
}

// The font property holds the number of a font in the file's catalogue;
// the pop-ups list the installed families by name, so the indexes go
// through the family's name both ways.
TEST_F(TNPropertyModelMacLiveTest, FontIndexesFollowTheFontListAndWriteTheFilesFontNumber)
{
    // In the finished list the recent font has index 0, the separator 1 and the family 2. The
    // numbers 40 and 50 to 53 belong to the list and must not end up in the file's properties.
    Vireo::BaseFontMenuEntry recent { u"Recent Sans", u"Recent Sans", 40, Vireo::BaseFontMenuEntry::kRecent, {} };
    Vireo::BaseFontMenuEntry separator { u"", u"", 0, Vireo::BaseFontMenuEntry::kRecentSeparator, {} };
    Vireo::BaseFontMenuEntry family { u"Serif Two", u"Serif Two", 50, Vireo::BaseFontMenuEntry::kFamily,
        { { u"Regular", 50 }, { u"Bold", 51 }, { u"Italic", 52 }, { u"Condensed", 53 } } };
    TNFontListBridge::sharedBridge().rebuildFontList({ recent, separator, family });
    // The file has its own font numbers, given by family name. The font named here as not
    // installed has such a number too, but no entry in the list.
    Vireo::DBFontMapper fonts(m_fu->GetFile());
    const int16_t serifTwo = int16_t(fonts.GetFontID(u"Serif Two")), recentSans = int16_t(fonts.GetFontID(u"Recent Sans"));
    const int16_t absent = int16_t(fonts.GetFontID(u"Not Installed"));
    // Should the two numberings agree, a mix-up between them would go unnoticed.
    ASSERT_NE(serifTwo, 51) << "the file's numbers are not the list's";
    NSRef<TNPropertyModelMac> model = TNPropertyModelMac::initWithDocWindow(m_w);
    std::vector<std::string> heard;
    // Neither path is a property of its own; both are derived from the font, so its change has to
    // be announced under these names.
    model->addObserverForKeyPath("textFontIndex", [&](const std::string& key) { heard.push_back(key); });
    model->addObserverForKeyPath("fontStyleList", [&](const std::string& key) { heard.push_back(key); });

    PropGroup& group = m_w->GetSelectionPropMgr().GetPropGroup();
    Prop& font = *group.GetProp(PropBase::kTextFont);
    Prop& bold = *group.GetProp(PropBase::kTextStyleBold);
    Prop& face = *group.GetProp(PropBase::kTextStyleFace);
    // Keeps the faces written below in the property, where they can be read, and away from the
    // selected objects.
    group.StopObservingAllChanges(&m_w->GetSelectionPropMgr());
    // The weight is set before the font, so the style index can already be found when the font's
    // change is announced.
    bold.Read(1, true, false);
    font.Read(serifTwo, true, false);
    EXPECT_EQ(heard, (std::vector<std::string> { "textFontIndex", "fontStyleList" })) << "both follow the font";
    // The separator takes up an index, so the family after it is at 2. The style index counts
    // within the family, where Bold is 1.
    EXPECT_EQ(model->textFontIndex(), 2);
    EXPECT_EQ(model->textStyleIndex(), 1) << "the bold weight";
    const NSRef<NSObject> styles = model->valueForKeyPath("fontStyleList");
    auto* list = NSDynamicCast<NSArray>(styles.get());
    ASSERT_TRUE(list && list->count() == 4);
    EXPECT_EQ(TextOf(NSRef<NSObject>(list->objectAtIndex(1))), "Bold");
    const NSRef<NSObject> families = model->valueForKeyPath("fontList");
    // The separator is listed too; leaving it out would shift the indexes of all the families
    // after it.
    ASSERT_EQ(NSDynamicCast<NSArray>(families.get())->count(), 3u);

    // A style stores the weight and slant it names; one an object cannot
    // keep, nothing.
    face.SetValueShort(-1);
    // The -1 just stored is a value that none of the styles gives, so it shows whether a call
    // wrote anything. Condensed has no weight or slant that an object could keep.
    model->setTextStyleIndex(3);
    EXPECT_EQ(face.GetValueShort(), -1) << "a narrowed face";
    // Bold is the face shown at this point, so choosing it again writes nothing and causes no
    // needless edit.
    model->setTextStyleIndex(1);
    EXPECT_EQ(face.GetValueShort(), -1) << "the face shown already";
    model->setTextStyleIndex(2);
    EXPECT_EQ(face.GetValueShort(), int16_t(Vireo::BaseCharacterStyle::kItalic)) << "the plain weight, slanted";
    model->setTextStyleIndex(0);
    EXPECT_EQ(face.GetValueShort(), 0) << "the plain weight";
    model->setTextFontIndex(1);
    EXPECT_EQ(font.GetValueShort(), serifTwo) << "a separator is no font";
    // Written by key path this time. What is stored is the file's number for Recent Sans, not the
    // 40 of the list entry.
    EXPECT_TRUE(model->setValueForKeyPath(Num(0).get(), "textFontIndex"));
    EXPECT_EQ(font.GetValueShort(), recentSans) << "the file's number of the family";
    font.Read(40, true, true);
    EXPECT_EQ(model->valueForKeyPath("textFontIndex").get(), NSMultipleValuesMarker());
    font.Read(absent, true, false);
    // A font that is not in the list gives -1, which stands for no selection. This is not the same
    // as the marker, which means that several fonts are selected.
    EXPECT_EQ(model->textFontIndex(), -1) << "a font the list lacks";
    // The font is clear but the weight is not, so the style index alone has to read as the marker.
    bold.Read(0, true, true);
    font.Read(serifTwo, true, false);
    EXPECT_EQ(model->valueForKeyPath("textStyleIndex").get(), NSMultipleValuesMarker()) << "weights differ";
    group.ObserveAllChanges(&m_w->GetSelectionPropMgr());
    model->disconnectFromModel();
}

// A font installed while the program runs joins the font list when the
// program becomes active again, announced once; with nothing installed the
// list is not rebuilt.
TEST_F(TNPropertyModelMacLiveTest, AFontInstalledWhileTheProgramRunsJoinsTheFontListOnItsReturn)
{
    namespace fs = std::filesystem;
    const fs::path system = "/usr/share/fonts/truetype/dejavu";
    // The test copies real fonts from this folder, so without them it stops here and not at a
    // later, less clear check.
    ASSERT_TRUE(fs::exists(system / "DejaVuSerif.ttf"));
    tn::test::TempDir dir;
    fs::create_directories(dir / "fonts");
    fs::copy_file(system / "DejaVuSans.ttf", dir / "fonts" / "DejaVuSans.ttf");
    {
        // The configuration names only the test's own font and cache folders, so the machine's
        // fonts do not show up in the list. The block closes the file, which puts its text on disk
        // before fontconfig reads it.
        std::ofstream conf(dir / "fonts.conf");
        conf << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir / "fonts").string() << "</dir><cachedir>"
             << (dir / "cache").string() << "</cachedir></fontconfig>\n";
    }
    const char* before = std::getenv("FONTCONFIG_FILE");
    // The text is copied because the pointer from getenv need not stay valid once the variable is
    // set again. The pointer is then only tested for null, to tell an unset variable from an empty
    // one.
    const std::string saved = before ? before : "";
    setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
    // Fontconfig has to load its configuration again to see the changed variable, and only then
    // can the list be rebuilt from it.
    ASSERT_TRUE(FcInitReinitialize());
    // Taken before the list is built, so the time of the reading is not earlier than this second.
    // The wait below counts from here.
    const std::time_t loaded = std::time(nullptr);
    TNFontListBridge::sharedBridge().rebuildFontList();

    NSRef<TNPropertyModelMac> model = TNPropertyModelMac::initWithDocWindow(m_w);
    int announced = 0;
    model->addObserverForKeyPath("fontList", [&](const std::string&) { ++announced; });
    // Searches the list by family name through the model, so it sees what a bound pop-up would
    // see.
    auto listed = [&](const std::string& family) {
        const NSRef<NSObject> list = model->valueForKeyPath("fontList");
        auto* names = NSDynamicCast<NSArray>(list.get());
        for (size_t i = 0; names && i < names->count(); ++i)
            if (TextOf(NSRef<NSObject>(names->objectAtIndex(i))) == family)
                return true;
        return false;
    };
    // Posts the notice that the application sends when it becomes active, without switching
    // programs.
    auto becomeActive = [] {
        NSNotificationCenter::defaultCenter().postNotificationName(NSApplicationDidBecomeActiveNotification);
    };
    EXPECT_TRUE(listed("DejaVu Sans"));
    EXPECT_FALSE(listed("DejaVu Serif"));
    becomeActive();
    EXPECT_EQ(announced, 0) << "nothing was installed";

    // The font folder's change is seen from the second after the fonts were read.
    for (int i = 0; i < 300 && std::time(nullptr) <= loaded; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop waits in steps of 10 milliseconds, for at most about 3 seconds. If the clock has
    // still not reached the next second, the test stops here, as a missed font would then prove
    // nothing.
    ASSERT_GT(std::time(nullptr), loaded);
    fs::copy_file(system / "DejaVuSerif.ttf", dir / "fonts" / "DejaVuSerif.ttf");
    becomeActive();
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(listed("DejaVu Serif"));
    // The folder has not changed since the last return, so this one must not rebuild or announce
    // again.
    becomeActive();
    EXPECT_EQ(announced, 1) << "once";

    // The model goes before the list is rebuilt for the cleanup, so its observer no longer counts.
    model->disconnectFromModel();
    model = nullptr;
    if (before)
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
    // The order is variable, fontconfig, list. The list is shared by the process, and rebuilding
    // it earlier would leave the test's two fonts in it for later tests.
    FcInitReinitialize();
    TNFontListBridge::sharedBridge().rebuildFontList();
}

// An object can keep only bold and italic as flags, so a style may be accepted only if these two
// describe it completely.
TEST(FontStyleWeightTest, OnlyStylesNamingThePlainOrBoldWeightUprightOrSlantedAreKept)
{
    using B = Vireo::BaseCharacterStyle;
    // No value means that the style cannot be kept, while 0 is a valid answer: plain and upright.
    // "Condensed Bold" is refused although it contains Bold, since storing it as bold would lose
    // the width. The empty name counts as plain, and case makes no difference.
    const struct {
        const char* style;
        std::optional<uint16_t> face;
    } cases[] = {
        { "Regular", 0 }, { "Book", 0 }, { "Roman", 0 }, { "Bold", B::kBold }, { "bold", B::kBold },
        { "Italic", B::kItalic }, { "Oblique", B::kItalic }, { "Bold Oblique", B::kBold | B::kItalic },
        { "Bold Italic", B::kBold | B::kItalic }, { "Condensed Bold", std::nullopt },
        { "Condensed Bold Oblique", std::nullopt }, { "ExtraLight", std::nullopt }, { "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TNPropertyModelMac::FaceOfStyle(c.style), c.face) << c.style;
}

}

namespace {

// A selected label that is not edited keeps its text's properties through
// a reading of the text properties (each idle pass and each Format menu
// command makes one): the model shows them and a face turned on reaches it.
TEST_F(TNPropertyModelMacLiveTest, ASelectedLabelKeepsItsTextPropertiesWhenTheTextIsRead)
{
    using S = Vireo::TNStyle;
    constexpr LO::Key kLabel = 3;
    // An unusual size, so that a value read from somewhere other than the label would stand out.
    Object(kLabel).GetStyle().local.Set(S::kSelf, S::kNormal, S::kFontSize, S::Length { 30, S::Length::kPoints });
    Select({ kLabel });
    NSRef<TNPropertyModelMac> model = TNPropertyModelMac::initWithDocWindow(m_w);
    SelectionPropMgr& props = m_w->GetSelectionPropMgr();
    // No text is being edited at this point. The reading must not mark the properties as not
    // applicable, or the inspector would lose them for a selected label.
    props.ReadTextProperties();
    for (PropBase::Key key : { PropBase::kTextFont, PropBase::kTextSize, PropBase::kTextColor, PropBase::kTextStyleBold,
             PropBase::kPgfAlignment })
        EXPECT_TRUE(props.GetPropGroup().GetProp(key)->GetApplicable()) << key;
    EXPECT_EQ(NumberOf(model->valueForKeyPath("TextSize.value")), 30.0);
    EXPECT_EQ(NumberOf(model->valueForKeyPath("TextStyleBold.value")), 0.0);

    const size_t steps = m_w->GetCommandManager().UndoCount();
    // The selection manager is connected, so the write reaches the label at once and counts as one
    // undo step.
    EXPECT_TRUE(model->setValueForKeyPath(Num(1).get(), "TextStyleBold.value"));
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1);
    // Reading again takes the values from the label itself. A 1 afterwards means that the label is
    // bold, and not just the property.
    props.ReadTextProperties();
    EXPECT_EQ(NumberOf(model->valueForKeyPath("TextStyleBold.value")), 1.0) << "the label is bold";
    EXPECT_EQ(NumberOf(model->valueForKeyPath("TextSize.value")), 30.0);
    model->disconnectFromModel();
}

}

namespace {

// The family and style pop-ups show the font a label is drawn in: the
// style's family where it is installed, else the layout's plain font, also
// when the file's fonts do not name that family.
TEST_F(TNPropertyModelMacLiveTest, TheFontPopUpsShowTheFamilyAndFaceALabelIsDrawnIn)
{
    using S = Vireo::TNStyle;
    // The label is looked up by its text, so the test does not depend on its key; the check below
    // stops the test if the form has none.
    LO::Key label = LO::kNoObjectKey;
    for (const LO* o : Store().GetAllObjects())
        if (const auto* t = dynamic_cast<const Vireo::TextLayoutObject*>(o); t && t->GetText() == u"Last name")
            label = o->GetKey();
    ASSERT_NE(label, LO::kNoObjectKey) << "the form's Last name label";
    // Replaces whatever list an earlier test gave the shared bridge with the fonts that are really
    // installed.
    TNFontListBridge::sharedBridge().rebuildFontList();
    const NSRef<TNPropertyModelMac> model = TNPropertyModelMac::initWithDocWindow(m_w);
    auto listed = [&](const char* key) {
        const NSRef<NSObject> read = model->valueForKeyPath(key);
        auto* list = NSDynamicCast<NSArray>(read.get());
        std::vector<std::string> titles;
        for (size_t i = 0; list && i < list->count(); ++i)
            titles.push_back(TextOf(NSRef<NSObject>(list->objectAtIndex(i))));
        return titles;
    };
    auto shown = [&](const char* listKey, const char* indexKey) {
        const std::vector<std::string> titles = listed(listKey);
        const std::optional<double> index = NumberOf(model->valueForKeyPath(indexKey));
        return index && *index >= 0 && *index < double(titles.size()) ? titles[size_t(*index)] : std::string("<none>");
    };
    // The first two cases leave the family to the file. The last one names a family that is not
    // installed and expects the plain font, not an empty pop-up. Book is the name DejaVu gives its
    // regular style.
    const struct {
        const char* family; // none: the label as the file has it
        bool bold;
        const char* shownFamily;
        const char* shownStyle;
    } cases[] = {
        { nullptr, false, "DejaVu Sans", "Book" },
        { nullptr, true, "DejaVu Sans", "Bold" },
        { "DejaVu Serif", false, "DejaVu Serif", "Book" },
        { "DejaVu Sans Mono", true, "DejaVu Sans Mono", "Bold" },
        { "No Such Family", false, "DejaVu Sans", "Book" },
    };
    // A copy and not a reference, so it stays as it was while the cases change the label.
    const S original = Object(label).GetStyle().local;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family ? c.family : "as stored");
        S& local = Object(label).GetStyle().local;
        // Starting from the stored style each time keeps the bold weight or the family of one case
        // out of the next.
        local = original;
        if (c.family)
            local.Set(S::kSelf, S::kNormal, S::kFontFamily, std::string(c.family));
        if (c.bold)
            local.Set(S::kSelf, S::kNormal, S::kFontWeight, std::string("bold"));
        // The style was changed in the object directly, so the label is selected afterwards to
        // have its properties read anew.
        Select({ label });
        EXPECT_EQ(shown("fontList", "textFontIndex"), c.shownFamily);
        EXPECT_EQ(shown("fontStyleList", "textStyleIndex"), c.shownStyle);
    }
    Object(label).GetStyle().local = original;
    model->disconnectFromModel();
}

}
