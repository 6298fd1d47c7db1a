/*
 * Checks that a layout written as XML text and read back is the same layout, and that text which
 * does not describe a proper layout is refused. The round-trip tests set what they are about,
 * write the layout, read the text into another TNLayout and compare the two with SameAs; several
 * then change one thing to see that SameAs notices it. Others edit the written text or build it by
 * hand. Read returns an Error that is true on failure, so ASSERT_FALSE around it means the text
 * was accepted. The tests share no state, as each one builds its own layouts.
 */
#include "LayoutTestUtil.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GraphicLayoutObject.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/TNLayoutXML.h"
#include "Trellis/TextLayoutObject.h"

#include <gtest/gtest.h>

using namespace Vireo;

// Three comparisons catch different losses: SameAs compares the two layouts, the second Write must
// give the very same text, and the next key shows that the object store goes on numbering from
// where it was.
TEST(TNLayoutXML, WriteReadRoundTrip)
{
    auto l = tn::test::MakeSampleLayout();
    std::string xml = TNLayoutXML::Write(*l);
    TNLayout back;
    std::string msg;
    // The message and the whole text are streamed only when the assertion fails, so a refused
    // sample shows both the reason and the XML that caused it.
    ASSERT_FALSE(TNLayoutXML::Read(xml, back, &msg)) << msg << "\n" << xml;
    EXPECT_TRUE(back.SameAs(*l)) << xml;
    EXPECT_EQ(TNLayoutXML::Write(back), xml);
    // The key counter belongs to the layout. Were it lost in the text, an object added after
    // reading could get another key than one added to the original.
    EXPECT_EQ(back.GetObjectStore().GetNextKey(), l->GetObjectStore().GetNextKey());
}

// An object's tab order numbers, one a repetition, come back as they were
// and tell layouts apart.
TEST(TNLayoutXML, TabOrderNumbersRoundTrip)
{
    auto l = tn::test::MakeSampleLayout();
    // GetObjectAt hands out a const reference. The cast lets the test change the object where it
    // lies, in the store that Write reads.
    LayoutObject& first = const_cast<LayoutObject&>(l->GetObjectStore().GetObjectAt(0));
    // The numbers are not in ascending order and one is negative, so a reader that sorted them or
    // took only unsigned numbers would fail the comparison.
    const IndexList numbers { 2, 0, -1 };
    first.SaveTabOrderList(numbers);
    const std::string xml = TNLayoutXML::Write(*l);
    TNLayout back;
    std::string msg;
    ASSERT_FALSE(TNLayoutXML::Read(xml, back, &msg)) << msg;
    IndexList read;
    back.GetObjectStore().GetObjectAt(0).LoadTabOrderList(read);
    EXPECT_EQ(read, numbers);
    EXPECT_TRUE(back.SameAs(*l));
    // Only the last number differs, 1 instead of -1, while the layout read before still holds the
    // first list. SameAs must therefore compare the lists entry by entry.
    first.SaveTabOrderList({ 2, 0, 1 });
    EXPECT_FALSE(back.SameAs(*l));
}

// A field's style type is kept; a type that is not a field's is dropped.
TEST(TNLayoutXML, AFieldsStyleTypeRoundTrips)
{
    auto l = tn::test::MakeSampleLayout();
    LayoutObject* first = l->GetObjectStore().GetAllObjects().front();
    // The type is set before Write, so the text holds a type attribute with this value, which the
    // second half of the test looks for and replaces.
    first->GetStyle().SetObjectType(TNStyle::kFieldPopUpMenu, true);
    const std::string xml = TNLayoutXML::Write(*l);
    TNLayout back;
    std::string msg;
    ASSERT_FALSE(TNLayoutXML::Read(xml, back, &msg)) << msg;
    // Keys survive the round trip, so the key of the original object finds its counterpart in the
    // layout read back.
    EXPECT_EQ(back.GetObjectStore().GetObject(first->GetKey())->GetStyle().GetObjectType(), TNStyle::kFieldPopUpMenu);
    EXPECT_TRUE(back.SameAs(*l));
    // A style type the reader does not accept is no reason to refuse the layout: a number that is
    // not a field's type, one far too large, a word and an empty text all read without error, and
    // the object ends up with kUnknown.
    for (const char* bad : { "3", "999", "x", "" }) {
        std::string edited = xml;
        // The attribute is built from the constant, so the test still finds it if the number
        // behind kFieldPopUpMenu changes.
        const std::string attr = "type=\"" + std::to_string(TNStyle::kFieldPopUpMenu) + "\"";
        const size_t at = edited.find(attr);
        // Without this check a missing attribute would make replace throw std::out_of_range, which
        // says nothing about the text that was searched.
        ASSERT_NE(at, std::string::npos) << xml;
        edited.replace(at, attr.size(), std::string("type=\"") + bad + "\"");
        // A new layout for each value keeps the type read in one pass from being mistaken for the
        // result of the next.
        TNLayout read;
        ASSERT_FALSE(TNLayoutXML::Read(edited, read, &msg)) << msg;
        EXPECT_EQ(read.GetObjectStore().GetObject(first->GetKey())->GetStyle().GetObjectType(), TNStyle::kUnknown) << bad;
    }
}

