/*
 * Collects the settings of layout objects into a PropGroup and builds the string lists that format
 * menus show. The Set methods add one object's values to a group that several objects may share,
 * so a value can end up mixed, and whether a property applies can depend on the objects examined
 * earlier. Many menu texts are made by formatting a fixed sample date or number with the style in
 * question, so they follow the locale. The order of adding matters, since some lists are made from
 * values that the same method has just put into the group.
 */
#include "layoutmode/LayoutObjectAnalyzer.h"

#include "layoutmode/PropDateFormatter.h"
#include "layoutmode/PropFieldFormatter.h"
#include "layoutmode/PropFormatter.h"
#include "layoutmode/PropGroup.h"
#include "layoutmode/PropNumberFormatter.h"
#include "layoutmode/PropTextFormatter.h"
#include "layoutmode/SelectionPropMgr.h"
#include "TextStyleColor.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XResString.h"

#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBValueList.h"
#include "Stratum/DBValueListCatalog.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/ApplyFormat.h"
#include "Trellis/ExtendedAttrs.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutObjectText.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <tuple>
#include <vector>

namespace {

constexpr int16_t kStrings = 329, kUnitStrings = 129;
constexpr int16_t kNoElement = 193, kFirstSeparator = 207, kSpaceSeparator = 208;
constexpr int16_t kFirstFurtherSeparator = 2269, kLastSeparator = 2278, kLastJapaneseSeparator = 2282;
constexpr int16_t kFirstKeyboardType = 278, kKeyboardTypeCount = 9;
constexpr int16_t kAsEnteredDate = 169, kCustomDate = 223, kShortSystemDate = 224, kLongSystemDate = 225;
constexpr int16_t kNoAccessFieldName = 1292;
constexpr int16_t kNegativeSample = 12, kNoCurrencyPosition = 396;
// The second format type that joins its parts with one character.
constexpr uint16_t kOtherSeparatedDate = 7;

// The first byte is the index of the last; 127 is a separator line.
constexpr uint8_t kDateElementMenu[] = { 15, 0, 127, 1, 2, 3, 127, 4, 5, 6, 127, 9, 10, 127, 7, 8 };
constexpr uint8_t kJDateElementMenu[] = { 22, 0, 127, 1, 2, 3, 16, 17, 127, 4, 5, 6, 127, 9, 10, 11, 12, 127, 7, 8,
    13, 14, 15 };
// GetDateElementStrings reads up to the index in the first byte, so a menu edited without its
// count would be cut short or read past its end. Here 16 bytes begin with 15.
static_assert(std::size(kDateElementMenu) == kDateElementMenu[0] + 1u);
static_assert(std::size(kJDateElementMenu) == kJDateElementMenu[0] + 1u);

// The format types shown by their sample, in menu order.
constexpr uint8_t kSampledDateTypes[] = { 2, 7, 3, 4, 5, 6 };
// Types 5 and 4 change places here. The order also decides which of two types with the same sample
// text is kept, because GetDateFormatTypeStrings keeps the first.
constexpr uint8_t kJSampledDateTypes[] = { 2, 7, 3, 5, 4, 6 };

// The one date every menu entry shows, the same in every window.
int64_t SampleDay() { return Vireo::DBData::DayNumber(2025, 11, 23); }

using F = Vireo::FieldLayoutObject;

// The engine field a field object names as "occurrence::field", wherever
// the occurrence is.
struct NamedField {
    uint64_t alias = 0, table = 0, field = 0;
    Vireo::DBFieldDefinition def;
};

// Splits a name such as Orders::Total at the first :: and looks up the occurrence, then its table,
// then the field in that table. A lookup that gives 0 has failed, and the ones after it are
// skipped. A nonzero result of GetFieldDefinition is a failure as well. On false, out may be
// partly filled and must not be used.
bool ResolveNamedField(const TNDocWindow& window, const F& object, NamedField& out)
{
    const Vireo::unistring& name = object.GetFieldName();
    const size_t split = name.find(u"::");
    if (split == Vireo::unistring::npos)
        return false;
    const Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    out.alias = schema.FindTableAlias(name.substr(0, split));
    out.table = out.alias ? schema.GetAliasTable(out.alias) : 0;
    out.field = out.table ? schema.FindField(out.table, name.substr(split + 2)) : 0;
    return out.field && !schema.GetFieldDefinition(out.table, out.field, out.def);
}

}

void GetDateSepStrings(bool japanese, UnistringVectorValue& list)
{
    list.push_back(XGetResString(kStrings, kFirstSeparator));
    list.push_back(XGetResString(kStrings, kSpaceSeparator));
    // The two fixed entries come first, so the list has 12 entries, or 16 with Japanese formats.
    const int16_t last = japanese ? kLastJapaneseSeparator : kLastSeparator;
    for (int16_t i = kFirstFurtherSeparator; i <= last; ++i)
        list.push_back(XGetResString(kStrings, i));
}

