/*
 * Works out the text, data value and character style that a layout object shows, and stores them
 * in its render proxy. ProcessImmediately drives this: it clears the proxy's results, checks that
 * the object and view still match the request, and then takes one path for labels and another for
 * fields. Labels may be formulas or contain merge fields; field values pass through data formats,
 * value lists or placeholders. Conditional formatting comes last, so its colour overrides earlier
 * ones. Each path ends by reporting a fetch result to the proxy.
 */
#include "DesignSurface/TextDataFetchRequest.h"

#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/ObjectTextStyle.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBError.h"
#include "Stratum/DBField.h"
#include "Stratum/DBSchema.h"
#include "Plinth/Text.h"
#include "Trellis/ApplyFormat.h"
#include "Trellis/BaseStyleConverter.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/DBValueListIter.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/PlaceholderText.h"
#include "Trellis/PanelLayoutObject.h"
#include "Trellis/PopoverLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTextSymbolAlgorithm.h"
#include "Trellis/TNWindowModel.h"
#include "Trellis/TextLayoutObject.h"

#include <algorithm>
#include <ctime>

namespace {

// The text an object other than a field shows: a text object's text, a
// button's or tab's label, a popover's title; null for objects without text.
const Vireo::unistring* LabelOf(const Vireo::LayoutObject& object)
{
    using LO = Vireo::LayoutObject;
    switch (object.GetKind()) {
    case LO::kText:
        return &static_cast<const Vireo::TextLayoutObject&>(object).GetText();
    case LO::kButton:
    case LO::kPopoverButton:
        if (const auto* b = dynamic_cast<const Vireo::ButtonLayoutObject*>(&object))
            return &b->GetLabel();
        return nullptr;
    case LO::kTabPanel:
    case LO::kSlidePanel:
        if (const auto* p = dynamic_cast<const Vireo::PanelLayoutObject*>(&object))
            return &p->GetLabel();
        return nullptr;
    case LO::kPopover:
        if (const auto* p = dynamic_cast<const Vireo::PopoverLayoutObject*>(&object))
            return &p->GetTitle();
        return nullptr;
    default:
        return nullptr;
    }
}

// A formula as layout mode shows it: without its quotation marks.
Vireo::unistring WithoutQuotes(const Vireo::unistring& formula)
{
    Vireo::unistring shown;
    for (char16_t c : formula)
        if (c != u'"')
            shown.push_back(c);
    return shown;
}

// Print flags of a layout view that a fetch reads.
constexpr uint32_t kBlankRecord = 0x1000;
// Has an effect just in combination with the blank-record flag.
constexpr uint32_t kPlaceholdersOnBlankRecord = 0x400000;

// Formats a time in the local time zone; without a second argument it is the moment of the call.
Vireo::unistring Now(const char* format, std::time_t t = std::time(nullptr))
{
    char buffer[64];
    std::tm tm {};
    localtime_r(&t, &tm);
    // strftime returns 0 when the result does not fit the buffer, which would give an empty string
    // here.
    const size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
    return Vireo::unistring::FromUTF8(std::string(buffer, n));
}

}

// The placeholder is itself a formula. The text is reset first, so a missing layout, an empty
// placeholder or a failed formula leaves it empty, which ShowPlaceholder takes to mean there is
// nothing to show.
void TextDataFetchRequest::GetFormattedPlaceholderText(const Vireo::TNWindowModel& window,
    const Vireo::DBCursor* mainCursor, const Vireo::FieldLayoutObject& field, Vireo::Text& text)
{
    text.Reset();
    const auto& layout = window.GetLayout();
    if (!layout || field.GetPlaceholder().empty())
        return;
    Vireo::TNFileUser& user = window.GetFileUser();
    Vireo::DBSchema& schema = user.GetSchema();
    Vireo::DBCalcFormula calc;
    Vireo::DBData value;
    // Parse and Evaluate return an error that tests true on failure, so a failed parse skips the
    // evaluation. Without a cursor the formula is evaluated for row 0.
    if (calc.Parse(field.GetPlaceholder(), schema.FindTableAlias(layout->GetTableAliasKey()), schema)
        || calc.Evaluate(user, mainCursor ? mainCursor->GetRowID() : 0, value))
        return;
    text.Set(value.GetAsText());
    // Starts from the text's own default style, so attributes the theme does not give keep their
    // values.
    Vireo::CharacterStyle style = text.GetDefaultStyle();
    ApplyTextStyle(Vireo::BaseStyleConverter(field.GetStyle(), layout->GetTheme(), field.GetKind(),
                       Vireo::TNStyle::kText, Vireo::TNStyle::kPlaceholder),
        style);
    text.SetDefaultStyle(style);
}