// A picture fill's placement, its nine-slice insets and an icon's gradient
// are kept with the object's style; a damaged one is refused.
TEST(TNLayoutXML, APicturesPlacementAndSlicesRoundTrip)
{
    using S = TNStyle;
    auto l = tn::test::MakeSampleLayout();
    LayoutObject* first = l->GetObjectStore().GetAllObjects().front();
    // This is a reference to the style's own values, so each Set below changes the object in the
    // layout, and the same name serves later as the expected value.
    S& local = first->GetStyle().local;
    local.Set(S::kSelf, S::kHover, S::kBackgroundImage, S::Image { "paper", S::Image::kSlice });
    // The four lengths are written in this order, each with its unit, and the closing true becomes
    // the word fill: "slices:4pt 5pt 6pt 10% fill". Mixing points and percent shows that the unit
    // is kept for each length and not once for all four.
    local.Set(S::kSelf, S::kHover, S::kBorderImageSlice,
        S::ImageSlices { { 4, S::Length::kPoints }, { 5, S::Length::kPoints }, { 6, S::Length::kPoints }, { 10, S::Length::kPercent }, true });
    local.Set(S::kInnerBorder, S::kNormal, S::kBackgroundPosition, S::BackgroundPosition { { 50, S::Length::kPercent }, { 2, S::Length::kPoints } });
    // With kCover the two lengths stay empty and the text is the keyword alone, "size:cover".
    local.Set(S::kInnerBorder, S::kNormal, S::kBackgroundSize, S::BackgroundSize { S::BackgroundSize::kCover, {}, {} });
    // The two directions have their own repeat and both are written, as "repeat:repeat no-repeat",
    // so neither may be taken from the other.
    local.Set(S::kInnerBorder, S::kNormal, S::kBackgroundRepeat, S::BackgroundRepeat { S::BackgroundRepeat::kRepeat, S::BackgroundRepeat::kNoRepeat });
    local.Set(S::kIcon, S::kNormal, S::kIconGradient, S::Gradient { 90, { { 0, S::kBlackColor }, { 1, S::Color { 1, 1, 1, 1, false } } } });
    const std::string xml = TNLayoutXML::Write(*l);
    // Looking for the exact words pins the text form itself. A round trip alone would still pass
    // if writer and reader were changed together, and layouts already written would then no longer
    // read.
    for (const char* text : { "slices:4pt 5pt 6pt 10% fill", "position:50% 2pt", "size:cover", "repeat:repeat no-repeat" })
        EXPECT_NE(xml.find(text), std::string::npos) << text;
    TNLayout back;
    std::string msg;
    ASSERT_FALSE(TNLayoutXML::Read(xml, back, &msg)) << msg;
    EXPECT_TRUE(back.SameAs(*l));
    // The style's own values are compared directly as well, so the check does not rest on how
    // SameAs treats styles.
    EXPECT_EQ(back.GetObjectStore().GetObject(first->GetKey())->GetStyle().local, local);
    // The damaged values are a slice with three lengths instead of four, an unknown size keyword,
    // auto used as a repeat and a position with one length instead of two.
    for (const char* bad : { "slices:4pt 5pt 6pt", "size:huge", "repeat:auto repeat", "position:50%" }) {
        std::string edited = xml;
        const std::string text = "slices:4pt 5pt 6pt 10% fill";
        // Only the value's words are replaced and the XML around them stays well formed, so the
        // refusal comes from the value and not from the parser.
        edited.replace(edited.find(text), text.size(), bad);
        // The target begins as a copy of the sample. A reader that filled it while still parsing
        // would leave it changed when it comes to the bad value, and the comparison below would
        // show that.
        TNLayout target(*l);
        EXPECT_TRUE(TNLayoutXML::Read(edited, target, &msg)) << bad;
        EXPECT_TRUE(target.SameAs(*l)) << bad << " changed the target";
    }
}

// A text object's own paragraph attributes are written only when it has
// some and read back to the bit; a damaged record is refused.
TEST(TNLayoutXML, ATextObjectsParagraphRoundTrips)
{
    auto l = tn::test::MakeSampleLayout();
    TextLayoutObject* text = nullptr;
    // The cast gives null for objects of other kinds, so the loop settles on the first text object
    // and leaves the pointer alone after that.
    for (LayoutObject* object : l->GetObjectStore().GetAllObjects())
        if (!text)
            text = dynamic_cast<TextLayoutObject*>(object);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(TNLayoutXML::Write(*l).find("paragraph="), std::string::npos) << "none of its own";

    ParagraphStyle para;
    para.leftMargin = 36;
    // A negative indent with a fraction must keep both its sign and its fraction.
    para.firstIndent = -12.25;
    // 0.1 has no exact binary form, so it compares equal after reading only if enough digits are
    // written.
    para.rightMargin = 0.1;
    para.lineSpacing = 2;
    para.spaceAfter = 1.5;
    para.spaceAfterUnits = ParagraphStyle::kCentimeters;
    para.direction = ParagraphStyle::kRightToLeft;
    // The second tab has a zero where the first has a character, so a tab without that character
    // has to be kept apart from one with it.
    para.tabs = { { 72, 3, u'.', u'.' }, { 144, 4, 0, u',' } };
    para.justification = ParagraphStyle::kRight;
    // The mask says which attributes are the object's own. One bit is left out so that an
    // attribute the object does not own must also come back as not owned.
    para.mask = ParagraphStyle::kMaskAll & ~ParagraphStyle::kMaskSpaceBefore;
    // The object does not take the style over unchanged: it drops the alignment bit although the
    // mask passed in has it. The comparisons after reading therefore use what the object holds and
    // not the local para.
    text->SetParagraphStyle(para);
    EXPECT_FALSE(text->GetParagraphStyle().mask & ParagraphStyle::kMaskAlignment) << "the alignment is the style's";
    const std::string xml = TNLayoutXML::Write(*l);
    TNLayout back;
    std::string msg;
    ASSERT_FALSE(TNLayoutXML::Read(xml, back, &msg)) << msg;
    EXPECT_TRUE(back.SameAs(*l));
    const auto* read = dynamic_cast<const TextLayoutObject*>(back.GetObjectStore().GetObject(text->GetKey()));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->GetParagraphStyle() == text->GetParagraphStyle());
    // The masks are compared on their own too, so that two styles with equal values but different
    // owned attributes cannot pass as the same.
    EXPECT_EQ(read->GetParagraphStyle().mask, text->GetParagraphStyle().mask);

    const size_t at = xml.find("paragraph=\"");
    ASSERT_NE(at, std::string::npos) << xml;
    // The 11 is the length of paragraph=" with its opening quote, so the search starts at the
    // first character of the value and finds the closing quote.
    const size_t end = xml.find('"', at + 11);
    // The records are empty, too short, hold 9 in the sixth field, have nan for a number, have a
    // tab whose second value is 5, have a tab at 1e9, or begin with 65535. Apart from the first
    // two they have the full number of fields, so each is refused for its one bad value and not
    // for its shape.
    for (const char* bad : { "", "1;2;3", "1;0;0;0;1;9;0;1;0;1;0;", "1;nan;0;0;1;0;0;1;0;1;0;", "1;0;0;0;1;0;0;1;0;1;0;72,5,0,46",
             "1;0;0;0;1;0;0;1;0;1;0;1e9,1,0,46", "65535;0;0;0;1;0;0;1;0;1;0;" }) {
        std::string edited = xml;
        // The range runs from the attribute's name to its closing quote, hence the + 1, and the
        // replacement brings its own quotes.
        edited.replace(at, end + 1 - at, std::string("paragraph=\"") + bad + "\"");
        TNLayout damaged;
        EXPECT_TRUE(TNLayoutXML::Read(edited, damaged, &msg)) << bad;
    }
}