void GetNumNegativeStrings(const Vireo::TNWindowModel& window, UnistringVectorValue& list)
{
    const Vireo::DBLocale& locale = window.GetFileUser().GetLocale();
    Vireo::DBData sample;
    sample.SetAsText(XGetResString(kUnitStrings, kNegativeSample), Vireo::DBDataType::kText, locale);
    // There is one entry for each style from 0 up, so an entry's position is its style number;
    // SetNumProps relies on this when it picks a sample.
    for (uint8_t n = 0; n <= Vireo::ApplyFormat::kLastNegativeStyle; ++n) {
        // Every part of the style is empty but the negative style.
        const Vireo::TNumericStyle style { .flags = 0, .charStyle = 0, .negativeStyle = n, .currency = {},
            .thousandsSeparator = 0, .decimalPoint = 0, .negativeColor = 0, .decimalDigits = 0, .trueText = {},
            .falseText = {} };
        list.push_back(Vireo::ApplyFormat::ApplyNumFormat(locale, sample, style));
    }
}

// The first entry is the number without currency; the rest show the currency at the places the
// negative style allows. With $ as the currency, a leading sign as in -5 gives $-5, -$5 and -5$,
// and a trailing one as in 5- gives $5-, 5$- and 5-$. A style that is neither gives four, as (5)
// would: $(5), ($5), (5$) and (5)$.
void GetNumNotationStrings(const Vireo::unistring& currency, const Vireo::unistring& sample, uint8_t negativeStyle,
    bool asEntered, UnistringVectorValue& list)
{
    list.push_back(asEntered ? XGetResString(kStrings, kNoCurrencyPosition) : sample);
    // A style beyond the known ones has no places for the currency, so the list ends after its
    // first entry.
    if (negativeStyle > Vireo::ApplyFormat::kLastNegativeStyle)
        return;
    namespace AF = Vireo::ApplyFormat;
    const bool leading = negativeStyle == AF::kLeadingMinus || negativeStyle == AF::kLeadingTriangle;
    const bool trailing = negativeStyle == AF::kTrailingMinus || negativeStyle == AF::kTrailingTriangle;
    // Before the sign, after a leading one, before a trailing one, at the end.
    const size_t end = sample.size();
    std::vector<size_t> places { 0 };
    if (!trailing)
        places.push_back(std::min<size_t>(1, end));
    if (!leading)
        places.push_back(end ? end - 1 : 0);
    places.push_back(end);
    for (size_t at : places) {
        Vireo::unistring text = sample.substr(0, at);
        text += currency;
        text += sample.substr(at);
        list.push_back(std::move(text));
    }
}

UnistringVectorValue LayoutObjectAnalyzer::GetNumNegativeStrings(const TNDocWindow& window)
{
    UnistringVectorValue list;
    ::GetNumNegativeStrings(window, list);
    return list;
}

UnistringVectorValue LayoutObjectAnalyzer::GetNumNotationStrings(const Vireo::unistring& currency,
    const Vireo::unistring& sample, uint8_t negativeStyle, bool asEntered)
{
    UnistringVectorValue list;
    ::GetNumNotationStrings(currency, sample, negativeStyle, asEntered, list);
    return list;
}

UnistringVectorValue LayoutObjectAnalyzer::GetDateSepStrings(const TNDocWindow& window)
{
    UnistringVectorValue list;
    ::GetDateSepStrings(PropDateFormatter::GetUseJDateFormat(window), list);
    return list;
}

// Keys are format types, and the list's order is the menu's order. With firstOnly the list is just
// the as-entered entry with key 0, and neither the selection nor the locale is read.
UnistringKeyVectorValue LayoutObjectAnalyzer::GetDateFormatTypeStrings(const TNDocWindow& window, bool firstOnly)
{
    UnistringKeyVectorValue list { { 0, XGetResString(kStrings, kAsEnteredDate) } };
    if (firstOnly)
        return list;
    const PropGroup& group = window.GetSelectionPropMgr().GetPropGroup();
    // Starts from the selection's date style, but the separator and character style come from the
    // property group, so the samples match the values held there. SetDateProps must therefore add
    // those two before it asks for this list.
    Vireo::TDateStyle style = window.GetSelectionPropMgr().GetSelectionAttrs().GetExtendedAttrs().date;
    style.separator = char16_t(group.GetProp(PropBase::kDateFormatAsSep)->GetValueUShort());
    style.charStyle = group.GetProp(PropBase::kDateCharStyle)->GetValueUChar();
    const Vireo::DBLocale& locale = PropNumberFormatter::WindowLocale(window);
    const bool japanese = PropDateFormatter::GetUseJDateFormat(window);
    for (uint8_t type : japanese ? kJSampledDateTypes : kSampledDateTypes) {
        style.formatType = type;
        Vireo::unistring text = Vireo::ApplyFormat::FormatDate(SampleDay(), style, locale);
        // Types whose samples read the same are offered once, under the first one's key, so a
        // format type may have no entry of its own. The fixed entries after the loop are added
        // without this test.
        if (std::none_of(list.begin(), list.end(), [&text](const auto& entry) { return entry.second == text; }))
            list.emplace_back(int32_t(type), std::move(text));
    }
    for (auto [type, text] : { std::pair { 1, kCustomDate }, { 8, kShortSystemDate }, { 9, kLongSystemDate } })
        list.emplace_back(type, XGetResString(kStrings, text));
    return list;
}

