// The data formats, picture format and quick find of the selected objects
// as the inspector shows them, and the four switches of its format panels,
// over the patient form in layout mode with a placed picture and a text
// showing a merge field added.
#include "CommandOutput.h"
#include "LayoutModeFixture.h"

#include "layoutmode/LAY_TextObject.h"
#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/SelectionPropMgr.h"

#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GraphicLayoutObject.h"
#include "Trellis/IPictFormat.h"
#include "Trellis/LayoutObjectText.h"
#include "Trellis/TextLayoutObject.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using LO = Vireo::LayoutObject;
using F = Vireo::FieldLayoutObject;

constexpr LO::Key kLastNameLabel = 3, kLastName = 4, kFirstName = 6, kBirthDate = 8, kVisit = 16, kQuantity = 18,
                  kAmount = 25, kPhoto = 35;

class SelectionFormatsTest : public tn::test::LayoutModeTest {
protected:
    void SetUp() override
    {
        tn::test::LayoutModeTest::SetUp();
        auto picture = std::make_unique<Vireo::GraphicLayoutObject>();
        picture->SetBounds({ 200, 620, 260, 700 });
        ASSERT_FALSE(Store().AddObject(std::move(picture), LO::kNoObjectKey, &m_picture));
        auto merged = std::make_unique<Vireo::TextLayoutObject>();
        merged->SetText(u"Due <<Invoices::Amount>>");
        merged->SetTextFlags(Vireo::ITextFlags::kExpanded);
        merged->SetBounds({ 200, 20, 220, 200 });
        ASSERT_FALSE(Store().AddObject(std::move(merged), LO::kNoObjectKey, &m_merged));
        // The portal's date field shows the visit's time instead.
        Field(kVisit).SetFieldName(u"Appointments::Time");
    }
    PropProxy& Proxy(PropBase::Key key) { return *PropGroupProxy::GetSelectionPropsProxy().GetProxy(key); }
    F& Field(LO::Key key) { return dynamic_cast<F&>(Object(key)); }

    LO::Key m_picture = LO::kNoObjectKey, m_merged = LO::kNoObjectKey;
};

constexpr PropBase::Key kSwitches[] = { PropBase::kFormatNumberEnabled, PropBase::kFormatDateEnabled,
    PropBase::kFormatTimeEnabled, PropBase::kFormatGraphicEnabled };