// Triggers of the layout and of its objects keep event, script, file,
// modes and parameter (an empty parameter is still one); any difference
// tells two layouts apart.
TEST(TNLayoutXML, ScriptTriggersRoundTripAndTellLayoutsApart)
{
    auto l = tn::test::MakeSampleLayout();
    ScriptTrigger load { ScriptTrigger::kOnRecordLoad };
    load.SetScriptNumber(4);
    // Quotes, ampersand and angle brackets have a meaning in XML, so this parameter survives only
    // if they are escaped on writing and restored on reading.
    load.SetParamText(u"Patients::LastName & \"<&>\"");
    ScriptTrigger mode { ScriptTrigger::kOnModeEnter };
    // 70000 does not fit in 16 bits and would come back as 4464 if the number were cut to them.
    mode.SetScriptNumber(70000);
    mode.SetFileReferenceKey(HBAbstractKey::Serial(2));
    // Three modes are combined in one word, so the flags have to be kept as bits and not as a
    // single mode.
    mode.SetModeFlags(ScriptTrigger::kBrowseMode | ScriptTrigger::kFindMode | ScriptTrigger::kPreviewMode);
    ScriptTrigger exit { ScriptTrigger::kOnObjectExit };
    exit.SetScriptNumber(6);
    exit.SetParamText(u"");
    // Triggers are looked up by their event. These two have different events, so both stay on the
    // layout, as the list of ids after reading confirms.
    l->SetScriptTrigger(load);
    l->SetScriptTrigger(mode);
    // GetObjectAt gives read access only, so its key is used to fetch the same object again in a
    // form that can be changed.
    LayoutObject& object = *l->GetObjectStore().GetObject(l->GetObjectStore().GetObjectAt(0).GetKey());
    object.SetScriptTrigger(exit);
    // This trigger has an event and nothing else. It must still be written and read, and it serves
    // below to tell the two ways of asking for a trigger apart.
    object.SetScriptTrigger(ScriptTrigger { ScriptTrigger::kOnObjectEnter });

    TNLayout back;
    std::string msg;
    const std::string xml = TNLayoutXML::Write(*l);
    ASSERT_FALSE(TNLayoutXML::Read(xml, back, &msg)) << msg << "\n" << xml;
    EXPECT_TRUE(back.SameAs(*l)) << xml;
    EXPECT_EQ(TNLayoutXML::Write(back), xml);
    std::vector<uint16_t> ids;
    back.GetScriptTriggerIDs(ids);
    // The ids are compared as a whole list, so a trigger too many would fail the test just as a
    // missing one would.
    EXPECT_EQ(ids, (std::vector<uint16_t> { ScriptTrigger::kOnRecordLoad, ScriptTrigger::kOnModeEnter }));
    ASSERT_NE(back.GetScriptTrigger(ScriptTrigger::kOnModeEnter), nullptr);
    EXPECT_EQ(*back.GetScriptTrigger(ScriptTrigger::kOnModeEnter), mode);
    EXPECT_EQ(*back.GetScriptTrigger(ScriptTrigger::kOnRecordLoad), load);
    const LayoutObject& backObject = back.GetObjectStore().GetObjectAt(0);
    ASSERT_NE(backObject.GetScriptTrigger(ScriptTrigger::kOnObjectExit), nullptr);
    // The parameter was set to an empty text. It has to come back as present, because a trigger
    // without any parameter is a different thing.
    EXPECT_TRUE(backObject.GetScriptTrigger(ScriptTrigger::kOnObjectExit)->GetParameter().has_value());
    EXPECT_NE(backObject.GetScriptTrigger(ScriptTrigger::kOnObjectEnter), nullptr);
    // With false as the second argument a trigger without a script is not reported, while the call
    // above, without it, returns the same trigger.
    EXPECT_EQ(backObject.GetScriptTrigger(ScriptTrigger::kOnObjectEnter, false), nullptr) << "it names no script";

    TNLayout changed = back;
    // The variable is used again with the other settings untouched, so the two layouts differ in
    // the mode flags of one trigger only.
    mode.SetModeFlags(ScriptTrigger::kBrowseMode);
    changed.SetScriptTrigger(mode);
    EXPECT_FALSE(changed.SameAs(back));
    // Starting again from the layout that was read removes the first change, so the missing object
    // trigger alone must make the difference.
    changed = back;
    changed.GetObjectStore().GetObject(object.GetKey())->RemoveScriptTrigger(ScriptTrigger::kOnObjectExit);
    EXPECT_FALSE(changed.SameAs(back));
}