UnistringKeyVectorValue LayoutObjectAnalyzer::GetDateElementStrings(const TNDocWindow& window)
{
    // The first byte is an index, not a count: in the standard menu the loop goes from 3 to 15,
    // which adds ten elements and three separator lines after the two fixed entries.
    const uint8_t* menu = PropDateFormatter::GetUseJDateFormat(window) ? kJDateElementMenu : kDateElementMenu;
    UnistringKeyVectorValue list { { 0, XGetResString(kStrings, kNoElement) }, { kSeparatorKey, u"-" } };
    const Vireo::DBLocale& locale = PropNumberFormatter::WindowLocale(window);
    // The menu's first two items are the fixed entries above.
    for (size_t i = 3; i <= menu[0]; ++i) {
        const uint8_t code = menu[i];
        if (code == kSeparatorKey) {
            list.emplace_back(kSeparatorKey, u"-");
            continue;
        }
        Vireo::TDateStyle style;
        style.formatType = Vireo::TDateStyle::kCustom;
        // The other elements and the separators are emptied, so the formatted text is one single
        // element of the sample date and nothing else.
        std::fill(std::begin(style.elements), std::end(style.elements), uint32_t(Vireo::TDateStyle::kNone));
        std::fill(std::begin(style.separators), std::end(style.separators), Vireo::unistring());
        style.elements[0] = code;
        list.emplace_back(int32_t(code), Vireo::ApplyFormat::FormatDate(SampleDay(), style, locale));
    }
    return list;
}

UnistringKeyVectorValue LayoutObjectAnalyzer::GetKeyboardTypeStrings()
{
    UnistringKeyVectorValue list;
    for (int16_t k = 0; k < kKeyboardTypeCount; ++k)
        list.emplace_back(int32_t(k), XGetResString(kStrings, int16_t(kFirstKeyboardType + k)));
    return list;
}

Vireo::unistring LayoutObjectAnalyzer::GetPgfSpaceUnitString(Vireo::ParagraphStyle::SpaceUnits units)
{
    using P = Vireo::ParagraphStyle;
    switch (units) {
    case P::kLines:
        return XGetResString(kStrings, 527);
    case P::kPoints:
        return XGetResString(kStrings, 528);
    case P::kCentimeters:
        return XGetResString(kUnitStrings, 1257);
    case P::kInches:
        return XGetResString(kUnitStrings, 1256);
    }
    return {};
}

void LayoutObjectAnalyzer::SetDateProps(PropGroup& group, const Vireo::TDateStyle& date, const TNDocWindow& window)
{
    static constexpr PropBase::Key kElements[] = { PropBase::kDateElement0, PropBase::kDateElement1,
        PropBase::kDateElement2, PropBase::kDateElement3 };
    static constexpr PropBase::Key kSeparators[] = { PropBase::kDateElementSep0, PropBase::kDateElementSep1,
        PropBase::kDateElementSep2, PropBase::kDateElementSep3, PropBase::kDateElementSep4 };
    Prop& type = *group.GetProp(PropBase::kDateFormatType);
    type.AddValueUShort(date.formatType);
    Prop& separator = *group.GetProp(PropBase::kDateFormatAsSep);
    separator.AddValueUShort(uint16_t(date.separator));
    // The first object's format type decides, also when the types differ.
    const uint16_t shown = type.GetValueUShort();
    separator.SetApplicable(shown == Vireo::TDateStyle::kNumeric || shown == kOtherSeparatedDate);
    for (size_t i = 0; i < std::size(kElements); ++i)
        group.GetProp(kElements[i])->AddValueUShort(uint16_t(date.elements[i] & 0xFFFF));
    for (size_t i = 0; i < std::size(kSeparators); ++i)
        group.GetProp(kSeparators[i])->AddValueUnistring(date.separators[i]);
    group.GetProp(PropBase::kDateMonthStyle)->AddValueUChar(date.monthStyle);
    group.GetProp(PropBase::kDateDayStyle)->AddValueUChar(date.dayStyle);
    group.GetProp(PropBase::kDateCharStyle)->AddValueUChar(date.charStyle);
    // The lists are made once for a group, by the first object to get here, and later objects
    // leave them alone. This has to follow the adds above, because the type list reads the
    // separator and character style back from the selection's group.
    if (Prop& types = *group.GetProp(PropBase::kDateFormatTypeStrings); types.GetValueUnistringKeyVector().empty())
        types.AddValueUnistringKeyVector(GetDateFormatTypeStrings(window, false));
    if (Prop& elements = *group.GetProp(PropBase::kDateElementStrings); elements.GetValueUnistringKeyVector().empty())
        elements.AddValueUnistringKeyVector(GetDateElementStrings(window));
    if (Prop& separators = *group.GetProp(PropBase::kDateElementSepStrings); separators.GetValueUnistringVector().empty())
        separators.AddValueUnistringVector(GetDateSepStrings(window));
}