// Adds to the given style rather than replacing it. Colour and size also set their mask bits,
// which tell readers of the style that these values count.
void TextDataFetchRequest::ApplyTextStyle(const Vireo::BaseStyleConverter& converter, Vireo::CharacterStyle& style)
{
    if (const Vireo::TNStyle::Color c = converter.GetColor(Vireo::TNStyle::kTextColor); !c.none) {
        // Rounds to the nearest byte, so 0.5 becomes 128. The channels are packed with red
        // highest: red 1, green 0.5, blue 0 and alpha 1 give 0xFF8000FF.
        const auto byte = [](float f) { return uint32_t(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f); };
        style.color = byte(c.red) << 24 | byte(c.green) << 16 | byte(c.blue) << 8 | byte(c.alpha);
        style.mask |= Vireo::BaseCharacterStyle::kMaskColor;
    }
    // A size in another unit is skipped, since it could not be stored as points without a
    // conversion.
    if (const Vireo::TNStyle::Length size = converter.GetLength(Vireo::TNStyle::kFontSize);
        size.value > 0 && size.unit == Vireo::TNStyle::Length::kPoints) {
        style.size = float(size.value);
        style.mask |= Vireo::BaseCharacterStyle::kMaskSize;
    }
    if (converter.GetText(Vireo::TNStyle::kFontWeight) == "bold")
        style.face |= Vireo::BaseCharacterStyle::kBold;
    if (converter.GetText(Vireo::TNStyle::kFontStyle) == "italic")
        style.face |= Vireo::BaseCharacterStyle::kItalic;
}

// Looks the view up by ID on each call, so the result is null once the view is gone.
const LayoutObjectView* TextDataFetchRequest::GetObjectView() const
{
    return dynamic_cast<const LayoutObjectView*>(IView::ViewByIDIfExists(m_viewID));
}

Vireo::unistring TextDataFetchRequest::FieldDisplayName(const Vireo::FieldLayoutObject& field) const
{
    // A field of the layout's own occurrence shows its plain name.
    const Vireo::unistring& name = field.GetFieldName();
    const Vireo::unistring prefix = m_proxy.GetWindow().GetLayout()->GetTableAliasKey() + u"::";
    // With the layout on "Orders", "Orders::Total" shows as "Total" while "Customers::Name" keeps
    // its prefix.
    return name.starts_with(prefix) ? name.substr(prefix.size()) : name;
}

// Returns no value when there is no cursor, when the name belongs to another occurrence, or when
// the field is unknown or cannot be read. A denied field does return a text, so the two cases stay
// apart.
std::optional<Vireo::unistring> TextDataFetchRequest::MergeFieldText(const Vireo::unistring& name) const
{
    Vireo::DBCursor* cursor = m_proxy.GetMainCursor();
    if (!cursor)
        return std::nullopt;
    Vireo::TNWindowModel& window = m_proxy.GetWindow();
    Vireo::unistring plain = name;
    // A qualified name has to carry the layout's own occurrence, because the main cursor reads
    // that table. An unqualified name is looked up as it stands.
    if (const size_t sep = name.find(u"::"); sep != Vireo::unistring::npos) {
        if (name.substr(0, sep) != window.GetLayout()->GetTableAliasKey())
            return std::nullopt;
        plain = name.substr(sep + 2);
    }
    const uint64_t fieldID = window.GetFileUser().GetSchema().FindField(cursor->GetProxy().GetTable(), plain);
    // A field the login has no access to merges the no-access text.
    if (fieldID
        && Vireo::DBField(window.GetFileUser(), cursor->GetProxy().GetTable(), Vireo::HBAbstractKey::Serial(fieldID))
                .GetAccessLevel()
            < 2)
        return Vireo::DBError::GetErrorString(Vireo::Error(Vireo::DBErr::kAccessDenied));
    Vireo::DBData value;
    // An ID of 0 means the name was not found; it is tested here because the access check above
    // skips such names.
    if (!fieldID || cursor->GetField(fieldID, 1, value))
        return std::nullopt;
    // Merged values take the text object's own data formats.
    Vireo::unistring text;
    const Vireo::LayoutObject* object = m_proxy.GetLayoutObject();
    if (object)
        Vireo::ApplyFormat::ApplyDataFormat(m_proxy.GetManager().GetLocale(), value, object->GetBaseExtendedAttrs(), true,
            text);
    else
        text = value.GetAsText(m_proxy.GetManager().GetLocale());
    return text;
}