// A button's, a popover button's and a button group's own step comes back
// with its settings, marks the objects apart, and is written only where
// one is set, so a layout without steps is written as before.
TEST(TNLayoutXML, ButtonStepsRoundTripAndTellLayoutsApart)
{
    using LO = LayoutObject;
    auto l = tn::test::MakeSampleLayout();
    // The text is taken before any step is set and shows that objects without a step write no step
    // element.
    const std::string without = TNLayoutXML::Write(*l);
    EXPECT_EQ(without.find("<step"), std::string::npos);
    LayoutObjectStore& store = l->GetObjectStore();

    TNScriptStep setField(76);
    // The quotes in the field name must be escaped in the XML, and the number beside the names has
    // to be kept with them.
    setField.SetFieldSpec(TNScriptStep::kField, { u"Patients", u"First \"Name\"", 2 });
    // Tabs and line breaks in an attribute come back as they were.
    setField.SetCalculation(TNScriptStep::kValue, { u"\"<&>\" & Patients::Id", u"Visits\n\tRoom", 1 });
    // The false makes this a disabled step, so the enabled flag is part of what has to come back.
    TNScriptStep gotoRecord(16, false);
    gotoRecord.option = 4;
    gotoRecord.optionBits = TNScriptStep::kExitAfterLast | TNScriptStep::kWithoutDialog;
    gotoRecord.stateFlags = TNScriptStep::kStateOn;
    TNScriptStep perform(1);
    // The text has a letter outside ASCII and a carriage return with a line feed. An XML parser
    // turns raw line breaks into a single line feed, or into spaces within an attribute, so they
    // come back only if written as character references.
    perform.SetTextData(TNScriptStep::kTarget, u"Show \u00c4rzte\r\nlist");
    perform.SetNumericData(TNScriptStep::kLink, -7);

    auto button = std::make_unique<ButtonLayoutObject>();
    button->SetBounds({ 400, 10, 420, 90 });
    button->SetScriptStep(setField);
    // The objects are moved into the store, which leaves the local pointers empty. The keys that
    // AddObject fills in are the only way to reach them afterwards.
    LO::Key buttonKey = LO::kNoObjectKey, popoverKey = LO::kNoObjectKey, groupKey = LO::kNoObjectKey;
    ASSERT_FALSE(store.AddObject(std::move(button), LO::kNoObjectKey, &buttonKey));
    auto popover = std::make_unique<ButtonLayoutObject>(LO::kPopoverButton);
    popover->SetBounds({ 430, 10, 450, 90 });
    popover->SetScriptStep(gotoRecord);
    ASSERT_FALSE(store.AddObject(std::move(popover), LO::kNoObjectKey, &popoverKey));
    auto group = std::make_unique<GroupLayoutObject>();
    group->SetBounds({ 460, 10, 480, 90 });
    group->SetScriptStep(perform);
    ASSERT_FALSE(store.AddObject(std::move(group), LO::kNoObjectKey, &groupKey));
    // The static cast is valid because this key was just given to a GroupLayoutObject.
    EXPECT_TRUE(static_cast<const GroupLayoutObject*>(store.GetObject(groupKey))->IsButton())
        << "a group with a step acts as a button";

    const std::string xml = TNLayoutXML::Write(*l);
    TNLayout back;
    std::string msg;
    ASSERT_FALSE(TNLayoutXML::Read(xml, back, &msg)) << msg << "\n" << xml;
    EXPECT_TRUE(back.SameAs(*l)) << xml;
    EXPECT_EQ(TNLayoutXML::Write(back), xml);
    // The table refers to the local steps instead of copying them, so the objects read back are
    // compared with exactly what was set above.
    const struct {
        LO::Key key;
        const TNScriptStep& step;
    } kept[] = { { buttonKey, setField }, { popoverKey, gotoRecord }, { groupKey, perform } };
    for (const auto& k : kept) {
        SCOPED_TRACE(k.key);
        const LO* object = back.GetObjectStore().GetObject(k.key);
        ASSERT_NE(object, nullptr);
        // This has to stop the test on failure, because the next line dereferences the step.
        ASSERT_TRUE(object->HasButtonStep());
        EXPECT_TRUE(*object->GetButtonStep() == k.step);
    }

    TNLayout changed = back;
    // The option was 4 before, and nothing else in the step changes.
    changed.GetObjectStore().GetObject(popoverKey)->GetButtonStep()->option = 3;
    EXPECT_FALSE(changed.SameAs(back)) << "another record to go to";
    changed = back;
    *changed.GetObjectStore().GetObject(buttonKey)->GetButtonStep() = TNScriptStep();
    EXPECT_FALSE(changed.SameAs(back)) << "the step taken away";
    // The search names id 76 because the popover button and the group in this layout still have
    // steps of their own, which are written as before.
    EXPECT_EQ(TNLayoutXML::Write(changed).find("<step id=\"76\""), std::string::npos) << "none is written";
}

TEST(TNLayoutXML, GuidesRoundTripAndTellLayoutsApart)
{
    auto l = tn::test::MakeSampleLayout();
    // The copy is taken before the guides are added and must not change with the original, or the
    // comparison below would find no difference.
    const TNLayout without = *l;
    // Add returns true on success, unlike the calls that return an Error, so it is checked with
    // ASSERT_TRUE.
    ASSERT_TRUE(l->GetGuideList().Add({ TGuide::kHorizontal, TGuide::kLocked, 120 }));
    // A guide may have a negative position, and -15 must keep its sign.
    ASSERT_TRUE(l->GetGuideList().Add({ TGuide::kVertical, 0, -15 }));
    EXPECT_FALSE(l->SameAs(without));
    TNLayout back;
    std::string msg;
    ASSERT_FALSE(TNLayoutXML::Read(TNLayoutXML::Write(*l), back, &msg)) << msg;
    EXPECT_TRUE(back.SameAs(*l));
    ASSERT_EQ(back.GetGuideList().GetCount(), 2);
    EXPECT_TRUE(back.GetGuideList().Get(0).HasFlag(TGuide::kLocked));
    EXPECT_EQ(back.GetGuideList().Get(1).position, -15);
    // Removing the first guide moves the second one up, so index 0 then gives the vertical guide.
    back.GetGuideList().Remove(0);
    EXPECT_EQ(back.GetGuideList().GetCount(), 1);
    EXPECT_EQ(back.GetGuideList().Get(0).type, TGuide::kVertical);
}