// Three cases share this. A time field that is not concealed gets type 0, marked as not
// applicable, and its decimal settings. A concealed time field gets its real format type, also not
// applicable, and no more. Anything else gets the full set of number properties.
void LayoutObjectAnalyzer::SetNumProps(PropGroup& group, const Vireo::TNumericStyle& number, bool timeField,
    TNDocWindow& window, bool concealed)
{
    using N = Vireo::TNumericStyle;
    constexpr uint16_t kKanjiSeparators = 0x00C0, kKanjiMask = 0x00C2, kDefaultKanji = 0x0042;
    auto prop = [&group](PropBase::Key key) -> Prop& { return *group.GetProp(key); };
    const uint16_t flags = number.flags;
    // With system settings in use, the style's own decimal point and thousands setting are still
    // recorded but marked as not applicable.
    const bool system = flags & N::kUseSystemSettings;
    auto decimals = [&] {
        prop(PropBase::kNumFixedDecimalPt).AddValueBool(flags & N::kFixedDecimals);
        prop(PropBase::kNumDecimalDigits).AddValueShort(number.decimalDigits);
        Prop& point = prop(PropBase::kNumDecimalPtChar);
        point.AddValueUShort(uint16_t(number.decimalPoint));
        point.SetApplicable(!system);
    };
    Prop& type = prop(PropBase::kNumFormatTypeCombined);
    if (timeField && !concealed) {
        type.AddValueUShort(0);
        type.SetApplicable(false);
        decimals();
        return;
    }
    type.AddValueUShort(number.FormatType());
    if (timeField) {
        type.SetApplicable(false);
        return;
    }
    prop(PropBase::kNumBoolTrueString).AddValueUnistring(number.trueText);
    prop(PropBase::kNumBoolFalseString).AddValueUnistring(number.falseText);
    prop(PropBase::kNumPercent).AddValueBool(flags & N::kPercent);
    // The bits keep their places in the flag word, so the stored value is 0 or a sum of 0x0004,
    // 0x0400 and 0x0800, not a menu position.
    prop(PropBase::kNumSymbolPosition).AddValueUShort(uint16_t(flags & 0x0C04));
    prop(PropBase::kNumCurrencySymbol).AddValueUnistring(number.currency);
    prop(PropBase::kNumBlankIfZero).AddValueBool(flags & N::kBlankIfZero);
    prop(PropBase::kNumCharStyle).AddValueUChar(number.charStyle);
    prop(PropBase::kNumUseSysSettings).AddValueBool(system);
    // Either of the bits 0x40 and 0x80 selects the kanji separators, and the plain thousands
    // property then reads false, so one object does not report both as on. Flags of 0x0082 store
    // 0x0082; flags of 0x0002 have neither bit and store the default 0x0042.
    const bool kanji = flags & kKanjiSeparators;
    Prop& thousands = prop(PropBase::kNumThousandsSep);
    thousands.AddValueBool((flags & N::kThousandsSeparator) && !kanji);
    thousands.SetApplicable(!system);
    prop(PropBase::kNumThousandsSepChar).AddValueUShort(uint16_t(number.thousandsSeparator));
    prop(PropBase::kNumUseThousandsSepKanji).AddValueBool(kanji);
    prop(PropBase::kNumThousandsSepKanji).AddValueUShort(kanji ? uint16_t(flags & kKanjiMask) : kDefaultKanji);
    prop(PropBase::kNumNegativeStyle).AddValueUChar(number.negativeStyle);
    const bool ownColor = flags & N::kUseNegativeColor;
    prop(PropBase::kNumUseNegativeColor).AddValueBool(ownColor);
    SelectionPropMgr& manager = window.GetSelectionPropMgr();
    // Without a negative color of its own, the style shows the selection's text color in the
    // normal state. Alpha is then set to 1 in both cases, so a transparent color is reported as
    // opaque.
    Vireo::TNStyle::Color color = StyleColorOfText(
        ownColor ? number.negativeColor : manager.GetSelectionAttrs().GetTextStyle(Vireo::TNStyle::kNormal).color);
    color.alpha = 1;
    prop(PropBase::kNumNegativeColor).AddValueColor(color);
    Prop& negatives = prop(PropBase::kNumNegativeStrings);
    negatives.AddValueUnistringVector(GetNumNegativeStrings(window));
    manager.UpdateDefaultNumberFormat();
    // The odd styles show the currency places of the plain style they resemble.
    static constexpr uint8_t kSampleOf[] = { 0, 1, 2, 2, 1 };
    // Style 3 takes the sample at 2 and style 4 the one at 1; a style past the table takes the
    // first. The real style is still passed on below, so it alone decides where the currency may
    // stand.
    const size_t shown = number.negativeStyle < std::size(kSampleOf) ? kSampleOf[number.negativeStyle] : 0;
    const UnistringVectorValue& samples = negatives.GetValueUnistringVector();
    prop(PropBase::kNumSymbolPositionStrings)
        .AddValueUnistringVector(GetNumNotationStrings(number.currency,
            shown < samples.size() ? samples[shown] : Vireo::unistring(), number.negativeStyle, type.GetValueUShort() == 0));
    decimals();
}