// Each panel is on for what some selected object shows; with nothing
// selected all are on for the formats of new objects, unless a part is
// selected or text is being edited.
TEST_F(SelectionFormatsTest, TheFormatPanelsAreOnForWhatTheSelectionShows)
{
    const LO::Key picture = m_picture, merged = m_merged;
    const struct {
        const char* what;
        std::vector<LO::Key> selection;
        int16_t part;
        bool number, date, time, graphic;
    } cases[] = {
        { "nothing", {}, -1, true, true, true, true },
        { "a part", {}, 0, false, false, false, false },
        { "a text field", { kLastName }, -1, false, false, false, false },
        { "a plain text", { kLastNameLabel }, -1, false, false, false, false },
        { "a number field", { kQuantity }, -1, true, false, false, false },
        { "a date field", { kBirthDate }, -1, false, true, false, false },
        { "a time field", { kVisit }, -1, true, false, true, false },
        { "a merge field", { merged }, -1, true, true, true, false },
        { "a container", { kPhoto }, -1, false, false, false, true },
        { "a picture", { picture }, -1, false, false, false, true },
        { "number and date", { kAmount, kBirthDate }, -1, true, true, false, false },
        { "text and container", { kLastName, kPhoto }, -1, false, false, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_w->SetSelectedPartIndex(c.part);
        Select(c.selection);
        const bool expected[] = { c.number, c.date, c.time, c.graphic };
        for (size_t i = 0; i < std::size(kSwitches); ++i) {
            EXPECT_EQ(Proxy(kSwitches[i]).GetValueBool(), expected[i]) << kSwitches[i];
            EXPECT_FALSE(Proxy(kSwitches[i]).GetMixed()) << kSwitches[i];
        }
    }
    m_w->SetSelectedPartIndex(-1);

    // While a layout text is edited nothing is selected, and the panels stay off.
    Select({});
    ASSERT_FALSE(LAY_EnterLayoutText(*m_w, kLastNameLabel, false, true));
    m_w->UpdateWindow();
    ASSERT_EQ(Store().GetSelectedCount(), 0u);
    ASSERT_TRUE(m_w->HasActiveText());
    m_w->GetSelectionPropMgr().AnalyzeSelectedObjects(LO::kNoObjectKey, true);
    for (PropBase::Key key : kSwitches)
        EXPECT_FALSE(Proxy(key).GetValueBool()) << key;
    LAY_ExitLayoutText(*m_w);
}

// A text showing a merge field has number, date and time formats of its
// own; beside a field of one kind its format makes the field's mixed only
// where they differ.
TEST_F(SelectionFormatsTest, AMergeFieldShowsItsFormatsBesideAFieldsAndMakesThemMixedWhereTheyDiffer)
{
    using N = Vireo::TNumericStyle;
    using D = Vireo::TDateStyle;
    Vireo::BaseExtendedAttrs& text = Object(m_merged).GetBaseExtendedAttrs();
    text.number.flags = N::kCurrency | N::kFixedDecimals;
    text.number.decimalDigits = 3;
    text.date.formatType = D::kLong;
    text.time.flags = Vireo::TTimeStyle::k24Hour;
    Select({ m_merged });
    EXPECT_EQ(Proxy(PropBase::kNumFormatTypeCombined).GetValueUShort(), N::kCurrency);
    EXPECT_EQ(Proxy(PropBase::kNumDecimalDigits).GetValueShort(), 3);
    EXPECT_EQ(Proxy(PropBase::kDateFormatType).GetValueUShort(), D::kLong);
    EXPECT_FALSE(Proxy(PropBase::kDateFormatAsSep).GetApplicable()) << "a long date has no separator";
    EXPECT_TRUE(Proxy(PropBase::kTime24HrNotation).GetValueBool());

    // The amount shares the decimals and differs in the format type.
    Object(kAmount).GetBaseExtendedAttrs().number = text.number;
    Object(kAmount).GetBaseExtendedAttrs().number.flags = N::kFixedDecimals;
    Object(kBirthDate).GetBaseExtendedAttrs().date.formatType = D::kLong;
    const struct {
        const char* what;
        std::vector<LO::Key> selection;
        PropBase::Key key;
        bool applicable, mixed;
    } cases[] = {
        { "number types", { kAmount, m_merged }, PropBase::kNumFormatTypeCombined, true, true },
        { "decimals alike", { kAmount, m_merged }, PropBase::kNumDecimalDigits, true, false },
        { "only the text shows a time", { kAmount, m_merged }, PropBase::kTime24HrNotation, true, false },
        { "dates alike", { kBirthDate, m_merged }, PropBase::kDateFormatType, true, false },
        { "a date field has no number", { kBirthDate }, PropBase::kNumFormatTypeCombined, false, false },
        { "a plain text has no format", { kLastNameLabel }, PropBase::kDateFormatType, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.selection);
        EXPECT_EQ(Proxy(c.key).GetApplicable(), c.applicable) << c.key;
        EXPECT_EQ(Proxy(c.key).GetMixed(), c.mixed) << c.key;
    }
    Object(kBirthDate).GetBaseExtendedAttrs().date.formatType = D::kNumeric;
    Select({ kBirthDate, m_merged });
    EXPECT_TRUE(Proxy(PropBase::kDateFormatType).GetMixed());
    EXPECT_TRUE(Proxy(PropBase::kDateFormatAsSep).GetApplicable()) << "the first read decides";
}

// A time field shows only the decimals of its number format, and none of
// it when concealed; a number beside it keeps its own format.
TEST_F(SelectionFormatsTest, ATimeFieldShowsOnlyTheDecimalsOfItsNumberFormat)
{
    Object(kVisit).GetBaseExtendedAttrs().number.decimalDigits = 4;
    const struct {
        const char* what;
        uint8_t display;
        std::vector<LO::Key> selection;
        bool typeApplicable, decimalsApplicable, negativeApplicable;
    } cases[] = {
        { "typed", F::kEditBox, { kVisit }, false, true, false },
        { "concealed", F::kConcealed, { kVisit }, false, false, false },
        { "beside a number", F::kEditBox, { kVisit, kQuantity }, false, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Field(kVisit).SetDisplayType(c.display);
        Select(c.selection);
        EXPECT_EQ(Proxy(PropBase::kNumFormatTypeCombined).GetApplicable(), c.typeApplicable);
        EXPECT_EQ(Proxy(PropBase::kNumDecimalDigits).GetApplicable(), c.decimalsApplicable);
        EXPECT_EQ(Proxy(PropBase::kNumNegativeStyle).GetApplicable(), c.negativeApplicable);
        EXPECT_TRUE(Proxy(PropBase::kTimeFormatType).GetApplicable());
    }
    Field(kVisit).SetDisplayType(F::kEditBox);
    Select({ kVisit });
    EXPECT_EQ(Proxy(PropBase::kNumDecimalDigits).GetValueShort(), 4);
}

// A container field shows its own picture format and can use the web
// viewer; a placed picture fills its bounds and has no field switches, nor
// has a selection holding one.
TEST_F(SelectionFormatsTest, AContainerAndAPlacedPictureShowTheirPictureFormats)
{
    Field(kPhoto).SetPictureFormat(F::kPictureReduce);
    const struct {
        const char* what;
        std::vector<LO::Key> selection;
        bool sizingMixed;
        uint16_t sizing;
        bool webViewerApplicable;
    } cases[] = {
        { "the container", { kPhoto }, false, F::kPictureReduce, true },
        { "the picture", { m_picture }, false, F::kPictureScaleToFit, false },
        // The picture cannot take the container's switches.
        { "both", { kPhoto, m_picture }, true, F::kPictureReduce, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.selection);
        EXPECT_TRUE(Proxy(PropBase::kGraphicSizing).GetApplicable());
        EXPECT_EQ(Proxy(PropBase::kGraphicSizing).GetMixed(), c.sizingMixed);
        if (!c.sizingMixed) {
            EXPECT_EQ(Proxy(PropBase::kGraphicSizing).GetValueUShort(), c.sizing);
        }
        EXPECT_EQ(Proxy(PropBase::kGraphicUseWebViewer).GetApplicable(), c.webViewerApplicable);
    }
    Select({ kAmount });
    EXPECT_FALSE(Proxy(PropBase::kGraphicSizing).GetApplicable()) << "a number field shows no picture";
}

// The inspector's picture keys reach the whole word of a container and of a
// placed picture, one undo step each, and the file keeps the word.
TEST_F(SelectionFormatsTest, PictureKeysSetTheWholeWordAndTheFileKeepsIt)
{
    using P = Vireo::IPictFormat;
    const LO::Key picture = m_picture;
    const struct {
        LO::Key key;
        PropBase::Key prop;
        uint16_t value, word;
    } cases[] = {
        { kPhoto, PropBase::kGraphicVertAlignment, P::kAlignBottom, uint16_t(F::kPictureReduce) | P::kProportional | P::kAlignBottom },
        { kPhoto, PropBase::kGraphicHorizAlignment, 0, uint16_t(F::kPictureReduce) | P::kProportional | P::kAlignBottom },
        { picture, PropBase::kGraphicHorizAlignment, P::kAlignRight, uint16_t(F::kPictureScaleToFit) | P::kAlignRight },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prop);
        Select({ c.key });
        auto& target = dynamic_cast<P&>(Object(c.key));
        if (target.GetPictFormat() == c.word) {
            Proxy(c.prop).SetValueUShort(c.value);
            EXPECT_EQ(target.GetPictFormat(), c.word) << "unchanged";
            continue;
        }
        OneUndoStep([&] { Proxy(c.prop).SetValueUShort(c.value); },
            [&] { EXPECT_EQ(target.GetPictFormat(), c.word); });
    }
    const uint16_t container = dynamic_cast<P&>(Object(kPhoto)).GetPictFormat();
    const std::unique_ptr<LO> stored = Stored(kPhoto);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(dynamic_cast<const P&>(*stored).GetPictFormat(), container);
    const std::string path = m_fu->GetHBFile().GetPath().string();
    const std::string count = tn::test::CommandOutput("sqlite3 -readonly '" + path
        + "' \"SELECT count(*) FROM store WHERE instr(CAST(v AS TEXT), 'pictFormat=' || char(34) || '"
        + std::to_string(container) + "' || char(34)) > 0\"");
    EXPECT_NE(count, "0\n") << "the layout as sqlite3 reads it from " << path;
    EXPECT_FALSE(count.empty());
}

// Quick find searches fields, which may be left out, and texts with merge
// fields; other objects say nothing about it.
TEST_F(SelectionFormatsTest, QuickFindShowsWhetherTheSearchedObjectsAreIncluded)
{
    Field(kFirstName).SetFieldFlags(Field(kFirstName).GetFieldFlags() | F::kNoQuickFind);
    const struct {
        const char* what;
        std::vector<LO::Key> selection;
        bool applicable, mixed, included;
    } cases[] = {
        { "a field", { kLastName }, true, false, true },
        { "a field left out", { kFirstName }, true, false, false },
        { "both fields", { kLastName, kFirstName }, true, true, true },
        { "a merge field", { m_merged }, true, false, true },
        { "a plain text", { kLastNameLabel }, false, false, false },
        { "a picture", { m_picture }, false, false, false },
        { "a plain text beside a field left out", { kLastNameLabel, kFirstName }, true, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.selection);
        const PropProxy& quickFind = Proxy(PropBase::kFieldQuickFind);
        EXPECT_EQ(quickFind.GetApplicable(), c.applicable);
        EXPECT_EQ(quickFind.GetMixed(), c.mixed);
        if (c.applicable && !c.mixed) {
            EXPECT_EQ(quickFind.GetValueBool(), c.included);
        }
    }
}

}