// Collects what the symbols can refer to, such as date, time, record, page and user, and lets the
// algorithm ask for merge fields one by one.
Vireo::unistring TextDataFetchRequest::EvaluateSymbols(const Vireo::unistring& text) const
{
    Vireo::TNTextSymbolAlgorithm::Context context;
    const LayoutObjectView* view = GetObjectView();
    // Every printed page shows the time printing began.
    const LayoutView* printing = view ? view->GetLayoutView() : nullptr;
    // An unset print time counts as 0 since the epoch and falls back to the current time.
    const std::time_t when = printing && printing->IsPrinting() && printing->GetPrintTime().time_since_epoch().count()
        ? std::chrono::system_clock::to_time_t(printing->GetPrintTime())
        : std::time(nullptr);
    context.date = Now("%m/%d/%Y", when);
    context.time = Now("%H:%M:%S", when);
    // A parts view with a positive record offset supplies its own number, so rows in a list differ
    // from one another. Otherwise the window's cursor is used, which counts from 0: cursor 4 gives
    // record 5.
    if (const PartsView* row = view ? view->GetPartsView() : nullptr; row && row->GetRecOffset() > 0)
        context.recordNumber = row->GetRecOffset();
    else
        context.recordNumber = m_proxy.GetWindow().GetCursor() + 1;
    // Printing sets the page of its print context on the layout view.
    if (const LayoutView* lv = view ? view->GetLayoutView() : nullptr; lv && lv->IsPrinting())
        context.pageNumber = lv->GetPageNumber();
    context.userName = m_proxy.GetWindow().GetFileUser().GetAccountName();
    // The callback captures this object, so the context must not be kept beyond this request.
    context.fieldText = [this](const Vireo::unistring& name) { return MergeFieldText(name); };
    return Vireo::TNTextSymbolAlgorithm::ProcessMergeFields(text, context);
}

Vireo::unistring TextDataFetchRequest::EvaluateLabel(const Vireo::unistring& formula) const
{
    Vireo::TNWindowModel& window = m_proxy.GetWindow();
    Vireo::TNFileUser& user = window.GetFileUser();
    Vireo::DBSchema& schema = user.GetSchema();
    const uint64_t alias = schema.FindTableAlias(window.GetLayout()->GetTableAliasKey());
    const LayoutObjectView* view = GetObjectView();
    // Without a view the formula is evaluated for row 0.
    const uint64_t row = view ? view->GetMainRow() : 0;
    Vireo::DBCalcFormula calc;
    Vireo::DBData value;
    // A formula that does not parse or evaluate shows nothing.
    if (calc.Parse(formula, alias, schema) || calc.Evaluate(user, row, value))
        return {};
    return value.GetAsText(m_proxy.GetManager().GetLocale());
}