TEST(TNLayoutXML, LayoutAccessRunsFromNoneThroughViewOnlyToFull)
{
    struct Case {
        const char* xml;
        bool ok;
        int access;
    };
    // The stored numbers 1, 2 and 3 stand for none, view only and full. A layout without the
    // attribute has full access, while 0 and 4 lie just outside the range and are refused instead
    // of being moved to the nearest value.
    for (const Case& c : { Case { "<layout/>", true, TNLayout::kFullAccess },
             Case { "<layout access=\"1\"/>", true, TNLayout::kNoAccess },
             Case { "<layout access=\"2\"/>", true, TNLayout::kViewOnly },
             Case { "<layout access=\"3\"/>", true, TNLayout::kFullAccess },
             Case { "<layout access=\"0\"/>", false, 0 }, Case { "<layout access=\"4\"/>", false, 0 } }) {
        TNLayout layout;
        // Read takes a null message pointer when the caller does not want the reason. The negation
        // turns an Error, true on failure, into the success flag of the table.
        EXPECT_EQ(!TNLayoutXML::Read(c.xml, layout, nullptr), c.ok) << c.xml;
        if (c.ok) {
            EXPECT_EQ(layout.GetLayoutAccess(), c.access) << c.xml;
        }
    }
    // A new layout agrees with one read from text that lacks the attribute.
    EXPECT_EQ(TNLayout().GetLayoutAccess(), TNLayout::kFullAccess);
}

// A graphic's picture streams and a portal's sort and filter are written
// only when set, so files without them read as before.
TEST(TNLayoutXML, PicturesAndPortalSortAndFilterRoundTrip)
{
    // Kind 3 is read as a graphic and kind 9 as a portal. Neither has any of the newer attributes.
    const std::string older = "<layout><object key=\"3\" kind=\"3\" bounds=\"0 0 10 10\" image=\"logo\"/>"
                              "<object key=\"4\" kind=\"9\" bounds=\"20 0 80 100\" table=\"A\" rows=\"3\"/></layout>";
    TNLayout layout;
    std::string msg;
    ASSERT_FALSE(TNLayoutXML::Read(older, layout, &msg)) << msg;
    auto* graphic = dynamic_cast<GraphicLayoutObject*>(layout.GetObjectStore().GetObject(3));
    auto* portal = dynamic_cast<PortalLayoutObject*>(layout.GetObjectStore().GetObject(4));
    ASSERT_TRUE(graphic && portal);
    EXPECT_TRUE(graphic->GetPicture().IsEmpty());
    EXPECT_EQ(portal->GetSortSpec().GetEntryCount(), 0u);
    // An empty picture writes no attribute at all, so a layout without pictures gains nothing when
    // it is written again.
    EXPECT_EQ(TNLayoutXML::Write(layout).find("picture="), std::string::npos);

    DBBinaryData picture;
    // Every length modulo 3, and bytes of every value.
    for (size_t n : { 0, 1, 2, 3, 256 }) {
        std::vector<uint8_t> bytes(n);
        // Since 7 is odd, multiplying by it and cutting to 8 bits gives 256 different results for
        // the 256 indexes, so the longest stream holds each byte value exactly once.
        for (size_t i = 0; i < n; ++i)
            bytes[i] = uint8_t(i * 7);
        // Adding 1000 gives a name of four digits, 1000 to 1003 and 1256, one character for each
        // part of the stream's type and different for each stream.
        const std::string name = std::to_string(n + 1000);
        picture.SetStream({ name[0], name[1], name[2], name[3] }, bytes);
    }
    graphic->SetPicture(picture);
    DBSortSpec sort;
    sort.AddEntry({ 12, DBSortSpec::kDescending });
    // The second entry has a value list as well, so the number 3 must come back with it and not be
    // dropped as in an entry without one.
    sort.AddEntry({ 14, DBSortSpec::kByValueList, 3 });
    portal->SetSortSpec(sort);
    portal->SetFilterCalcText(u"A::Paid = \"no\" & A::Amount > 0");
    const std::string xml = TNLayoutXML::Write(layout);
    TNLayout back;
    ASSERT_FALSE(TNLayoutXML::Read(xml, back, &msg)) << msg;
    EXPECT_TRUE(back.SameAs(layout));
    // A dynamic cast to a reference throws std::bad_cast if the object came back as another kind,
    // which fails the test at once.
    const auto& readGraphic = dynamic_cast<const GraphicLayoutObject&>(*back.GetObjectStore().GetObject(3));
    EXPECT_EQ(readGraphic.GetPicture(), picture);
    const auto& readPortal = dynamic_cast<const PortalLayoutObject&>(*back.GetObjectStore().GetObject(4));
    ASSERT_EQ(readPortal.GetSortSpec().GetEntryCount(), 2u);
    EXPECT_EQ(readPortal.GetSortSpec().GetEntries()[1].valueList, 3u);
    EXPECT_EQ(readPortal.GetFilterCalcText(), portal->GetFilterCalcText());
}