void LayoutObjectAnalyzer::SetTimeProps(PropGroup& group, const Vireo::TTimeStyle& time)
{
    using T = Vireo::TTimeStyle;
    auto prop = [&group](PropBase::Key key) -> Prop& { return *group.GetProp(key); };
    // The type is the flag word cut down to the bits of 0x060F and not shifted: flags of 0x0612
    // give 0x0602.
    prop(PropBase::kTimeFormatType).AddValueUShort(uint16_t(time.flags & 0x060F));
    prop(PropBase::kTimeUseSep).AddValueBool(time.flags & T::kUseSeparator);
    prop(PropBase::kTimeSep).AddValueUShort(uint16_t(time.separator));
    prop(PropBase::kTime24HrNotation).AddValueBool(time.flags & T::k24Hour);
    prop(PropBase::kTimeAMPMString).AddValueUnistring(time.suffix24);
    prop(PropBase::kTime24HrStringPrefixed).AddValueBool(time.flags & T::k24HourTextPrefixed);
    prop(PropBase::kTimeAMString).AddValueUnistring(time.amText);
    prop(PropBase::kTimePMString).AddValueUnistring(time.pmText);
    prop(PropBase::kTime12HrStringPrefixed).AddValueBool(time.flags & T::k12HourTextPrefixed);
    prop(PropBase::kTimeHourStyle).AddValueUChar(time.hourStyle);
    prop(PropBase::kTimeMinSecStyle).AddValueUChar(time.minSecStyle);
    prop(PropBase::kTimeCharStyle).AddValueUChar(time.charStyle);
}

void LayoutObjectAnalyzer::SetGraphicFormatProps(PropGroup& group, const Vireo::LayoutObject& object, uint16_t pictFormat)
{
    auto prop = [&group](PropBase::Key key) -> Prop& { return *group.GetProp(key); };
    prop(PropBase::kGraphicSizing).AddValueUShort(uint16_t(pictFormat & 0x0003));
    Prop& proportional = prop(PropBase::kGraphicProportional);
    proportional.AddValueBool(pictFormat & 0x0004);
    // With sizing 0 the proportional setting is recorded but does not apply.
    if (!(pictFormat & 0x0003))
        proportional.SetApplicable(false);
    // Both alignments remain flag bits: horizontal can be 0, 0x08, 0x20 or 0x28, vertical 0, 0x10,
    // 0x80 or 0x90.
    prop(PropBase::kGraphicHorizAlignment).AddValueUShort(uint16_t(pictFormat & 0x0028));
    prop(PropBase::kGraphicVertAlignment).AddValueUShort(uint16_t(pictFormat & 0x0090));
    Prop& web = prop(PropBase::kGraphicUseWebViewer);
    Prop& play = prop(PropBase::kGraphicAutoPlayVideoAudio);
    Prop& pdf = prop(PropBase::kGraphicPreservePDFTransparency);
    // An object that is not a field gives null here; the three settings that only fields have are
    // then added as false, marked as not applicable, and the method ends.
    const auto* field = dynamic_cast<const F*>(&object);
    if (!field) {
        for (Prop* p : { &web, &play, &pdf }) {
            p->AddValueBool(false);
            p->SetApplicable(false);
        }
        return;
    }
    // The sign of the repetition count tells the direction, so only its size matters here: -1 and
    // 1 both mean a single repetition.
    const bool single = std::abs(field->GetRepetitionCount()) == 1;
    web.AddValueBool(single && (pictFormat & 0x0100));
    web.SetApplicable(single);
    // Autoplay applies only together with the web viewer bit, though its value is recorded either
    // way: for a single repetition, 0x0300 gives on and applicable, 0x0200 on but not applicable.
    play.AddValueBool(single && (pictFormat & 0x0200));
    play.SetApplicable(single && (pictFormat & 0x0100));
    pdf.AddValueBool(pictFormat & 0x0400);
    pdf.SetApplicable(true);
}