// Changes nothing but the colour and its mask bit, and returns whether any rule held. Find and
// layout mode never apply rules.
bool TextDataFetchRequest::ApplyConditionalFormatting(const Vireo::LayoutObject& object,
    Vireo::BaseCharacterStyle& style) const
{
    const auto& rules = object.GetBaseExtendedAttrs().conditions;
    Vireo::TNWindowModel& window = m_proxy.GetWindow();
    const int16_t mode = window.GetUserMode();
    if (rules.empty() || mode == Vireo::DataEntryView::kFindMode || mode == Vireo::DataEntryView::kLayoutMode)
        return false;
    // A view being edited shows its text as typed.
    const LayoutObjectView* view = GetObjectView();
    const LayoutObjectBehavior* behavior = view ? view->GetBehavior() : nullptr;
    if (!behavior || behavior->GetState() == Vireo::TNStyle::kFocus)
        return false;
    const uint64_t row = view->GetMainRow();
    // Row 0 means there is no record to test the conditions against.
    if (!row)
        return false;
    Vireo::TNFileUser& user = window.GetFileUser();
    Vireo::DBSchema& schema = user.GetSchema();
    const uint64_t alias = schema.FindTableAlias(window.GetLayout()->GetTableAliasKey());
    bool applied = false;
    // Every condition that holds applies, later ones over earlier ones; one
    // that does not parse or evaluate applies nothing.
    for (const Vireo::ConditionalFormat& rule : rules) {
        Vireo::DBCalcFormula formula;
        Vireo::DBData value;
        // The tests run in order, so the value is not looked at until both parsing and evaluation
        // have succeeded.
        if (formula.Parse(rule.condition, alias, schema) || formula.Evaluate(user, row, value) || !value.AsBoolean())
            continue;
        // Each match overwrites the last: if rule 1 gives red and rule 3 gives blue, and both
        // hold, the text is blue.
        style.color = rule.color;
        style.mask |= Vireo::BaseCharacterStyle::kMaskColor;
        applied = true;
    }
    return applied;
}

// On success this writes the proxy's text and data as well as the style. On false it has changed
// nothing, so the caller can go on with the ordinary value.
bool TextDataFetchRequest::ShowPlaceholder(const Vireo::FieldLayoutObject& field, Vireo::BaseCharacterStyle& style)
{
    Vireo::Text placeholder;
    GetFormattedPlaceholderText(m_proxy.GetWindow(), m_proxy.GetMainCursor(), field, placeholder);
    if (placeholder.GetString().empty())
        return false;
    m_proxy.GetTextFromTextProxy() = placeholder.GetString();
    m_proxy.GetTextDataFromTextProxy() = Vireo::DBData::Text(placeholder.GetString());
    // The text is drawn in the placeholder state's colour.
    const Vireo::CharacterStyle& formatted = placeholder.GetDefaultStyle();
    if (formatted.mask & Vireo::BaseCharacterStyle::kMaskColor) {
        style.color = formatted.color;
        style.mask |= Vireo::BaseCharacterStyle::kMaskColor;
    }
    return true;
}

// Passes on the object's own style for a state. Callers run it again with the placeholder state
// once a placeholder is shown, replacing what was set for the first state.
void TextDataFetchRequest::SetOwnStyle(const Vireo::LayoutObject& object, Vireo::TNStyle::State state)
{
    if (const auto& layout = m_proxy.GetWindow().GetLayout())
        m_proxy.SetTextOwnStyle(ObjectTextStyle::CharacterStyleOf(object, layout->GetTheme(), state),
            ObjectTextStyle::AlignmentOf(object, layout->GetTheme(), state),
            ObjectTextStyle::SpacingOf(object, layout->GetTheme(), state),
            ObjectTextStyle::BaselineShiftOf(object, layout->GetTheme()));
}

Vireo::unistring TextDataFetchRequest::PopupMenuText(const Vireo::unistring& value) const
{
    bool exists = false;
    const std::unique_ptr<Vireo::DBValueListIter> list = m_proxy.GetValueList(exists);
    // A value the list does not hold shows as it is stored.
    const int at = exists && list ? list->GetPosition(value) : -1;
    if (at < 0)
        return value;
    // A list of two fields labels its items with both values; the menu
    // shows the second field's.
    const Vireo::unistring& label = list->GetLabel(size_t(at));
    // For the value "US" and the label "US United States" the result is "United States". A label
    // of just "US" is returned whole, as nothing follows the value and its space.
    const Vireo::unistring both = value + u" ";
    return label.size() > both.size() && label.starts_with(both) ? label.substr(both.size()) : label;
}