// Containers and placed pictures keep the whole picture-format word; a
// container of an older layout keeps its sizing, with proportions kept and
// the picture centred as it was drawn then.
TEST(TNLayoutXML, PictureFormatWordsRoundTripAndOlderSizingsReadAsBefore)
{
    // The attribute pictureFormat holds the older sizing number, while newer text has the whole
    // word under pictFormat. The four objects cover two stored sizings, a container without one,
    // and a placed picture.
    const std::string older = "<layout>"
                              "<object key=\"1\" kind=\"1\" bounds=\"0 0 10 10\" pictureFormat=\"0\"/>"
                              "<object key=\"2\" kind=\"1\" bounds=\"0 0 10 10\" pictureFormat=\"2\"/>"
                              "<object key=\"3\" kind=\"1\" bounds=\"0 0 10 10\"/>"
                              "<object key=\"4\" kind=\"3\" bounds=\"0 0 10 10\" image=\"logo\"/></layout>";
    TNLayout layout;
    std::string msg;
    ASSERT_FALSE(TNLayoutXML::Read(older, layout, &msg)) << msg;
    // Fields and graphics both implement IPictFormat, so one cast serves either kind. The layout
    // is captured by reference, and the words are read at the time of each call.
    auto word = [&layout](LayoutObject::Key key) {
        return dynamic_cast<const IPictFormat&>(*layout.GetObjectStore().GetObject(key)).GetPictFormat();
    };
    // The older number 0 becomes the proportional bit alone, 2 adds it to scale to fit, and a
    // container without the attribute reads as reduce with the same bit.
    EXPECT_EQ(word(1), IPictFormat::kProportional) << "cropped";
    EXPECT_EQ(word(2), uint16_t(FieldLayoutObject::kPictureScaleToFit) | IPictFormat::kProportional);
    EXPECT_EQ(word(3), uint16_t(FieldLayoutObject::kPictureReduce) | IPictFormat::kProportional);
    EXPECT_EQ(word(4), GraphicLayoutObject::kPlacedDefault) << "a placed picture fills its bounds";

    // This word leaves out the proportional bit and has two bits given as plain numbers. It comes
    // back unchanged only if the reader adds nothing to a word in the newer form and masks nothing
    // away.
    const uint16_t centredBottom = uint16_t(FieldLayoutObject::kPictureReduce) | IPictFormat::kAlignBottom | 0x0040 | 0x8000;
    const uint16_t rightTop = uint16_t(FieldLayoutObject::kPictureScaleToFit) | IPictFormat::kProportional
        | IPictFormat::kAlignRight | IPictFormat::kAlignTop | IPictFormat::kPreservePDFTransparency;
    dynamic_cast<FieldLayoutObject&>(*layout.GetObjectStore().GetObject(1)).SetPictFormat(centredBottom);
    dynamic_cast<GraphicLayoutObject&>(*layout.GetObjectStore().GetObject(4)).SetPictFormat(rightTop);
    const std::string xml = TNLayoutXML::Write(layout);
    // The older attribute is read but no longer written. The newer name does not contain the older
    // one, so the search cannot match it by accident.
    EXPECT_EQ(xml.find("pictureFormat="), std::string::npos) << xml;
    TNLayout back;
    ASSERT_FALSE(TNLayoutXML::Read(xml, back, &msg)) << msg;
    EXPECT_TRUE(back.SameAs(layout));
    TNLayout other(back);
    // The bottom bit is set in the word, so the exclusive or clears it and leaves the other bits
    // as they are.
    dynamic_cast<FieldLayoutObject&>(*other.GetObjectStore().GetObject(1)).SetPictFormat(centredBottom ^ IPictFormat::kAlignBottom);
    EXPECT_FALSE(other.SameAs(back)) << "the word tells layouts apart";
    EXPECT_EQ(dynamic_cast<const IPictFormat&>(*back.GetObjectStore().GetObject(1)).GetPictFormat(), centredBottom);
    EXPECT_EQ(dynamic_cast<const IPictFormat&>(*back.GetObjectStore().GetObject(4)).GetPictFormat(), rightTop);

    // Words out of range, and older sizings that never existed, are refused.
    for (const char* attr : { "pictFormat=\"65536\"", "pictFormat=\"-1\"", "pictureFormat=\"3\"" }) {
        TNLayout target;
        // The first two words lie just beyond either end of 16 bits, and the older sizing 3
        // follows the 2 accepted above.
        const std::string bad = "<layout><object key=\"1\" kind=\"1\" bounds=\"0 0 10 10\" " + std::string(attr) + "/></layout>";
        EXPECT_EQ(TNLayoutXML::Read(bad, target, &msg).Code(), TNLayoutXML::kErrBadContent) << attr;
    }
}