// With defaults the field is treated as tied to no table field: name and data source are added
// empty, and settings such as repetitions, placeholder and control style are left out. Otherwise
// the values come from the field object and, when its name resolves, also from the field's
// definition in the schema.
void LayoutObjectAnalyzer::SetFieldProps(PropGroup& group, const F& field, const TNDocWindow& window, bool defaults)
{
    using S = Vireo::TNStyle;
    const uint32_t flags = field.GetFieldFlags();
    const uint8_t display = field.GetDisplayType();
    auto prop = [&group](PropBase::Key key) -> Prop& { return *group.GetProp(key); };
    // The inverted flags say what is forbidden while the property says what is allowed: with
    // kNoEntryInBrowse set, true != true makes browse entry false.
    for (auto [key, bit, inverted] : { std::tuple { PropBase::kFieldBrowseModeEntry, uint32_t(F::kNoEntryInBrowse), true },
             { PropBase::kFieldFindModeEntry, uint32_t(F::kNoEntryInFind), true },
             { PropBase::kFieldSelectAllOnEntry, uint32_t(F::kSelectAllOnEntry), false },
             { PropBase::kFieldVisualSpellCheck, uint32_t(F::kNoVisualSpellCheck), true },
             { PropBase::kFieldExitOnTab, uint32_t(F::kTabToNext), false },
             { PropBase::kFieldExitOnReturn, uint32_t(F::kReturnToNext), false },
             { PropBase::kFieldExitOnEnter, uint32_t(F::kEnterToNext), false } })
        prop(key).AddValueBool(bool(flags & bit) != inverted);
    if (!defaults) {
        prop(PropBase::kFieldInputMethodMode).AddValueInt(field.GetInputMode());
        if (display == F::kCheckBoxSet) {
            const S::Value* icon = field.GetStyle().local.Get(S::kIcon, S::kChecked, S::kIconType);
            // The icon type is held as a string; a missing value or one of another type counts as
            // 0, as does every string but 4 and 6.
            const std::string* type = icon ? std::get_if<std::string>(icon) : nullptr;
            prop(PropBase::kFieldCheckboxIconStyle).AddValueInt(type && (*type == "4" || *type == "6") ? 1 : 0);
        }
    }

    NamedField named;
    // This is false for defaults as well as for a name that is not found, and container is then
    // false too, so an unresolved field is handled as one that holds no container data.
    const bool resolved = !defaults && ResolveNamedField(window, field, named);
    const bool container = resolved && named.def.dataType == Vireo::DBDataType::kContainer;
    Vireo::TNFileUser& file = window.GetFileUser();
    // Once the name is mixed, further fields add nothing to it, which also spares them the access
    // check.
    if (Prop& name = prop(PropBase::kFieldName); !name.GetMixed()) {
        const bool denied = resolved
            && Vireo::DBField(file, named.table, Vireo::HBAbstractKey::Serial(named.field)).GetAccessLevel() < 2;
        name.AddValueUnistring(defaults ? Vireo::unistring()
                : denied              ? XGetResString(kUnitStrings, kNoAccessFieldName)
                                      : field.GetFieldName());
    }
    prop(PropBase::kFieldDataSource)
        .AddValueFieldSpec(resolved ? PropFieldSpecValue { Vireo::HBAbstractKey::Serial(named.alias),
                                          Vireo::HBAbstractKey::Serial(named.field), field.GetFirstRepetition() }
                                    : PropFieldSpecValue());
    if (!defaults) {
        prop(PropBase::kPlaceholderCalc).AddValueUnistring(field.GetPlaceholder());
        prop(PropBase::kShowPlaceholderInFindMode).AddValueBool(field.ShowsPlaceholderInFindMode());
        prop(PropBase::kShowPlaceholderInFindMode).SetApplicable(true);
    }
    if (!container && display != F::kConcealed) {
        prop(PropBase::kFieldVScrollBar).AddValueBool(flags & F::kVerticalScrollBar);
        prop(PropBase::kFieldInlineScrollBar).AddValueBool(flags & F::kOverlayScrollBar);
    }
    // Applicable once any examined field is not a container.
    Prop& control = prop(PropBase::kFieldControlStyle);
    // Read before the add, so that a container coming after another field does not switch the
    // property off: a text field followed by a container stays applicable, and so does the reverse
    // order.
    const bool controlApplicable = control.GetApplicable();
    if (!defaults)
        control.AddValueInt(display);
    control.SetApplicable(controlApplicable || (!defaults && !container));

    Vireo::DBSchema& schema = file.GetSchema();
    const Vireo::HBAbstractKey listKey
        = field.GetValueList().empty() ? Vireo::KUnknown : schema.GetValueListCatalog().FindByName(field.GetValueList());
    if (!defaults) {
        // Typing completes values from the field's own index, as the field
        // formatter allows it.
        const bool dated = resolved && named.def.dataType >= Vireo::DBDataType::kNumber
            && named.def.dataType <= Vireo::DBDataType::kTimestamp;
        // The dated test depends on number to timestamp being one run in the order of data types.
        // Such a field completes only in a drop-down list; other types except containers do so in
        // whatever control is not concealed.
        const bool autoComplete = resolved && named.def.kind == Vireo::DBFieldDefinition::kNormal && !container
            && display != F::kConcealed && (!dated || display == F::kDropDownList);
        // Only a list of custom values, or none yet, can be edited from it.
        bool editItem = false;
        // The unknown key is tested first, so a DBValueList is made only from a key that was
        // found.
        if (display == F::kDropDownList || display == F::kPopupMenu)
            editItem = listKey == Vireo::KUnknown
                || Vireo::DBValueList(schema, listKey).GetType() == Vireo::DBValueList::kCustomValues;
        if (autoComplete)
            prop(PropBase::kFieldAutoComplete).AddValueBool(flags & F::kAutoComplete);
        if (editItem)
            prop(PropBase::kFieldIncludeEditItem).AddValueBool(flags & F::kEditItem);
    }
    if (!container) {
        // The whole mask is compared, so the property is true only when each bit of kShowHideArrow
        // is set.
        prop(PropBase::kFieldIncludeShowHide).AddValueBool((flags & F::kShowHideArrow) == F::kShowHideArrow);
        prop(PropBase::kFieldIncludeOtherItem).AddValueBool(flags & F::kOtherItem);
        prop(PropBase::kFieldOverrideFormattingWithValueList).AddValueBool(!(flags & F::kNoValueListFormatting));
    }
    prop(PropBase::kFieldValueListKey).AddValueListKey(listKey);
    prop(PropBase::kFieldValueListEnabled).AddValueBool(schema.GetValueListCatalog().AnyValueListEditable());
    if (!defaults) {
        const int16_t count = field.GetRepetitionCount(), first = field.GetFirstRepetition();
        prop(PropBase::kFieldRepetitionsMax).AddValueShort(resolved ? std::max<int16_t>(named.def.repetitions, 1) : 1);
        prop(PropBase::kFieldRepetitionsFrom).AddValueShort(first);
        // A first repetition of 2 with a count of -3 runs from 2 to 4, and is not vertical, since
        // only a positive count is.
        prop(PropBase::kFieldRepetitionsTo).AddValueShort(int16_t(first + std::abs(count) - 1));
        PropFieldFormatter::SetRepetitionsValidation(window);
        prop(PropBase::kFieldRepsAreVertical).AddValueBool(count > 0);
    }

    const UnistringKeyVectorValue types = GetKeyboardTypeStrings();
    prop(PropBase::kFieldKeyboardTypeStrings).AddValueUnistringKeyVector(types);
    const auto it = std::find_if(types.begin(), types.end(),
        [&field](const auto& entry) { return entry.first == int32_t(field.GetKeyboardType()); });
    Prop& keyboard = prop(PropBase::kFieldKeyboardType);
    // What is stored is the position in the list, not the key, and an unknown keyboard type falls
    // back to 0.
    keyboard.AddValueInt(it == types.end() ? 0 : int32_t(it - types.begin()));
    keyboard.SetApplicable(true);

    // Spelling is offered once any field takes typed text, and never mixed.
    Prop& spelling = prop(PropBase::kFieldVisualSpellCheckEnable);
    if (display == F::kConcealed) {
        for (PropBase::Key key : { PropBase::kFieldAutoComplete, PropBase::kFieldInputMethodMode,
                 PropBase::kFieldSelectAllOnEntry, PropBase::kPgfTabStops })
            prop(key).SetApplicable(false);
        // A concealed field adds false only when nothing has been added yet. In the other branch a
        // false already there is cleared before true is added, so a concealed and an open field
        // end as a plain true in either order and the property does not become mixed.
        if (spelling.GetFirstAdd())
            spelling.AddValueBool(false);
    } else {
        // Only a concealed field's false can be there.
        if (!spelling.GetFirstAdd() && !spelling.GetValueBool())
            spelling.PrepareForUpdate();
        spelling.AddValueBool(true);
    }
}