bool TextDataFetchRequest::AppliesDataFormats(const Vireo::FieldLayoutObject& field) const
{
    using F = Vireo::FieldLayoutObject;
    const uint8_t type = field.GetDisplayType();
    // Pop-up menus show the value list's text, check boxes and radio buttons
    // their items, concealed boxes their mask.
    return type != F::kPopupMenu && type != F::kCheckBoxSet && type != F::kRadioButtonSet && type != F::kConcealed
        && m_proxy.GetWindow().GetUserMode() != Vireo::DataEntryView::kFindMode;
}

// Brings the proxy up to date in one call. The order matters: results are cleared before the first
// return, and the object's own style is set before a placeholder can replace it.
void TextDataFetchRequest::ProcessImmediately()
{
    // These are references into the proxy, so assigning to them stores the result directly.
    Vireo::unistring& text = m_proxy.GetTextFromTextProxy();
    Vireo::DBData& data = m_proxy.GetTextDataFromTextProxy();
    Vireo::BaseCharacterStyle& style = m_proxy.GetTextCFStyleFromTextProxy();
    text = Vireo::unistring();
    data = Vireo::DBData();
    style = Vireo::BaseCharacterStyle {};
    // A mask of 0 marks no attribute as set, so leftovers from an earlier fetch have no say.
    style.mask = 0;
    const Vireo::LayoutObject* object = m_proxy.GetLayoutObject();
    Vireo::BaseCharacterStyle none;
    none.mask = 0;
    m_proxy.SetTextOwnStyle(none, 0, Vireo::ParagraphStyle { .mask = 0 }, 0);
    // The request may be older than the proxy's current object or the view, so the key and the
    // view ID are checked first. On a mismatch the texts stay cleared; with no object at all the
    // dirty flag is left untouched.
    if (!object || object->GetKey() != m_objectKey || !IView::Exists(m_viewID)) {
        m_proxy.SetFetchResult(false, object == nullptr);
        if (object)
            m_proxy.SetTextDirty(false);
        return;
    }
    const bool layoutMode = m_proxy.GetWindow().GetUserMode() == Vireo::DataEntryView::kLayoutMode;
    // The view's state outside layout mode is never the placeholder's
    // until the fetch shows one.
    const LayoutObjectBehavior* behavior = GetObjectView() ? GetObjectView()->GetBehavior() : nullptr;
    Vireo::TNStyle::State state = behavior ? behavior->GetState() : Vireo::TNStyle::kNormal;
    // Keeping the placeholder state here would give real data the placeholder's look after a value
    // has been entered.
    if (state == Vireo::TNStyle::kPlaceholder && !layoutMode)
        state = Vireo::TNStyle::kNormal;
    SetOwnStyle(*object, state);
    if (object->GetKind() != Vireo::LayoutObject::kField) {
        const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(object);
        const auto* popover = dynamic_cast<const Vireo::PopoverLayoutObject*>(object);
        // A label given by a formula wins over a fixed one; the fixed label is the last branch of
        // this chain.
        if (const auto* panel = dynamic_cast<const Vireo::PanelLayoutObject*>(object);
            panel && !panel->GetLabelCalc().empty()) {
            // Layout mode shows the label's formula; the other modes its result.
            text = layoutMode ? panel->GetLabelCalc() : EvaluateLabel(panel->GetLabelCalc());
            data = Vireo::DBData::Text(text);
        } else if (button && !button->GetLabelCalc().empty()) {
            // In layout mode a formula such as "Save" loses its quotation marks and reads Save.
            text = layoutMode ? WithoutQuotes(button->GetLabelCalc()) : EvaluateLabel(button->GetLabelCalc());
            data = Vireo::DBData::Text(text);
            ApplyConditionalFormatting(*object, style);
        } else if (popover && !popover->GetTitleCalc().empty()) {
            text = layoutMode ? WithoutQuotes(popover->GetTitleCalc()) : EvaluateLabel(popover->GetTitleCalc());
            // A title is one line.
            if (!layoutMode) {
                Vireo::unistring line;
                // Each break character becomes one space, so a carriage return followed by a line
                // feed gives two.
                for (char16_t c : text)
                    line.push_back(c == u'\r' || c == u'\n' ? u' ' : c);
                text = line;
            }
            data = Vireo::DBData::Text(text);
        } else if (const Vireo::unistring* label = LabelOf(*object)) {
            text = *label;
            // Layout mode shows merge fields and symbols as they are written.
            if (!layoutMode && Vireo::TNTextSymbolAlgorithm::ContainsMergeFieldsOrSymbols(text))
                text = EvaluateSymbols(text);
            // The data holds the displayed text, because a label has no field value behind it.
            data = Vireo::DBData::Text(text);
            ApplyConditionalFormatting(*object, style);
        }
        m_proxy.SetFetchResult(false, false);
        m_proxy.SetTextDirty(false);
        return;
    }
    // The other kinds have returned above, which is what makes this static cast valid.
    const auto& field = static_cast<const Vireo::FieldLayoutObject&>(*object);
    if (layoutMode) {
        text = FieldDisplayName(field);
        data = Vireo::DBData::Text(text);
        m_proxy.SetFetchResult(false, false);
        m_proxy.SetTextDirty(false);
        return;
    }
    // A blank record prints no data; placeholders only when asked for.
    const LayoutObjectView* view = GetObjectView();
    const LayoutView* lv = view ? view->GetLayoutView() : nullptr;
    if (lv && (lv->GetPrintFlags() & kBlankRecord)) {
        // ShowPlaceholder runs just when the second flag is set, because a successful call already
        // writes the text into the proxy.
        const bool placeholder = (lv->GetPrintFlags() & kPlaceholdersOnBlankRecord) && ShowPlaceholder(field, style);
        if (placeholder)
            SetOwnStyle(field, Vireo::TNStyle::kPlaceholder);
        m_proxy.SetFetchResult(placeholder, false);
        m_proxy.SetTextDirty(false);
        return;
    }
    Vireo::DBData value;
    // An error converts to true, so the body runs on failure. It returns with the data still empty
    // and without touching the dirty flag.
    if (const Vireo::DBError e = m_proxy.FetchFieldValue(value)) {
        // A value the account may not see shows the no-access text; other
        // errors are shown by the view, the text staying empty. Either way
        // the text is not the value.
        if (e.Code() == Vireo::DBErr::kAccessDenied)
            text = Vireo::DBError::GetErrorString(e);
        m_proxy.SetFetchResult(false, true);
        return;
    }
    bool placeholder = false;
    // The order of these tests matters: ShowPlaceholder changes the proxy, so it must come after
    // the value is known to be empty and placeholders are allowed.
    if (value.IsEmpty() && Vireo::AllowPlaceholderText(m_proxy.GetWindow(), field) && ShowPlaceholder(field, style)) {
        placeholder = true;
        SetOwnStyle(field, Vireo::TNStyle::kPlaceholder);
    } else {
        const Vireo::DBLocale& locale = m_proxy.GetManager().GetLocale();
        const Vireo::BaseExtendedAttrs& attrs = field.GetBaseExtendedAttrs();
        if (AppliesDataFormats(field)) {
            Vireo::ApplyFormat::ApplyDataFormat(locale, value, attrs, true, text);
            // The negative colour is worked out from the value itself, not from the formatted
            // text.
            Vireo::ApplyFormat::ApplyNegativeColor(value, attrs, style);
        } else {
            text = value.GetAsText(locale);
            // The value list lookup uses the stored value as text, and a field flag can turn it
            // off.
            if (field.GetDisplayType() == Vireo::FieldLayoutObject::kPopupMenu
                && !(field.GetFieldFlags() & Vireo::FieldLayoutObject::kNoValueListFormatting))
                text = PopupMenuText(text);
        }
        // The data keeps the unformatted value, while the text holds what is displayed.
        data = value;
    }
    // Runs after the placeholder and negative colours, so a rule that holds replaces either of
    // them.
    ApplyConditionalFormatting(field, style);
    m_proxy.SetFetchResult(placeholder, false);
    m_proxy.SetTextDirty(false);
}