TEST(TNLayoutXML, BadInputFailsCleanlyAndLeavesTargetAlone)
{
    auto l = tn::test::MakeSampleLayout();
    std::string good = TNLayoutXML::Write(*l);
    // The 5000 objects are not closed. The expected code is bad content and not malformed, so the
    // reader must give up at the nesting itself, before it comes to the end of the text and misses
    // the closing tags.
    std::string deep = "<layout>";
    for (int i = 0; i < 5000; ++i)
        deep += "<object key=\"1\" kind=\"8\">";
    std::string many = "<layout><part type=\"4\" height=\"1\"><style>";
    // Counting up to and including the limit gives one value more than allowed, even without the
    // elements around them.
    for (size_t i = 0; i <= TNLayoutXML::kMaxElements; ++i)
        many += "<value component=\"self\" state=\"normal\" property=\"color\">text:x</value>";
    many += "</style></part></layout>";
    // Each object names the next as its container and the last one names the first, which closes a
    // ring of 100001 objects. Containers are named before they appear, so they can only be checked
    // once all objects are known, and a check that recursed along the ring would go very deep.
    std::string chain = "<layout>";
    for (size_t i = 1; i <= 100000; ++i)
        chain += "<object key=\"" + std::to_string(i) + "\" kind=\"8\" container=\"" + std::to_string(i + 1) + "\"/>";
    chain += "<object key=\"100001\" kind=\"8\" container=\"1\"/></layout>";
    // Type 3 may occur more than once, so 300 of them fail on their number. Type 4 given twice is
    // refused as a duplicate in the table below.
    std::string parts = "<layout>";
    for (int i = 0; i < 300; ++i)
        parts += "<part type=\"3\" height=\"1\"/>";
    parts += "</layout>";
    std::string guides = "<layout>";
    // The loop adds one guide more than kMaxGuides.
    for (short i = 0; i <= GuideList::kMaxGuides; ++i)
        guides += "<guide type=\"1\" position=\"5\"/>";
    guides += "</layout>";
    std::string replaced = good;
    // The 8 is the length of kind="9". The sample must contain an object of that kind, or find
    // gives no position and replace throws.
    replaced.replace(replaced.find("kind=\"9\""), 8, "kind=\"99\"");
    struct Case { const char* what; std::string xml; int16_t code; };
    // The codes fall into four groups: text that is not well-formed XML is malformed, a document
    // type declaration is forbidden, well-formed XML that is no proper layout is bad content, and
    // input beyond a limit is too large. The huge input consists of spaces only and still counts
    // as too large, so its size is judged before its form. Most rows have a single mistake, so
    // that the expected code can be traced to one check in the reader.
    const Case cases[] = {
        { "empty", "", TNLayoutXML::kErrMalformed },
        { "not XML", "layout", TNLayoutXML::kErrMalformed },
        { "truncated", good.substr(0, good.size() / 2), TNLayoutXML::kErrMalformed },
        { "billion laughs", "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><layout name=\"&b;\"/>",
            TNLayoutXML::kErrForbidden },
        { "external entity", "<!DOCTYPE l [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><layout name=\"&x;\"/>", TNLayoutXML::kErrForbidden },
        { "undeclared entity", "<layout name=\"&x;\"/>", TNLayoutXML::kErrMalformed },
        { "deep nesting", deep, TNLayoutXML::kErrBadContent },
        { "huge count", many, TNLayoutXML::kErrTooLarge },
        { "long container cycle", chain, TNLayoutXML::kErrBadContent },
        { "too many parts", parts, TNLayoutXML::kErrTooLarge },
        { "too many guides", guides, TNLayoutXML::kErrTooLarge },
        { "unknown guide type", "<layout><guide type=\"3\" position=\"5\"/></layout>", TNLayoutXML::kErrBadContent },
        { "guide off the layout", "<layout><guide type=\"2\" position=\"32001\"/></layout>", TNLayoutXML::kErrBadContent },
        { "huge input", std::string(TNLayoutXML::kMaxInputBytes + 1, ' '), TNLayoutXML::kErrTooLarge },
        { "wrong root", "<form/>", TNLayoutXML::kErrBadContent },
        { "unknown element", "<layout><script/></layout>", TNLayoutXML::kErrBadContent },
        { "unknown kind", replaced, TNLayoutXML::kErrBadContent },
        { "bad number", "<layout width=\"12x\"/>", TNLayoutXML::kErrBadContent },
        { "out of range", "<layout><part type=\"4\" height=\"70000\"/></layout>", TNLayoutXML::kErrBadContent },
        { "negative header size", "<layout tableHeaderSize=\"-1\"/>", TNLayoutXML::kErrBadContent },
        { "duplicate part", "<layout><part type=\"4\" height=\"1\"/><part type=\"4\" height=\"1\"/></layout>", TNLayoutXML::kErrBadContent },
        { "duplicate key", "<layout><object key=\"3\" kind=\"5\"/><object key=\"3\" kind=\"5\"/></layout>", TNLayoutXML::kErrBadContent },
        { "missing container", "<layout><object key=\"3\" kind=\"5\" container=\"4\"/></layout>", TNLayoutXML::kErrBadContent },
        { "self container", "<layout><object key=\"3\" kind=\"8\" container=\"3\"/></layout>", TNLayoutXML::kErrBadContent },
        { "bad bounds", "<layout><object key=\"3\" kind=\"5\" bounds=\"1 2 3\"/></layout>", TNLayoutXML::kErrBadContent },
        { "bad style value", "<layout><object key=\"3\" kind=\"5\"><style><value component=\"self\" state=\"normal\" property=\"color\">color:#q</value></style></object></layout>",
            TNLayoutXML::kErrBadContent },
        { "unknown attribute", "<layout><object key=\"3\" kind=\"5\" evil=\"1\"/></layout>", TNLayoutXML::kErrBadContent },
        { "picture not base64", "<layout><object key=\"3\" kind=\"3\" picture=\"PNGf=ab!d\"/></layout>", TNLayoutXML::kErrBadContent },
        { "picture padding inside", "<layout><object key=\"3\" kind=\"3\" picture=\"PNGf=ab==abcd\"/></layout>", TNLayoutXML::kErrBadContent },
        { "picture stream twice", "<layout><object key=\"3\" kind=\"3\" picture=\"PNGf=abcd;PNGf=abcd\"/></layout>", TNLayoutXML::kErrBadContent },
        { "picture without type", "<layout><object key=\"3\" kind=\"3\" picture=\"abcd\"/></layout>", TNLayoutXML::kErrBadContent },
        { "portal sort entry", "<layout><object key=\"3\" kind=\"9\" sort=\"4:7:0\"/></layout>", TNLayoutXML::kErrBadContent },
        { "trigger twice", "<layout><trigger event=\"102\" script=\"1\"/><trigger event=\"102\" script=\"2\"/></layout>",
            TNLayoutXML::kErrBadContent },
        { "object trigger twice", "<layout><object key=\"3\" kind=\"5\"><trigger event=\"1\"/><trigger event=\"1\"/></object></layout>",
            TNLayoutXML::kErrBadContent },
        { "trigger without event", "<layout><trigger script=\"1\"/></layout>", TNLayoutXML::kErrBadContent },
        { "trigger of event 0", "<layout><trigger event=\"0\"/></layout>", TNLayoutXML::kErrBadContent },
        { "trigger of script 0", "<layout><trigger event=\"1\" script=\"0\"/></layout>", TNLayoutXML::kErrBadContent },
        { "trigger mode unknown", "<layout><trigger event=\"1\" modes=\"8\"/></layout>", TNLayoutXML::kErrBadContent },
        { "trigger attribute unknown", "<layout><trigger event=\"1\" run=\"yes\"/></layout>", TNLayoutXML::kErrBadContent },
        { "trigger in a part", "<layout><part type=\"4\" height=\"1\"><trigger event=\"1\"/></part></layout>",
            TNLayoutXML::kErrBadContent },
        { "tab order not a number", "<layout><object key=\"3\" kind=\"1\" tabOrder=\"1 x\"/></layout>", TNLayoutXML::kErrBadContent },
        { "tab order empty entry", "<layout><object key=\"3\" kind=\"1\" tabOrder=\"1  2\"/></layout>", TNLayoutXML::kErrBadContent },
        { "tab order out of range", "<layout><object key=\"3\" kind=\"1\" tabOrder=\"40000\"/></layout>", TNLayoutXML::kErrBadContent },
        { "step on a field", "<layout><object key=\"3\" kind=\"1\"><step id=\"16\"/></object></layout>", TNLayoutXML::kErrBadContent },
        { "step twice", "<layout><object key=\"3\" kind=\"10\"><step id=\"16\"/><step id=\"6\"/></object></layout>",
            TNLayoutXML::kErrBadContent },
        { "step of id 0", "<layout><object key=\"3\" kind=\"10\"><step id=\"0\"/></object></layout>", TNLayoutXML::kErrBadContent },
        { "step with a stray element", "<layout><object key=\"3\" kind=\"8\"><step id=\"16\"><style/></step></object></layout>",
            TNLayoutXML::kErrBadContent },
        { "step setting twice", "<layout><object key=\"3\" kind=\"14\"><step id=\"1\"><text n=\"1\">a</text><text n=\"1\">b</text></step></object></layout>",
            TNLayoutXML::kErrBadContent },
        { "step outside an object", "<layout><step id=\"16\"/></layout>", TNLayoutXML::kErrBadContent },
    };
    for (const auto& c : cases) {
        // Every case gets its own copy of the sample, so a change made by one bad text cannot hide
        // behind another.
        TNLayout target(*l);
        std::string msg;
        Error e = TNLayoutXML::Read(c.xml, target, &msg);
        EXPECT_EQ(e.Code(), c.code) << c.what << ": " << msg;
        // Callers show this message, so each refusal has to give a reason and not just a code.
        EXPECT_FALSE(msg.empty()) << c.what;
        EXPECT_TRUE(target.SameAs(*l)) << c.what << " changed the target";
    }
}