namespace {

// A button bar with one of its segments selected shows the segment's settings.
bool HasSelectedSegment(const Vireo::LayoutObject& bar)
{
    const Vireo::LayoutObjectStore* store = bar.GetStore();
    if (!store || bar.GetKind() != Vireo::LayoutObject::kSegmentedBar)
        return false;
    for (const Vireo::LayoutObject::Key key : store->GetChildren(bar.GetKey()))
        if (const Vireo::LayoutObject* segment = store->GetObject(key); segment && segment->HasFlag(Vireo::LayoutObject::kSelected))
            return true;
    return false;
}

}

void LayoutObjectAnalyzer::SetCommonObjectProps(PropGroup& group, const Vireo::LayoutObject& object, bool inGroup)
{
    using LO = Vireo::LayoutObject;
    const uint8_t kind = object.GetKind();
    // Tab controls, slide controls and a bar with a selected segment add no name, hide condition
    // or tooltip of their own, so they have no part in what the group shows for these.
    const bool excluded = kind == LO::kTabControl || kind == LO::kSlideControl || HasSelectedSegment(object);
    if (!inGroup && !excluded) {
        group.GetProp(PropBase::kObjectName)->AddValueUnistring(object.GetName());
        group.GetProp(PropBase::kHideCondition)->AddValueUnistring(object.GetHideCondition());
        group.GetProp(PropBase::kEvaluateHideConditionInFindMode)->AddValueBool(object.GetHideInFindMode());
    }
    if (kind != LO::kSegmentedBar) {
        group.GetProp(PropBase::kObjectAccTitle)->AddValueUnistring(object.GetAccTitleCalc());
        group.GetProp(PropBase::kObjectAccHelp)->AddValueUnistring(object.GetAccHelpCalc());
    }
    // A grouped object gives its tooltip, not its name.
    if (kind != LO::kGroup && !excluded)
        group.GetProp(PropBase::kObjectTooltip)->AddValueUnistring(object.GetTooltip());

    // A segment is anchored, slides and is locked with its bar.
    const LO* bar = PropFormatter::IsSegment(object) ? object.GetContainerObject() : nullptr;
    const uint32_t flags = (bar ? *bar : object).GetFlags();
    Prop& top = *group.GetProp(PropBase::kAnchorTop);
    // Taken before the loop, which overwrites the top anchor's state. A locked object passes on
    // what the earlier objects left, while an unlocked one makes all four anchors applicable.
    const bool anchorsApplicable = object.HasFlag(LO::kLocked) ? top.GetApplicable() : true;
    const std::pair<PropBase::Key, uint32_t> anchors[] = { { PropBase::kAnchorTop, LO::kAnchorTop },
        { PropBase::kAnchorLeft, LO::kAnchorLeft }, { PropBase::kAnchorBottom, LO::kAnchorBottom },
        { PropBase::kAnchorRight, LO::kAnchorRight } };
    for (const auto& [key, bit] : anchors) {
        Prop& anchor = *group.GetProp(key);
        anchor.AddValueBool(flags & bit);
        anchor.SetApplicable(anchorsApplicable);
    }
    if (kind != LO::kGroup) {
        group.GetProp(PropBase::kSlideLeft)->AddValueBool(flags & LO::kSlideLeft);
        group.GetProp(PropBase::kSlideUp)->AddValueBool(flags & LO::kSlideUp);
        // The flag records the opposite case, so it is inverted: without kSlideUpDirectlyAbove the
        // property is true.
        group.GetProp(PropBase::kSlideUpCheckAllAbove)->AddValueBool(!(flags & LO::kSlideUpDirectlyAbove));
        group.GetProp(PropBase::kSlideShrinkEnclosing)->AddValueBool(flags & LO::kSlideShrinkEnclosing);
        group.GetProp(PropBase::kNonPrinting)->AddValueBool(flags & LO::kNonPrinting);
    } else {
        group.GetProp(PropBase::kHandCursor)->AddValueBool(flags & kHandCursorFlag);
    }
    group.GetProp(PropBase::kLockedInLayout)->AddValueBool(flags & LO::kLocked);
}

// The font is the file's number of the family, which the selection's
// manager adds (AddTextFontProperty): the style's is the machine's.
void LayoutObjectAnalyzer::SetTextProps(PropGroup& group, const Vireo::BaseCharacterStyle& style)
{
    group.GetProp(PropBase::kTextSize)->AddValueShort(int16_t(std::floor(style.size)));
    group.GetProp(PropBase::kTextColor)->AddValueColor(StyleColorOfText(style.color));
    for (const auto& [key, bit] : PropTextFormatter::FaceKeys())
        group.GetProp(key)->AddValueBool(PropTextFormatter::HasFace(style.face, bit));
    group.GetProp(PropBase::kTextStylePlain)->AddValueBool(style.face == 0);
    group.GetProp(PropBase::kTextStyleFace)->AddValueShort(PropTextFormatter::WeightAndSlantOf(style.face));
}

void LayoutObjectAnalyzer::SetQuickFindProps(PropGroup& group, const Vireo::LayoutObject& object)
{
    if (Vireo::IQuickFind::Concerns(object))
        group.GetProp(PropBase::kFieldQuickFind)->AddValueBool(Vireo::IQuickFind::IsIncluded(object));
}

// Decides for the selection as a whole, so it works on the masks that the selection's manager has
// gathered and does not visit the objects.
void LayoutObjectAnalyzer::SetFormatEnabledProps(TNDocWindow& window)
{
    using D = Vireo::DBDataType;
    // One bit stands for each type number, which therefore has to stay below 32.
    constexpr auto bit = [](auto shift) { return 1u << uint32_t(shift); };
    PropGroup& group = window.GetSelectionPropMgr().GetPropGroup();
    const PropBase::Key keys[] = { PropBase::kFormatNumberEnabled, PropBase::kFormatDateEnabled,
        PropBase::kFormatTimeEnabled, PropBase::kFormatGraphicEnabled };
    const auto& layout = window.GetLayout();
    if (!layout || layout->GetObjectStore().GetSelectedCount() == 0) {
        // New objects take the formats unless text or a part is being set.
        const bool defaults = !window.HasActiveText() && window.GetSelectedPartIndex() < 0;
        for (PropBase::Key key : keys)
            group.GetProp(key)->AddValueBool(defaults);
        return;
    }
    const SelectionPropMgr& manager = window.GetSelectionPropMgr();
    const uint32_t types = manager.GetFieldDataTypeMask();
    // A text showing merge fields shows them in every format.
    const bool merged = manager.GetTextFlagsUnion() & Vireo::ITextFlags::kExpanded;
    // The entries follow the order of keys, which the loop below relies on. A timestamp turns on
    // the number, date and time formats, a time the number and time formats, a date only its own;
    // merge text turns on all but the graphic format.
    const bool shown[] = { merged || (types & (bit(D::kNumber) | bit(D::kTime) | bit(D::kTimestamp))),
        merged || (types & (bit(D::kDate) | bit(D::kTimestamp))),
        merged || (types & (bit(D::kTime) | bit(D::kTimestamp))),
        (types & bit(D::kContainer)) || (manager.GetSelectedTypeMask() & bit(Vireo::LayoutObject::kGraphic)) };
    // Only true is added; a format that is not shown gets no value here.
    for (size_t i = 0; i < std::size(keys); ++i)
        if (shown[i])
            group.GetProp(keys[i])->AddValueBool(true);
}