// A layout written before the version mark holds the old object flag bits:
// each reads as the bit that means the same now, bits the old word did not
// use are kept, and the layout is written back in the current form, which
// reads again without a second mapping.
TEST(TNLayoutXML, ALayoutWithoutVersionReadsItsOldObjectFlags)
{
    using LO = LayoutObject;
    // Each row pairs the old word with the flags it must read as. Single bits show the mapping one
    // at a time: old 0x8 reads as anchored to the bottom, old 0x200 as locked. Combined words such
    // as 0x7, which becomes left, top and right together, show that the bits are mapped
    // independently of each other.
    const struct {
        uint32_t old, now;
    } cases[] = {
        { 0x7, LO::kAnchorLeft | LO::kAnchorTop | LO::kAnchorRight },
        { 0x8, LO::kAnchorBottom },
        { 0x10, LO::kSlideLeft },
        { 0x20, LO::kSlideUp },
        { 0x40, LO::kNonPrinting },
        { 0x80, LO::kDeleted },
        { 0x100, LO::kSelected },
        { 0x200, LO::kLocked },
        { 0x10000, LO::kSlideShrinkEnclosing },
        { 0x1000 | 0x4000 | 0x8000 | 0x4000000,
            LO::kLineFlippedHorizontally | LO::kHiddenInTable | LO::kSlideUpDirectlyAbove | LO::kNewFieldColumn },
        { 0x2 | 0x20 | 0x200 | 0x2000, LO::kAnchorTop | LO::kSlideUp | LO::kLocked | LO::kLineFlippedVertically },
    };
    // The root has no version attribute, which is what makes the reader map the flags.
    std::string old = "<layout name=\"Old\">";
    for (size_t i = 0; i < std::size(cases); ++i)
        old += "<object key=\"" + std::to_string(i + 1) + "\" kind=\"5\" bounds=\"0 0 10 10\" flags=\""
            + std::to_string(cases[i].old) + "\"/>";
    old += "</layout>";
    TNLayout layout;
    std::string msg;
    ASSERT_FALSE(TNLayoutXML::Read(old, layout, &msg)) << msg;
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(layout.GetObjectStore().GetObject(LO::Key(i + 1))->GetFlags(), cases[i].now) << std::hex << cases[i].old;

    const std::string xml = TNLayoutXML::Write(layout);
    // The version must be the first attribute of the root, as the search text runs on from the tag
    // name.
    EXPECT_NE(xml.find("<layout version=\"" + std::to_string(TNLayoutXML::kVersion) + "\""), std::string::npos) << xml;
    TNLayout back;
    ASSERT_FALSE(TNLayoutXML::Read(xml, back, &msg)) << msg;
    EXPECT_TRUE(back.SameAs(layout));
    // Key 8 is the row with the old 0x200, which became locked on the first reading. Mapped a
    // second time, its new bit 0x2 would be taken for the old one and turn into anchored to the
    // top.
    EXPECT_EQ(back.GetObjectStore().GetObject(8)->GetFlags(), uint32_t(LO::kLocked)) << "0x2 is read as it is";

    // A version this program does not know is refused, and so is a damaged one.
    for (const char* version : { "3", "0", "two", "" }) {
        TNLayout target(layout);
        // The versions are one that is too new, zero, a word and an empty text. An empty version
        // is not treated like a missing one, which would have been read with the old flags.
        const std::string newer = "<layout version=\"" + std::string(version) + "\"><object key=\"1\" kind=\"5\"/></layout>";
        EXPECT_EQ(TNLayoutXML::Read(newer, target, &msg).Code(), TNLayoutXML::kErrBadContent) << version;
        EXPECT_FALSE(msg.empty());
        EXPECT_TRUE(target.SameAs(layout)) << version;
    }
}
