/*
 * Fills a layout with parts, fields, labels and texts for the kind of form passed to BuildLayout,
 * which measures text and field heights first and then runs one routine per kind. The routines
 * share a cursor, m_x and m_y, that moves along a row and down through the parts, while m_extent
 * carries the height a header or footer needs so far. Objects are often placed before their part
 * exists, so their keys wait in m_labelMap or m_styleAtEnd and are styled once the parts stand.
 * Report kinds also read break fields, summaries, logos and script settings from the model.
 */
#include "layoutmode/LayoutBuilder.h"

#include "layoutmode/LAY.h"
#include "layoutmode/LAY_NewObject.h"
#include "layoutmode/LAY_Paste.h"
#include "layoutmode/TextObjectUpdater.h"
#include "dialogs/TNError.h"
#include "docwindow/MinFieldSize.h"
#include "docwindow/TNDocWindow.h"
#include "text/XBasicFontMetric.h"
#include "text/XFontMetric.h"
#include "text/XGraphicsTextStyle.h"

#include "Plinth/CoordGeometry.h"
#include "Stratum/DBFontManager.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBBinaryData.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GraphicLayoutObject.h"
#include "Trellis/LayoutObjectText.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/ScriptTrigger.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/StyleMetrics.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TextLayoutObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using LO = Vireo::LayoutObject;
using Vireo::LayoutPart;

constexpr int kLayoutLimit = Vireo::TNLayout::kMaxCoordinate;
constexpr int kContainerHeight = 125, kTableContainerHeight = 67;
constexpr int kStandardLeft = 138, kLabelGap = 11;
constexpr int kMaxShownRepetitions = 100, kManyRepetitions = 10;
constexpr int kHeaderTop = 36;
// Parts the builder makes get at least this height.
constexpr int kMinPartHeight = 24;
constexpr int16_t kDefaultHeaderHeight = 50, kDefaultBodyHeight = 40, kDefaultFooterHeight = 30;
constexpr uint32_t kKeepFieldFlags = 0x20;
// A report column may start at most 120 units before the layout's limit, so a text column of the
// default width 120 still ends on the layout.
constexpr int kReportRowLimit = kLayoutLimit - 120;
constexpr int kMaxLargeTextSize = 500;
// The text box lies inside the body: the header takes 0 to 160 and the body 160 + 240 = 400, so a
// box from 284 to 400 ends exactly at the body's bottom. Change these values together.
constexpr int kEnvelopeHeader = 160, kEnvelopeBody = 240, kEnvelopeLeft = 285, kEnvelopeTop = 284,
              kEnvelopeBottom = 400;
// Variable indexes of header and footer texts: symbols, the layout name
// and custom text (the last two hold no merge fields).
constexpr int kDateVariable = 1, kPageVariable = 4, kNameVariable = 6, kCustomVariable = 7;
constexpr uint32_t kLabelBodyOptions = LayoutPart::kAllowBreakAcrossPages | LayoutPart::kDiscardRestAfterBreak;
constexpr uint16_t kLabelFaceMask = 0x3fb0;
constexpr uint16_t kGoToNamedLayout = 5;

// Clamps instead of wrapping, so 40000 becomes 32767. The cast then drops any fraction towards
// zero, which is why callers floor, ceil or round first where the direction matters.
int16_t Short(double v) { return int16_t(std::clamp(v, double(INT16_MIN), double(INT16_MAX))); }

// The width and height a standard form gives a field of the type, and
// whether it steps by the container pitch.
struct StandardSize {
    int width;
    bool container;
};

StandardSize StandardSizeOf(Vireo::DBDataType type)
{
    switch (type) {
    case Vireo::DBDataType::kText:
        return { 253, false };
    case Vireo::DBDataType::kDate:
    case Vireo::DBDataType::kTime:
        return { 121, false };
    case Vireo::DBDataType::kTimestamp:
        return { 241, false };
    case Vireo::DBDataType::kContainer:
        return { 253, true };
    default:
        return { 79, false };
    }
}

}

using S = Vireo::TNStyle;
using Justification = Vireo::ParagraphStyle::Justification;

// What Resolve finds for a FieldEntry: field objects store the reference, labels show the name,
// and the definition's type, kind and repetitions decide size and place.
struct LayoutBuilder::Field {
    Vireo::unistring reference; // Occurrence::Field
    Vireo::unistring name;
    Vireo::DBFieldDefinition definition;
};

// The window and the model may be null: without a window fixed measures stand in, without a model
// some kinds are refused. The order is the builder's own copy because grouped reports erase break
// fields from it. The table layout flag is saved in the initializer list, before the body clears
// it.
LayoutBuilder::LayoutBuilder(Vireo::TNFileUser& file, TNDocWindow* window, Vireo::TNLayout& layout,
    std::vector<FieldEntry> order, const CNewLayoutModel* model, bool adjustWidth)
    : m_file(file)
    , m_window(window)
    , m_layout(layout)
    , m_order(std::move(order))
    , m_model(model)
    , m_adjustWidth(adjustWidth)
    , m_loadTableLayout(layout.GetLoadTableLayout())
{
    // Every object goes into the form, none into the table view's definition.
    m_layout.SetLoadTableLayout(false);
}

// Puts back the flag the constructor saved, whichever way the build ended, so the layout must
// outlive the builder.
LayoutBuilder::~LayoutBuilder() { m_layout.SetLoadTableLayout(m_loadTableLayout); }

int LayoutBuilder::GetVerticalFieldSpacing() const
{
    // atoi reads the leading whole number and gives 0 for text without one, so a missing value
    // means no spacing. The other metadata getters work the same way.
    return std::atoi(m_layout.GetMetadataValue(0, "kVerticalFieldSpacing").c_str());
}

// The background's padding and the part's padding add up: 10 and 5 put the first column at 15.
int LayoutBuilder::GetPartLeftMargin() const
{
    return std::atoi(m_layout.GetMetadataValue(0, "kBackgroundPaddingLeft").c_str())
        + std::atoi(m_layout.GetMetadataValue(0, "kPartPaddingLeft").c_str());
}

int LayoutBuilder::GetPartRightMargin() const
{
    return std::atoi(m_layout.GetMetadataValue(0, "kBackgroundPaddingRight").c_str())
        + std::atoi(m_layout.GetMetadataValue(0, "kPartPaddingRight").c_str());
}

int LayoutBuilder::GetBodyPartPaddingBottom() const
{
    return std::atoi(m_layout.GetMetadataValue(0, "kBodyPartPaddingBottom").c_str());
}

// Returns false only when a kind that needs a model has none, or when a label's pitch is out of
// range. Objects the store refuses do not make it fail, and an unlisted kind adds nothing and
// still returns true.
bool LayoutBuilder::BuildLayout(uint8_t kind)
{
    m_kind = kind;
    m_partKind = LayoutPart::kBody;
    LAY_InitObjectAttrs(m_layout, m_file.GetFile(), m_attrs);
    const Vireo::CharacterStyle text = m_attrs.GetTextStyle();
    m_labelHeight = m_file.FontHeight(int16_t(text.size)) + 3;
    // With a window the height is measured on the edit box style. Without one it is the line
    // height plus 4 but at least 14, so a line height of 12 gives 16 and one of 8 gives 14.
    if (m_window) {
        Vireo::ObjectStyle style;
        style.SetObjectType(Vireo::TNStyle::kFieldEditBox, false);
        Vireo::CoordSize size;
        GetMinFieldSize(*m_window, style, 1, 0, size, nullptr);
        m_fieldHeight = std::max(1, int(std::lround(size.height)));
    } else {
        m_fieldHeight = std::max(14, int(m_attrs.GetLineHeight()) + 4);
    }
    // A label's baseline meets its field's: the field's text sits below the
    // box's top offset, in the same text style.
    Vireo::ObjectStyle fieldStyle;
    fieldStyle.SetObjectType(Vireo::TNStyle::kFieldEditBox, false);
    m_labelAscentOffset = Vireo::StyleMetrics::Compute(fieldStyle, m_layout.GetTheme(), LO::kField).contentOffsetTop - 1;
    // Has to follow the field height above, because the row pitch is derived from it.
    CalcTextAttrs();
    const bool needsModel = kind == kLabels || kind == kVerticalLabels || kind == kEnvelope || kind == kGroupedReport
        || kind == kGroupedTotals;
    // The routines for these kinds use m_model without a check of their own. Testing here, before
    // anything is placed, also means a refusal adds no part or object. Lists and tables are absent
    // because they have a path without a model.
    if (needsModel && !m_model)
        return false;
    switch (kind) {
    case kStandard:
    case kStandardAlt:
        AddDefaultParts();
        AddStandardFields();
        break;
    case kIntoBody:
        AddStandardFields();
        break;
    case kBlank:
        AddDefaultParts();
        break;
    case kList:
    case kTable:
        CreateColumnarLayout();
        break;
    case kVerticalLabels:
        // Read by AddLayoutTextObject, which then writes the vertical writing style; everything
        // else is shared with horizontal labels.
        m_vertical = true;
        [[fallthrough]];
    case kLabels:
        if (!AddLabelLayout())
            return false;
        break;
    case kEnvelope:
        AddEnvelopeLayout();
        break;
    case kGroupedReport:
    case kGroupedTotals:
        CreateGroupedReport();
        break;
    default:
        break;
    }
    // The parts are all there now (break fields and summaries are placed
    // before their parts are made). The builder's own values stay.
    Vireo::LayoutObjectStore& store = m_layout.GetObjectStore();
    // The keys are looked up afresh and one that no longer names an object is skipped. Texts
    // gathered in m_labelMap are not in this list; ProcessTextObjects has styled them already.
    for (LO::Key key : m_styleAtEnd)
        if (LO* object = store.GetObject(key))
            LAY_ApplyContainmentStyle(m_layout, *object, true, false, &m_file);
    m_styleAtEnd.clear();
    return true;
}

int LayoutBuilder::MetadataInt(const char* name) const { return std::atoi(m_layout.GetMetadataValue(0, name).c_str()); }

// Headers and footers fall into the default and give 0; their outer padding comes from
// GetFirstPartPaddingTop and GetLastPartPaddingBottom instead.
int LayoutBuilder::GetPartPaddingTop(int part) const
{
    switch (part) {
    case LayoutPart::kBody:
        return MetadataInt("kBodyPartPaddingTop");
    case LayoutPart::kTrailingSubSummary:
    case LayoutPart::kTrailingGrandSummary:
        return MetadataInt("kTrailingPartPaddingTop");
    case LayoutPart::kLeadingGrandSummary:
    case LayoutPart::kLeadingSubSummary:
        return MetadataInt("kLeadingPartPaddingTop");
    default:
        return 0;
    }
}

int LayoutBuilder::GetPartPaddingBottom(int part) const
{
    switch (part) {
    case LayoutPart::kBody:
        return MetadataInt("kBodyPartPaddingBottom");
    case LayoutPart::kTrailingSubSummary:
    case LayoutPart::kTrailingGrandSummary:
        return MetadataInt("kTrailingPartPaddingBottom");
    case LayoutPart::kLeadingGrandSummary:
    case LayoutPart::kLeadingSubSummary:
        return MetadataInt("kLeadingPartPaddingBottom");
    default:
        return 0;
    }
}

int LayoutBuilder::GetFirstPartPaddingTop() const
{
    return MetadataInt("kBackgroundPaddingTop") + MetadataInt("kFirstPartPaddingTop");
}

int LayoutBuilder::GetLastPartPaddingBottom() const
{
    return MetadataInt("kBackgroundPaddingBottom") + MetadataInt("kLastPartPaddingBottom");
}

int LayoutBuilder::GetReportBreakFieldIndent() const { return MetadataInt("kReportBreakFieldIndent"); }

void LayoutBuilder::CalcTextAttrs()
{
    // Labels take the text style of new text objects; lists underline
    // them, labels and envelopes keep them plain.
    m_labelStyle = m_attrs.GetTextStyle();
    if (m_kind == kList)
        m_labelStyle.face = Vireo::BaseCharacterStyle::kUnderline;
    if (m_kind == kLabels || m_kind == kEnvelope || m_kind == kVerticalLabels)
        m_labelStyle.face = 0;
    if (m_kind == kList || m_kind == kLabels || m_kind == kEnvelope || m_kind == kVerticalLabels)
        m_labelStyle.mask = uint16_t(m_labelStyle.mask | kLabelFaceMask);
    const Vireo::DBFontMapper mapper(m_file.GetFile());
    const XFontMetric metric(m_labelStyle, mapper, false);
    // Rounded font height plus 2: an ascent of 11, a descent of 3 and no leading give 16.
    m_labelLineHeight = Short(std::lround(metric.GetAscent() + metric.GetDescent() + metric.GetLeading())) + 2;
    m_rowPitch = (m_kind == kLabels || m_kind == kEnvelope) ? m_labelLineHeight
                                                            : GetVerticalFieldSpacing() + m_fieldHeight;
}

Vireo::CharacterStyle LayoutBuilder::LargeCustomTextStyle(Vireo::CharacterStyle style)
{
    const int size = int(style.size);
    // Half as large again in whole points: 12 becomes 18, 9 becomes 9 + 4 = 13, and 400 is held at
    // 500. A size of 0 clears the size bit instead, so that AddLayoutTextObject writes no font
    // size of its own.
    const int large = size + size / 2;
    if (large == 0) {
        style.mask = uint16_t(style.mask & ~Vireo::BaseCharacterStyle::kMaskSize);
        return style;
    }
    style.size = float(std::min(large, kMaxLargeTextSize));
    style.mask = uint16_t(style.mask | Vireo::BaseCharacterStyle::kMaskSize);
    return style;
}

Vireo::CharacterStyle LayoutBuilder::CalcCustomLargeFontSize() const
{
    return LargeCustomTextStyle(m_attrs.GetTextStyle());
}

// The bare width of the text in the given style, with no slack added, unlike LabelWidth.
double LayoutBuilder::TextWidth(const Vireo::CharacterStyle& style, const Vireo::unistring& text) const
{
    const Vireo::DBFontMapper mapper(m_file.GetFile());
    const XGraphicsTextStyle drawn(style, mapper, false);
    return XBasicFontMetric::GetXDefaultBasicFontMetric().GraphemeWidth(drawn, text.c_str(), 0, uint32_t(text.size()));
}

// Makes a text in the given box and returns its key, or kNoObjectKey if the store refuses it. A
// textKind of 0 takes the label style, other values are the variable indexes above. The caller
// must have set m_selection, which picks the large size here and is remembered in the label map.
LO::Key LayoutBuilder::AddLayoutTextObject(const Vireo::CoordRect& rect, int textKind, const Vireo::unistring& text,
    Justification justification, bool centreVertically)
{
    auto object = std::make_unique<Vireo::TextLayoutObject>();
    Vireo::TLayoutObjectAttrs attrs = m_attrs;
    Vireo::CharacterStyle style = m_attrs.GetTextStyle();
    if (m_selection == CNewReportModel::kLargeCustomText) {
        style = CalcCustomLargeFontSize();
        // The row must hold its tallest text. A normal 12 point text asks for 22, its large form
        // for 18 + 10 = 28, and a normal text placed afterwards cannot lower that, because the
        // other branch takes the maximum.
        m_extent = int(style.size) + 10;
    } else {
        m_extent = std::max(m_extent, int(style.size) + 10);
    }
    if (textKind == 0)
        style = m_labelStyle;
    attrs.SetTextStyle(style);
    Vireo::ParagraphStyle paragraph = attrs.GetParaStyle();
    paragraph.justification = justification;
    attrs.SetParaStyle(paragraph);
    attrs.ApplyToObject(*object);
    // Texts other than the layout name and custom text may hold merge
    // fields and symbols; every one keeps its size and wraps inside it.
    uint32_t flags = Vireo::ITextFlags::kFixedSize;
    if (textKind != kNameVariable && textKind != kCustomVariable)
        flags |= Vireo::ITextFlags::kExpanded;
    object->SetTextFlags(flags);
    object->SetParagraphStyle(paragraph);
    // Rounds outwards so that a fractional box is not cut: a left edge of 10.5 with a width of
    // 20.2 becomes 10 to 31.
    object->SetBounds({ Short(std::floor(rect.top)), Short(std::floor(rect.left)),
        Short(std::ceil(rect.top + rect.height)), Short(std::ceil(rect.left + rect.width)) });
    // The object's own size: the text style itself stays with the attributes.
    if (m_selection == CNewReportModel::kLargeCustomText && (style.mask & Vireo::BaseCharacterStyle::kMaskSize))
        object->GetStyle().local.Set(S::kSelf, S::kNormal, S::kFontSize, S::Length { style.size, S::Length::kPoints });
    if (m_vertical)
        object->GetStyle().local.Set(S::kSelf, S::kNormal, S::kTategaki, std::string("true"));
    if (centreVertically)
        object->GetStyle().local.Set(S::kSelf, S::kNormal, S::kTextVerticalAlign, std::string("middle"));
    object->SetText(text);
    LO::Key key = LO::kNoObjectKey;
    // The store takes the object over here, so everything must be set on it before this line.
    // Afterwards it is reached only through its key.
    if (m_layout.GetObjectStore().AddObject(std::move(object), LO::kNoObjectKey, &key) || key == LO::kNoObjectKey)
        return LO::kNoObjectKey;
    // Its part's text style now, or when the texts are settled. The builder's
    // own values (size, vertical writing, alignment) stay.
    if (m_useLabelMap)
        m_labelMap.push_back({ key, false, m_selection });
    else
        m_styleAtEnd.push_back(key);
    return key;
}

// Refits width and height to the text while the top left corner stays where it was placed. Call it
// after the containment style is applied, since that style can change the measured width.
void LayoutBuilder::SetBoundsOfTextObject(Vireo::TextLayoutObject& text) const
{
    // Measured in the object's own style, as the layout resolves it.
    const double width = TextObjectUpdater(m_layout, text).GetTextWidth() + 5;
    float size = m_attrs.GetTextStyle().size;
    // A size in the object's own style wins over the builder's text size; otherwise an 18 point
    // custom text would get the height of a 12 point one.
    if (const auto* own = std::get_if<S::Length>(text.GetStyle().local.Get(S::kSelf, S::kNormal, S::kFontSize)))
        size = own->value;
    const int height = m_file.FontHeight(int16_t(size)) + 3;
    const Vireo::XRect b = text.GetBounds();
    text.SetBounds({ b.top, b.left, Short(b.top + height), Short(std::ceil(b.left + width)) });
}

// Adds the part and notes its kind, but does not move the cursor; callers advance m_y themselves.
// The break field is used only for sub-summaries, and an empty one leaves the part without a break
// field.
void LayoutBuilder::AddPart(int kind, int height, const Vireo::unistring& breakField)
{
    m_partKind = kind;
    LayoutPart part(LayoutPart::PartType(kind), Short(height));
    if ((kind == LayoutPart::kLeadingSubSummary || kind == LayoutPart::kTrailingSubSummary) && !breakField.empty())
        part.SetBreakField(breakField);
    (void)m_layout.GetPartList().AddPart(std::move(part));
}

// Takes the pitch from record[3], the label width from record[4], the top margin from record[5]
// and the left margin from record[6]. The body is as high as one pitch and a single text holds the
// label's whole contents.
bool LayoutBuilder::AddLabelLayout()
{
    const int16_t(&record)[9] = m_model->LabelRecord();
    m_x = std::max<int>(record[6], 0);
    const int pitch = uint16_t(record[3]);
    // A label needs a pitch: the top margin is derived from it.
    if (pitch <= 0 || pitch > INT16_MAX)
        return false;
    m_y = record[5];
    // -1 asks for a derived top margin. With the paper's top at -18 and a pitch of 72 it is (-18 +
    // 72) % 72 = 54. With the top at 0 it is 72 % 72 = 0, and then no header is made.
    if (m_y == -1) {
        const double paperTop = m_window ? m_window->GetPageGeometry().adjustedPaper.top : 0;
        const int16_t r = Short(std::lround(paperTop) + pitch);
        m_y = int16_t(r % int16_t(pitch));
    }
    if (m_y > 0)
        AddPart(LayoutPart::kHeader, m_y);
    // A negative margin makes no header, so the label has to start at 0, where the body then
    // begins.
    m_y = std::max(m_y, 0);
    AddPart(LayoutPart::kBody, pitch);
    Vireo::LayoutPartList& parts = m_layout.GetPartList();
    for (size_t i = 0; i < parts.Count(); ++i) {
        LayoutPart& part = parts.GetPart(i);
        if (part.GetType() != LayoutPart::kBody)
            continue;
        part.SetUseAltStyling(false);
        if (record[1] > 0)
            part.SetFlags(part.GetFlags() | kLabelBodyOptions);
    }
    // Across the page's print columns, each label as wide as it fits.
    const double labelWidth = uint16_t(record[4]);
    const int columns = std::max<int>(m_layout.GetColumnCount(), 1);
    Vireo::CoordRect page { 0, 0, double(m_layout.GetLayoutWidth()), 0 };
    if (m_window)
        m_window->GetPageRectForLayout(page, m_layout);
    double width = std::min(page.width / columns, labelWidth);
    // With several columns that do not fit, the whole overflow comes off the label's width. On a
    // page 500 wide, two labels of 270 overflow by 40, so the text area is 230 and not the even
    // share of 250. If a label is no wider than the overflow, the even share stands.
    const double overflow = labelWidth * columns - page.width;
    if (columns >= 2 && overflow > 0 && labelWidth > overflow)
        width = labelWidth - overflow;
    // A label no wider than its left margin still gets a text of one point.
    AddLayoutTextObject({ double(m_x), double(m_y), std::max(width - m_x, 1.0), double(pitch) }, 0, m_model->GetContents(),
        Vireo::ParagraphStyle::kLeft, true);
    return true;
}

void LayoutBuilder::AddEnvelopeLayout()
{
    AddPart(LayoutPart::kHeader, kEnvelopeHeader);
    AddPart(LayoutPart::kBody, kEnvelopeBody);
    // m_bodyIndex is valid only after a successful search; a failed one leaves -1, which must not
    // be used as an index below.
    if (!FindBodyPart())
        return;
    m_layout.GetPartList().GetPart(size_t(m_bodyIndex)).SetUseAltStyling(false);
    const double paperRight = m_window ? m_window->GetPageGeometry().adjustedPaper.Right() : m_layout.GetLayoutWidth();
    AddLayoutTextObject({ double(kEnvelopeLeft), double(kEnvelopeTop), paperRight - kEnvelopeLeft,
                            double(kEnvelopeBottom - kEnvelopeTop) },
        0, m_model->GetContents(), Vireo::ParagraphStyle::kLeft, false);
}

// Styles and refits the texts gathered during a report build, then ends the gathering. It must run
// after all parts are added, because the style depends on the part a text lies in. Symbols and the
// layout name keep the box they were placed with, unless marked as belonging to a field.
void LayoutBuilder::ProcessTextObjects()
{
    Vireo::LayoutObjectStore& store = m_layout.GetObjectStore();
    for (const MapEntry& entry : m_labelMap) {
        auto* text = dynamic_cast<Vireo::TextLayoutObject*>(store.GetObject(entry.key));
        if (!text)
            continue;
        // Comes before the refit, which measures the text in its resolved style.
        LAY_ApplyContainmentStyle(m_layout, *text, true, false);
        // Large custom text got its size once, when it was made.
        if (entry.forField || entry.selection == CNewReportModel::kLargeCustomText
            || entry.selection == CNewReportModel::kCustomText)
            SetBoundsOfTextObject(*text);
        text->GetStyle().local.Set(S::kSelf, S::kNormal, S::kTextVerticalAlign, std::string("middle"));
    }
    m_labelMap.clear();
    m_useLabelMap = false;
}

// Each part is raised to the file's minimum field height if that is greater: with a minimum of 45
// the heights are 50, 45 and 45. The cursor is not moved, as AddStandardFields finds the body by
// itself.
void LayoutBuilder::AddDefaultParts()
{
    Vireo::LayoutPartList& parts = m_layout.GetPartList();
    const int minimum = m_file.GetMinFieldHeight();
    for (auto [type, height] : { std::pair { LayoutPart::kHeader, kDefaultHeaderHeight }, { LayoutPart::kBody, kDefaultBodyHeight },
             { LayoutPart::kFooter, kDefaultFooterHeight } })
        (void)parts.AddPart(LayoutPart(type, int16_t(std::max<int>(height, minimum))));
}

// Finds the first body and caches its index and its edges in layout coordinates by summing the
// heights above it: a 50 high header and a 40 high body give 50 to 90. The cache goes stale when a
// part's height changes, and a failed search resets only the index.
bool LayoutBuilder::FindBodyPart()
{
    const Vireo::LayoutPartList& parts = m_layout.GetPartList();
    int top = 0;
    for (size_t i = 0; i < parts.Count(); ++i) {
        const LayoutPart& part = parts.GetPart(i);
        if (part.GetType() == LayoutPart::kBody) {
            m_bodyIndex = int(i);
            m_bodyTop = top;
            m_bodyBottom = top + part.GetHeight();
            return true;
        }
        top += part.GetHeight();
    }
    m_bodyIndex = -1;
    return false;
}

// The lowest bottom edge of the live objects that start above the limit, or 0 if there are none.
// An object that starts above the limit but reaches past it counts with its full bottom. Popovers
// are left out.
int LayoutBuilder::GetLowBound(int limit) const
{
    int low = 0;
    for (const LO* object : m_layout.GetObjectStore().GetAllObjects()) {
        if (object->GetKind() == LO::kPopover || object->IsDeleted() || object->GetBounds().top >= limit)
            continue;
        low = std::max(low, int(object->GetBounds().bottom));
    }
    return low;
}

// Turns an entry into a name, a definition and a reference such as Orders::Total. When it returns
// false, out may be partly filled and must not be used.
bool LayoutBuilder::Resolve(const FieldEntry& entry, Field& out) const
{
    Vireo::DBSchema& schema = m_file.GetSchema();
    // An alias of 0 stands for the layout's own table occurrence; NormalizedEqual follows the same
    // rule. The catalog and definition calls below give a non-zero error when they fail.
    uint64_t alias = entry.alias ? entry.alias : schema.FindTableAlias(m_layout.GetTableAliasKey());
    Vireo::unistring occurrence;
    if (!alias || schema.GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(alias), occurrence))
        return false;
    const uint64_t table = schema.GetAliasTable(alias);
    if (!table || schema.GetFieldDefinition(table, entry.field, out.definition))
        return false;
    if (schema.GetFieldCatalog(table).GetMemberName(Vireo::HBAbstractKey::Serial(entry.field), out.name))
        return false;
    out.reference = occurrence + u"::" + std::u16string_view(out.name.str());
    return true;
}

// Measures with freshly initialised attributes, not with m_labelStyle, so a list's underline plays
// no part. The 5 units of slack match those SetBoundsOfTextObject adds.
double LayoutBuilder::LabelWidth(Vireo::TNFileUser& file, const Vireo::TNLayout& layout, const Vireo::unistring& text)
{
    Vireo::TLayoutObjectAttrs attrs;
    LAY_InitObjectAttrs(layout, file.GetFile(), attrs);
    const Vireo::DBFontMapper mapper(file.GetFile());
    const XGraphicsTextStyle style(attrs.GetTextStyle(), mapper, false);
    XBasicFontMetric& metric = XBasicFontMetric::GetXDefaultBasicFontMetric();
    return metric.GraphemeWidth(style, text.c_str(), 0, uint32_t(text.size())) + 5;
}

// Places the field with its top left corner at the cursor, which it leaves alone. Returns
// kNoObjectKey if the store refuses it.
LO::Key LayoutBuilder::CreateField(const Field& field, int width, int height, int16_t repetitions)
{
    auto object = std::make_unique<Vireo::FieldLayoutObject>();
    m_attrs.ApplyToObject(*object);
    object->SetFieldName(field.reference);
    object->SetBounds({ Short(m_y), Short(m_x), Short(m_y + height), Short(m_x + width) });
    object->SetDisplayType(0);
    // Of the object's field flags only the bit in kKeepFieldFlags survives.
    object->SetFieldFlags(object->GetFieldFlags() & kKeepFieldFlags);
    // The sign of the count is passed on as given; 1 and -1 both mean a single value and leave the
    // object's default.
    if (std::abs(repetitions) != 1)
        object->SetRepetitionCount(repetitions);
    LO::Key key = LO::kNoObjectKey;
    if (m_layout.GetObjectStore().AddObject(std::move(object), LO::kNoObjectKey, &key))
        return LO::kNoObjectKey;
    m_styleAtEnd.push_back(key);
    return key;
}

// Left aligned labels start at the cursor, in a row of their own. Right aligned ones stand beside
// a field whose left edge is the cursor. The cursor itself does not move.
LO::Key LayoutBuilder::CreateLabel(const Vireo::unistring& text, Vireo::ParagraphStyle::Justification justification,
    double maxWidth, bool forField)
{
    auto label = std::make_unique<Vireo::TextLayoutObject>();
    m_attrs.ApplyToObject(*label);
    Vireo::ParagraphStyle paragraph = label->GetParagraphStyle();
    paragraph.justification = justification;
    label->SetParagraphStyle(paragraph);
    label->SetText(text);
    double width = LabelWidth(m_file, m_layout, text);
    // Only grouped reports cut a label to its column; in other kinds it takes the width its text
    // needs, and maxWidth is ignored.
    if ((m_kind == kGroupedReport || m_kind == kGroupedTotals) && maxWidth > 0)
        width = std::min(width, maxWidth);
    double left = m_x, right = m_x + width, top = m_y;
    if (justification == Vireo::ParagraphStyle::kRight) {
        // Right of the field's edge; a label too wide for the room starts at 0.
        right = m_x - kLabelGap;
        // With the field at 138 the label ends at 127. A width of 60 puts its left edge at 67; a
        // width of 150 would give -23, so the label runs from 0 to 150 instead.
        left = right - width;
        if (left < 0) {
            left = 0;
            right = width;
        }
        // Only a label beside its field needs the baseline shift; a row of column labels has no
        // field on the same line.
        top = m_y + m_labelAscentOffset;
    }
    label->SetBounds({ Short(std::floor(top)), Short(std::floor(left)), Short(std::ceil(top + m_labelHeight)),
        Short(std::ceil(right)) });
    LO::Key key = LO::kNoObjectKey;
    if (m_layout.GetObjectStore().AddObject(std::move(label), LO::kNoObjectKey, &key))
        return LO::kNoObjectKey;
    if (m_useLabelMap)
        m_labelMap.push_back({ key, forField, 0 });
    else
        m_styleAtEnd.push_back(key);
    return key;
}

// Makes the body high enough for the fields still to come. FindBodyPart must have run and m_y must
// already stand at the first field, because the free room is counted from there to the body's
// bottom.
void LayoutBuilder::ResizeBodyPart(const std::vector<Field>& fields)
{
    const int n = int(fields.size());
    if (n == 0)
        return;
    const int spacing = GetVerticalFieldSpacing();
    const int containers = int(std::count_if(fields.begin(), fields.end(),
        [](const Field& f) { return f.definition.dataType == Vireo::DBDataType::kContainer; }));
    // One gap fewer than fields. With a spacing of 10 and a field height of 20, two plain fields
    // and a container need 2 * 10 + 125 + 2 * 20 = 185.
    const int need = std::max(n - 1, 0) * spacing + containers * kContainerHeight + (n - containers) * m_fieldHeight;
    const int padding = GetBodyPartPaddingBottom();
    if (padding + need <= m_bodyBottom - m_y)
        return;
    const int room = kLayoutLimit - m_layout.GetLayoutHeight();
    const int pitch = std::max(1, spacing + m_fieldHeight);
    // The division truncates towards zero, so a shortfall of less than one pitch passes: with a
    // pitch of 30, -5 gives 0 and -31 gives -1.
    if ((room - padding + m_bodyBottom - m_y) / pitch < 0)
        return;
    // Grows only as far as the layout's limit allows. With a need of 185, 30 units free and a
    // padding of 5 that is 160. If the limit cuts it short, AddStandardFields stops at the field
    // that no longer fits.
    const int grow = std::min(need - (m_bodyBottom - m_y) + padding, room);
    if (grow <= 0)
        return;
    LayoutPart& body = m_layout.GetPartList().GetPart(size_t(m_bodyIndex));
    const int oldBottom = m_bodyBottom;
    body.SetHeight(Short(body.GetHeight() + grow));
    // Objects from the old bottom downwards belong to later parts and must move along with them.
    // The cached edges are then read again, since the caller tests m_bodyBottom.
    LAY_OffsetObjects(m_layout, oldBottom, INT16_MAX, grow);
    FindBodyPart();
}

// Stacks the fields one below the other, each with its label to the left. Entries that do not
// resolve are dropped first, so that they take no room when the body is resized.
void LayoutBuilder::AddStandardFields()
{
    if (!FindBodyPart())
        return;
    std::vector<Field> fields;
    for (const FieldEntry& entry : m_order) {
        Field field;
        if (Resolve(entry, field))
            fields.push_back(std::move(field));
    }
    const int spacing = GetVerticalFieldSpacing();
    // Starts below what the body already holds: with the body's top at 50, an object ending at 72
    // and a spacing of 10, the first field goes to 82. This must precede ResizeBodyPart, which
    // counts from m_y.
    m_y = std::max(GetLowBound(m_bodyBottom), m_bodyTop) + spacing;
    m_x = kStandardLeft;
    ResizeBodyPart(fields);
    for (const Field& field : fields) {
        const StandardSize size = StandardSizeOf(field.definition.dataType);
        const int repetitions = field.definition.repetitions;
        // More than 10 repetitions take the narrow width of 79 whatever the type.
        const int width = repetitions > kManyRepetitions ? 79 : size.width;
        const int height = size.container ? kContainerHeight : m_fieldHeight;
        const int step = spacing + height;
        // Ends the run at the first field that does not fit; later ones are not tried, even if
        // they are lower.
        if (m_y + height > m_bodyBottom)
            break;
        const LO::Key label = field.name.empty() ? LO::kNoObjectKey : CreateLabel(field.name, Vireo::ParagraphStyle::kRight);
        // The count is capped at 100 and handed over negative, so 3 becomes -3 and 250 becomes
        // -100.
        const LO::Key key = CreateField(field, width, height, int16_t(-std::min(repetitions, kMaxShownRepetitions)));
        if (key == LO::kNoObjectKey)
            continue;
        m_y += step;
        if (label != LO::kNoObjectKey)
            if (auto* object = dynamic_cast<Vireo::FieldLayoutObject*>(m_layout.GetObjectStore().GetObject(key)))
                object->SetLabelKey(label);
    }
    AdjustLayoutWidth();
}

// Runs twice over the same fields, first for the labels and then for the fields below them. Both
// passes must step by the same widths and wrap at the same places or the labels would no longer
// stand over their fields, so the name's width counts in the field pass too.
void LayoutBuilder::AddColumnarFields(bool labelsRow)
{
    const int start = GetPartLeftMargin();
    m_x = start;
    if (!labelsRow)
        m_y += GetVerticalFieldSpacing();
    int pitch = GetVerticalFieldSpacing() + m_fieldHeight;
    // Lists keep to the printed page; tables only to the layout's limit.
    const int limit = (m_kind == kList ? m_layout.GetLayoutWidth() : kLayoutLimit) + GetPartRightMargin();
    for (const FieldEntry& entry : m_order) {
        Field field;
        if (!Resolve(entry, field))
            continue;
        const double nameWidth = LabelWidth(m_file, m_layout, field.name);
        const int least = field.definition.dataType == Vireo::DBDataType::kText ? 101 : 79;
        // A text field whose name measures 60 gets max(70, 101) + 5 = 106, and the next column
        // starts 107 further on. A name of 120 gives 130 + 5 = 135.
        const int width = std::max(int(std::ceil(nameWidth)) + 10, least) + 5;
        // The first column of a row never wraps, even if it is too wide, since a new row would
        // offer it no more room.
        if (m_x > start && (m_x + nameWidth > limit || m_x + width > limit)) {
            m_y += pitch;
            m_x = start;
        }
        if (labelsRow) {
            if (!field.name.empty())
                CreateLabel(field.name, Vireo::ParagraphStyle::kLeft);
        } else {
            int height = m_fieldHeight;
            if (m_kind == kTable && field.definition.dataType == Vireo::DBDataType::kContainer) {
                height = kTableContainerHeight;
                // With a spacing of 8 and a field height of 20 the pitch rises from 28 to 47 + 8 +
                // 20 = 75. It stays raised for the rows that follow, not just for the container's
                // own.
                pitch = std::max(pitch, std::max(kTableContainerHeight - m_fieldHeight, 0) + GetVerticalFieldSpacing() + m_fieldHeight);
            }
            CreateField(field, width, height, 1);
        }
        m_x += width + 1;
    }
    // Leaves the cursor below the last row, where the callers read off the part's height.
    m_y += labelsRow ? m_labelHeight : pitch;
}

// Builds a list or table with header and footer texts, logos and perhaps a script. From here until
// ProcessTextObjects all texts and labels go into m_labelMap. Header texts come before the logo,
// because the logo's height is added to the extent they need.
void LayoutBuilder::CreateColumnarReport()
{
    m_useLabelMap = true;
    m_labelMap.clear();
    m_hasBodyFields = std::any_of(m_order.begin(), m_order.end(), [&](const FieldEntry& e) {
        Field field;
        return Resolve(e, field);
    });
    CreateSortAndScript();
    m_extent = 0;
    m_x = 0;
    m_y = std::max(18, kMinPartHeight);
    // A starting height of one line; AddLayoutTextObject raises it if a header text needs more.
    m_extent = WorkingLineHeight();
    m_headerVariables = SetupHeaderAndFooterVariables(true);
    if (!m_headerVariables) {
        m_y = GetFirstPartPaddingTop();
    } else if (MetadataInt("kBackgroundPaddingTop") + m_extent > m_y) {
        m_extent = GetFirstPartPaddingTop() + m_extent;
        // Texts taller than the default 24 push the column labels down. With paddings of 0 and 6
        // and an extent of 28, both the extent and m_y become 34.
        m_y = m_extent;
    }
    m_partKind = LayoutPart::kBody;
    m_extent = m_y;
    m_headerLogo = SetupHeaderAndFooterLogos(true);
    // With a logo DoReportPict has already placed the column labels and added the header part, so
    // only its height is taken over here. Without one the block below does both.
    int headerBottom = m_headerLogo ? m_extent : 0;
    if (!m_headerLogo && (m_headerVariables || m_hasBodyFields)) {
        AddColumnarFields(true);
        m_y += 5;
        headerBottom = std::max(m_y, kMinPartHeight);
        m_y = headerBottom;
        AddPart(LayoutPart::kHeader, headerBottom);
    }
    if (m_hasBodyFields) {
        m_extent = 0;
        m_partKind = LayoutPart::kBody;
        AddColumnarFields(false);
        AddPart(LayoutPart::kBody, std::max(m_y - headerBottom, kMinPartHeight));
    } else if (!m_headerVariables && !m_headerLogo) {
        // Nothing lies above the footer, so it starts at the layout's top.
        m_x = m_y = 0;
    }
    m_extent = 0;
    m_y += GetVerticalFieldSpacing();
    m_footerVariables = SetupHeaderAndFooterVariables(false);
    m_footerLogo = SetupHeaderAndFooterLogos(false);
    // A footer with a logo already has its part from DoReportPict; adding another here would make
    // two.
    if (!m_footerLogo && m_footerVariables)
        AddPart(LayoutPart::kFooter, kMinPartHeight);
    CreateReportDefaultPart();
    // Refits the text boxes first, so that AdjustLayoutWidth sees their final right edges.
    ProcessTextObjects();
    AdjustLayoutWidth();
}

// The line height set in the attributes, or the rounded font height if none is set.
int LayoutBuilder::WorkingLineHeight() const
{
    if (m_attrs.GetLineHeight() > 0)
        return m_attrs.GetLineHeight();
    const Vireo::DBFontMapper mapper(m_file.GetFile());
    const XFontMetric metric(m_attrs.GetTextStyle(), mapper, false);
    return int(std::lround(metric.GetHeight()));
}

void LayoutBuilder::CreateColumnarLayout()
{
    if (m_model) {
        CreateColumnarReport();
        return;
    }
    Vireo::LayoutPartList& parts = m_layout.GetPartList();
    m_x = 0;
    // Without a model the header has no texts or logos, so the labels start at a fixed 36. With
    // labels 17 high the header becomes 36 + 17 + 5 = 58, and the body is measured from there.
    m_y = kHeaderTop;
    AddColumnarFields(true);
    m_y += 5;
    const int header = std::max(m_y, kMinPartHeight);
    m_y = header;
    (void)parts.AddPart(LayoutPart(LayoutPart::kHeader, Short(header)));
    AddColumnarFields(false);
    (void)parts.AddPart(LayoutPart(LayoutPart::kBody, Short(std::max(m_y - header, kMinPartHeight))));
    (void)parts.AddPart(LayoutPart(LayoutPart::kFooter, Short(kMinPartHeight)));
    AdjustLayoutWidth();
}

// Only widens, and only if the caller asked for it. Objects reaching to 620 and a right margin of
// 10 turn a width of 576 into 630, while a width of 700 stays.
void LayoutBuilder::AdjustLayoutWidth()
{
    if (!m_adjustWidth)
        return;
    int right = 0;
    for (const LO* object : m_layout.GetObjectStore().GetAllObjects())
        right = std::max(right, int(object->GetBounds().right));
    const int width = right + GetPartRightMargin();
    if (m_layout.GetLayoutWidth() < width)
        m_layout.SetBaseWidth(width);
}

// Report builds: break fields in indented sub-summaries, summary fields
// under the columns of the fields they summarise, header and footer
// variables and logos, and the script that shows the report.

bool LayoutBuilder::NormalizedEqual(const FieldEntry& a, const FieldEntry& b) const
{
    // An alias of 0 is replaced by the layout's own occurrence, so an entry that names it and one
    // that leaves it out compare equal.
    const uint64_t own = m_file.GetSchema().FindTableAlias(m_layout.GetTableAliasKey());
    return a.field == b.field && (a.alias ? a.alias : own) == (b.alias ? b.alias : own);
}

bool LayoutBuilder::GetBreakField(int index, FieldEntry& out, bool fromStart) const
{
    // Only grouping entries of the sort order count towards the index. With Region and then City
    // grouped, index 0 is Region from the start and City from the end. An index past the last one
    // returns false and leaves out unchanged, which ends the loops of the callers.
    std::vector<FieldEntry> breaks;
    for (const CNewReportModel::SortEntry& entry : m_model->Report().GetSortSpec())
        if (entry.flags & CNewReportModel::SortEntry::kGrouping)
            breaks.push_back({ entry.alias, entry.field });
    if (index < 0 || size_t(index) >= breaks.size())
        return false;
    out = fromStart ? breaks[size_t(index)] : breaks[breaks.size() - 1 - size_t(index)];
    return true;
}

bool LayoutBuilder::LayOutReportFields(const FieldEntry& entry, bool withLabel, bool withField, bool summaryRow,
    int width, int row)
{
    Field field;
    const bool resolved = Resolve(entry, field);
    // A width of 0 asks for the default of the field's type. The return value only tells whether
    // the column started within the row limit, not whether anything was made; callers stop the row
    // on false.
    if (width == 0)
        width = resolved && field.definition.dataType == Vireo::DBDataType::kText ? 120 : 75;
    const bool within = m_x <= kReportRowLimit;
    LO::Key label = LO::kNoObjectKey, made = LO::kNoObjectKey;
    if (resolved && within && withLabel && !field.name.empty()) {
        const int y = m_y;
        // Labels go into the header's label row although the cursor is already in the body, so m_y
        // is moved there and back.
        m_y = m_labelRowTop;
        label = CreateLabel(field.name, Vireo::ParagraphStyle::kLeft, width);
        m_y = y;
    }
    if (resolved && within && withField) {
        const int y = m_y, x = m_x;
        // Further rows lie one field height plus 1 lower: with a height of 20, row 2 is 42 below
        // row 0. m_extent is added too, so callers set it to 0 before they lay out a part.
        m_y = m_y + row * (m_fieldHeight + 1) + m_extent;
        int fieldWidth = width;
        if (summaryRow && field.definition.kind == Vireo::DBFieldDefinition::kSummary) {
            Vireo::ObjectStyle box;
            box.SetObjectType(Vireo::TNStyle::kFieldEditBox, false);
            const int inset = int(Vireo::StyleMetrics::Compute(box, m_layout.GetTheme(), LO::kField).contentOffsetLeft)
                - 1;
            // Shifts the left edge in and narrows by the same amount, so the right edge stays: an
            // inset of 4 turns 100 with a width of 75 into 104 with a width of 71.
            m_x += inset;
            fieldWidth -= inset;
        }
        made = CreateField(field, fieldWidth, m_fieldHeight, 1);
        // Summary rows show their values as text, centred in the row.
        if (made != LO::kNoObjectKey && summaryRow) {
            if (LO* object = m_layout.GetObjectStore().GetObject(made)) {
                object->GetStyle().local.Set(S::kSelf, S::kNormal, S::kTextyField, std::string("true"));
                object->GetStyle().local.Set(S::kSelf, S::kNormal, S::kTextVerticalAlign, std::string("middle"));
            }
        }
        m_y = y;
        m_x = x;
    }
    // The cursor moves on even if the field did not resolve or fit, so the column's place stays
    // reserved.
    m_x += width + 1;
    if (label != LO::kNoObjectKey && made != LO::kNoObjectKey)
        if (auto* object = dynamic_cast<Vireo::FieldLayoutObject*>(m_layout.GetObjectStore().GetObject(made)))
            object->SetLabelKey(label);
    return within;
}

// Counts the break fields and takes them out of m_order, then tells whether any body fields are
// left. Everything that uses m_breakFields or the column positions depends on it having run.
bool LayoutBuilder::PreProcessBodyFields()
{
    m_breakFields = 0;
    FieldEntry breakField;
    while (GetBreakField(m_breakFields, breakField, true)) {
        // Counted before the test below, because the count is also the index for the next
        // GetBreakField; after a continue without it the loop would not end.
        ++m_breakFields;
        // A break field leaves the body unless the model keeps it there.
        if (m_model->Report().GetCategoryFieldInBody(breakField.field))
            continue;
        const auto found = std::find_if(m_order.begin(), m_order.end(),
            [&](const FieldEntry& e) { return NormalizedEqual(e, breakField); });
        if (found != m_order.end())
            m_order.erase(found);
    }
    return !m_order.empty();
}

// Fixes the left edge of each body column, to the right of the indented break fields. With two
// break fields, an indent of 20 and a margin of 10 the first column starts at 120 + 20 + 1 + 10 =
// 151, and after a text column the next at 272.
void LayoutBuilder::PutBodyFieldsHorizontalPosition()
{
    const int indent = GetReportBreakFieldIndent();
    int x = (m_breakFields > 0 ? 120 + indent * (m_breakFields - 1) + 1 : 0) + GetPartLeftMargin();
    m_columns.clear();
    for (const FieldEntry& entry : m_order) {
        m_columns.push_back({ x, entry, 0 });
        Field field;
        const int width = !Resolve(entry, field) ? 0 : field.definition.dataType == Vireo::DBDataType::kText ? 120 : 75;
        x = Short(x + width + 1);
    }
    // The first free place right of the columns, used for summaries that match no column.
    m_nextColumn = x;
}

// Places summaries when the body has no fields to align with. The first use of a summary field
// gives it a column, and later parts find it in m_tracked and reuse that column, so the same total
// lines up from part to part.
void LayoutBuilder::TrackHorizontalPosition(const FieldEntry& entry)
{
    for (const auto& [tracked, x] : m_tracked) {
        if (NormalizedEqual(tracked, entry)) {
            const int saved = m_x;
            m_x = x;
            LayOutReportFields(entry, false, true, true, 0, 0);
            m_x = saved;
            return;
        }
    }
    const int saved = m_x;
    m_x = m_nextColumn;
    const int column = m_x;
    // Remembered only if the column started within the row limit; otherwise m_nextColumn stays and
    // no column is recorded.
    if (LayOutReportFields(entry, false, true, true, 0, 0)) {
        m_nextColumn = m_x;
        m_tracked.push_back({ entry, column });
    }
    m_x = saved;
}

// With labels set it lays out the body fields and their labels in the fixed columns. Otherwise it
// puts entry under every column whose field equals column. The caller's m_x is restored in both
// cases.
void LayoutBuilder::FieldHorizontalPosition(bool labels, const FieldEntry* column, const FieldEntry* entry)
{
    const int saved = m_x;
    bool matched = false;
    for (Column& c : m_columns) {
        m_x = c.x;
        if (labels) {
            if (!LayOutReportFields(c.field, true, true, false, 0, 0))
                break;
            continue;
        }
        if (column && entry && NormalizedEqual(c.field, *column)) {
            matched = true;
            // c.rows stacks several summaries of one field: the first goes to row 0, the second to
            // row 1 below it. SetupPartMultiplier must clear the counts before the next part.
            LayOutReportFields(*entry, false, true, true, 0, c.rows);
            ++c.rows;
        }
    }
    // A summary of a field that is not in the body still gets shown, in the next free column on
    // the right.
    if (!labels && !matched && entry) {
        m_x = m_nextColumn;
        if (LayOutReportFields(*entry, false, true, true, 0, 0))
            m_nextColumn = m_x;
    }
    m_x = saved;
}

// The number of rows the finished part needs, at least 1, and a reset of the counts. Call it once
// per part, after its last summary is placed, since a second call would give 1.
int LayoutBuilder::SetupPartMultiplier()
{
    int most = 1;
    for (Column& c : m_columns) {
        most = std::max(most, c.rows);
        c.rows = 0;
    }
    return most;
}

void LayoutBuilder::PlaceSummaryItem(const CNewLayoutModel::SummaryItem& item)
{
    if (!m_hasBodyFields) {
        TrackHorizontalPosition(item.summary);
        return;
    }
    Field field;
    // Only summary fields name a field they summarise, so any other kind has no column to go under
    // and is left out.
    if (!Resolve(item.summary, field) || field.definition.kind != Vireo::DBFieldDefinition::kSummary)
        return;
    // Under the column of the field it summarises.
    const FieldEntry summarised { item.summary.alias, field.definition.summaryField };
    FieldHorizontalPosition(false, &summarised, &item.summary);
}

// Lays out the single row of body fields, either in the fixed columns or running on from the
// indent of the break fields, and then adds the part. Without body fields no body is added here.
void LayoutBuilder::DoBody(bool columns)
{
    if (!m_hasBodyFields)
        return;
    m_partKind = LayoutPart::kBody;
    m_y += GetPartPaddingTop(LayoutPart::kBody);
    if (columns) {
        FieldHorizontalPosition(true, nullptr, nullptr);
    } else {
        m_x = m_breakFields * GetReportBreakFieldIndent() + GetPartLeftMargin();
        for (const FieldEntry& entry : m_order)
            if (!LayOutReportFields(entry, true, true, false, 0, 0))
                break;
    }
    const int height = Short(std::max(GetPartPaddingBottom(LayoutPart::kBody) + m_rowPitch, kMinPartHeight));
    AddPart(LayoutPart::kBody, height);
    m_x = 0;
    // The top padding is already in m_y, so it is taken off again: from 50 with a padding of 4 and
    // a height of 30, m_y goes to 54 and then to 80.
    m_y += Short(height - GetPartPaddingTop(LayoutPart::kBody));
}

// Adds one part per break field. Leading parts run from the outermost group inwards and trailing
// ones from the innermost outwards, so that they enclose the body in matching order.
void LayoutBuilder::DoSubSummaries(int part, int breakWidth)
{
    m_partKind = part;
    const int indent = GetReportBreakFieldIndent();
    const bool leading = part == LayoutPart::kLeadingSubSummary;
    for (int i = 0; i < m_breakFields; ++i) {
        FieldEntry breakField;
        if (!GetBreakField(i, breakField, leading))
            break;
        // Placement 0 means leading, 1 trailing and 2 both; DoGrandSummaries reads it the same
        // way.
        auto suits = [&](const CNewLayoutModel::SummaryItem& item) {
            return NormalizedEqual(item.breakField, breakField)
                && (leading ? item.placement == 0 || item.placement == 2 : item.placement == 1 || item.placement == 2);
        };
        const std::vector<CNewLayoutModel::SummaryItem>& items = m_model->SubSummaryItems();
        // A trailing part without summaries is left out. A leading one is made regardless, because
        // it shows the break field's value as the group's heading.
        if (!leading && std::none_of(items.begin(), items.end(), suits))
            continue;
        // The indent follows the group and not the order of the parts: with three break fields the
        // trailing parts get levels 2, 1 and 0.
        const int level = leading ? i : m_breakFields - (i + 1);
        const int top = GetPartPaddingTop(part);
        m_x = Short(indent * level + GetPartLeftMargin());
        m_y += top;
        const int column = m_nextColumn;
        LayOutReportFields(breakField, false, true, true, breakWidth, 0);
        for (const CNewLayoutModel::SummaryItem& item : items)
            if (suits(item))
                PlaceSummaryItem(item);
        // With body columns the free columns this part used are given back, so the next part
        // starts at the same place. Without them m_tracked holds on to its columns, and
        // m_nextColumn must keep growing.
        if (m_hasBodyFields)
            m_nextColumn = column;
        const int m = m_hasBodyFields ? SetupPartMultiplier() : 1;
        // The rows are 1 apart, as LayOutReportFields places them: two rows of 20 with paddings of
        // 4 and 4 give 4 + 41 + 4 = 49. Less than 24 is raised to 24.
        const int height = Short(
            std::max(top + ((m - 1) + m_fieldHeight * m) + GetPartPaddingBottom(part), kMinPartHeight));
        Field field;
        AddPart(part, height, Resolve(breakField, field) ? field.reference : Vireo::unistring());
        m_x = GetPartLeftMargin();
        m_y += height - top;
    }
}

void LayoutBuilder::DoGrandSummaries(int part)
{
    const int column = m_nextColumn;
    m_partKind = part;
    const int top = GetPartPaddingTop(part);
    m_y += top;
    const bool leading = part == LayoutPart::kLeadingGrandSummary;
    int counted = 0;
    for (const CNewLayoutModel::SummaryItem& item : m_model->GrandSummaryItems()) {
        if (leading ? item.placement == 0 || item.placement == 2 : item.placement == 1 || item.placement == 2) {
            PlaceSummaryItem(item);
            ++counted;
        }
    }
    if (m_hasBodyFields)
        m_nextColumn = column;
    const int m = m_hasBodyFields ? SetupPartMultiplier() : 1;
    // No summary suited this side, so the padding is taken back and no part is added.
    if (!counted) {
        m_y -= top;
        m_x = 0;
        return;
    }
    const int height = Short(
        std::max(top + ((m - 1) + m_fieldHeight * m) + GetPartPaddingBottom(part), kMinPartHeight));
    AddPart(part, height);
    m_x = 0;
    m_y += Short(height - top);
}

// Places the texts of locations 0 to 2 in the header or 3 to 5 in the footer, left, centre and
// right in turn, and tells whether there were any. Logos are passed over, as
// SetupHeaderAndFooterLogos handles them.
bool LayoutBuilder::SetupHeaderAndFooterVariables(bool header)
{
    m_partKind = header ? LayoutPart::kHeader : LayoutPart::kFooter;
    const CNewReportModel& report = m_model->Report();
    bool placed = false;
    for (int location = header ? 0 : 3, end = location + 3; location < end; ++location) {
        m_selection = report.GetHFSelection(location);
        if (m_selection == CNewReportModel::kNothing || m_selection == CNewReportModel::kLogo)
            continue;
        Vireo::unistring text;
        report.GetHFContents(location, text);
        int variable = kCustomVariable;
        switch (m_selection) {
        case CNewReportModel::kPageNumberSymbol:
            variable = kPageVariable;
            // The symbol follows the user's text, so "Page " becomes "Page {{PageNumber}}". A
            // layout name replaces the text altogether.
            text = text + u"{{PageNumber}}";
            break;
        case CNewReportModel::kDateSymbol:
            variable = kDateVariable;
            text = text + u"{{CurrentDate}}";
            break;
        case CNewReportModel::kLayoutName:
            variable = kNameVariable;
            text = m_model->GetLayoutName();
            break;
        default:
            break;
        }
        PositionLayoutVariable(text, variable, location, header);
        placed = true;
    }
    // Cleared so that texts and labels made later are not taken for header text and given the
    // large size.
    m_selection = 0;
    return placed;
}

void LayoutBuilder::PositionLayoutVariable(const Vireo::unistring& text, int variable, int location, bool header)
{
    const Vireo::CharacterStyle style = m_selection == CNewReportModel::kLargeCustomText ? CalcCustomLargeFontSize()
                                                                                         : m_attrs.GetTextStyle();
    // Dates and page numbers get a fixed 150, because the width of the merged value is not known
    // yet.
    const double width = variable == kDateVariable || variable == kPageVariable ? 150
                                                                                : std::ceil(TextWidth(style, text));
    const Vireo::DBFontMapper mapper(m_file.GetFile());
    const XFontMetric metric(m_attrs.GetTextStyle(), mapper, false);
    // The height is that of the normal text size even for large custom text; ProcessTextObjects
    // refits those boxes later.
    const double height = std::lround(metric.GetAscent() + metric.GetDescent() + metric.GetLeading()) + 3;
    const double top = header ? GetFirstPartPaddingTop() : m_y;
    const int layoutWidth = m_layout.GetLayoutWidth();
    double x = GetPartLeftMargin();
    Justification justification = Vireo::ParagraphStyle::kLeft;
    // In a layout 576 wide, a text of 150 starts at (576 - 150) / 2 = 213 when centred. On the
    // right with a margin of 10 it starts at 416.
    if (location == 1 || location == 4) {
        x = (layoutWidth - width) * 0.5;
        justification = Vireo::ParagraphStyle::kCenter;
    } else if (location == 2 || location == 5) {
        x = (layoutWidth - GetPartRightMargin()) - width;
        justification = Vireo::ParagraphStyle::kRight;
    }
    AddLayoutTextObject({ x, top, width, height }, variable, text, justification, true);
}

bool LayoutBuilder::SetupHeaderAndFooterLogos(bool header)
{
    const CNewReportModel& report = m_model->Report();
    for (int location = header ? 0 : 3, end = location + 3; location < end; ++location) {
        if (report.GetHFSelection(location) != CNewReportModel::kLogo)
            continue;
        const int part = header ? LayoutPart::kHeader : LayoutPart::kFooter;
        Vireo::UniversalPath path;
        bool byReference = false;
        report.GetImageContents(part, path, byReference);
        // Only the first logo among the three locations is placed, since DoReportPict also adds
        // the part and must run once for it.
        return DoReportPict(path, part, location, header);
    }
    return false;
}

// Places the logo and adds the header or footer part that holds it. On a read error it reports it,
// adds nothing and returns false, so the callers go on as if no logo had been chosen.
bool LayoutBuilder::DoReportPict(const Vireo::UniversalPath& path, int part, int location, bool header)
{
    // Only an existing regular file is read, through the picture readers.
    Vireo::DBBinaryData picture;
    Vireo::CoordRect bounds;
    const Vireo::Error error = LAY_ReadPictureFile(path.GetPath(), picture, bounds);
    if (error) {
        TNError::HandleError(error);
        return false;
    }
    // At most a quarter of the printable height, and the layout's width.
    const double printable = m_window ? m_window->GetPageGeometry().printableHeight : 0;
    const double layoutWidth = m_layout.GetLayoutWidth();
    if (printable > 0 && bounds.height > printable / 4) {
        // The width goes first because it needs the unscaled height. With a printable height of
        // 720, a picture of 800 by 400 shrinks to 360 by 180.
        bounds.width = bounds.width * (printable / 4) / bounds.height;
        bounds.height = printable / 4;
    }
    if (layoutWidth > 0 && bounds.width > layoutWidth) {
        // Here the height goes first, as it needs the unscaled width. This step only shrinks, so
        // the height limit above still holds.
        bounds.height = bounds.height * layoutWidth / bounds.width;
        bounds.width = layoutWidth;
    }
    const bool left = location == 0 || location == 3, right = location == 2 || location == 5;
    double x = left ? 0 : right ? layoutWidth - bounds.width : (layoutWidth - bounds.width) / 2;
    // Read before the footer part is added below; afterwards the total would include the footer
    // itself.
    double y = header ? 0 : m_layout.GetPartList().GetTotalHeight();
    const int h = int(std::ceil(bounds.height)) + (header ? GetFirstPartPaddingTop() : GetLastPartPaddingBottom());
    x += left ? GetPartLeftMargin() : right ? -GetPartRightMargin() : 0;
    y += header ? GetFirstPartPaddingTop() : GetVerticalFieldSpacing();
    int rowTop = 0;
    if (h > m_extent) {
        if (header && m_hasBodyFields) {
            // Header texts share the top of the header with the logo, and their height is kept as
            // room below it. A logo height of 60 and an extent of 22 give 92, with the label row
            // at 70.
            m_extent = h + 10 + m_extent;
            rowTop = h + 10;
        } else {
            m_extent = h;
            rowTop = h;
        }
    } else {
        rowTop = m_extent;
    }
    if (header && (m_kind == kGroupedReport || m_kind == kGroupedTotals) && rowTop > m_labelRowTop) {
        m_labelRowTop = rowTop;
        // Room for the column labels' row below the logo, as high as they are.
        m_extent += std::max(Short(WorkingLineHeight()) + 3, m_labelHeight);
    }
    if (header && (m_kind == kList || m_kind == kTable)) {
        // The column labels go below the logo, in the header.
        m_y = rowTop;
        // Adds the label row for lists and tables itself, because the header's final height is
        // known only after it, and the part is added just below.
        AddColumnarFields(true);
        m_y += 5;
        m_extent = m_y;
    }
    AddPart(part, m_extent);
    auto graphic = std::make_unique<Vireo::GraphicLayoutObject>();
    m_attrs.ApplyToObject(*graphic);
    graphic->SetPicture(std::move(picture));
    graphic->SetBounds({ Short(std::ceil(y)), Short(std::lround(x)), Short(std::ceil(y) + std::lround(bounds.height)),
        Short(std::lround(x) + std::lround(bounds.width)) });
    LO::Key key = LO::kNoObjectKey;
    // An error here is reported, but the result stays true: the part exists already, and false
    // would make the callers add a second one.
    if (Vireo::Error e = m_layout.GetObjectStore().AddObject(std::move(graphic), LO::kNoObjectKey, &key))
        TNError::HandleError(e);
    return true;
}

// A logo has already brought its header part, so only the cursor moves past it. Otherwise the
// header is made here, with room for a row of column labels if the body has fields. With neither
// fields nor header texts there is no header.
void LayoutBuilder::CreateComplexReportHeaders()
{
    if (m_headerLogo) {
        m_x = 0;
        m_y += m_extent;
        return;
    }
    if (m_hasBodyFields) {
        m_extent += Short(WorkingLineHeight()) + 13;
        DoHeadersAndFooters(true, LayoutPart::kHeader, m_extent);
    } else {
        DoHeadersAndFooters(m_headerVariables, LayoutPart::kHeader, m_extent);
    }
}

void LayoutBuilder::CreateComplexReportFooters()
{
    m_extent = 0;
    m_y += GetVerticalFieldSpacing();
    m_footerVariables = SetupHeaderAndFooterVariables(false);
    m_footerLogo = SetupHeaderAndFooterLogos(false);
    // DoReportPict has added the footer already.
    if (m_footerLogo)
        return;
    m_extent += GetLastPartPaddingBottom();
    DoHeadersAndFooters(m_footerVariables, LayoutPart::kFooter, m_extent);
}

// Adds the part and moves the cursor below it, or leaves everything alone if create is false. For
// a header it also puts the label row at the top padding; CreateGroupedReport lowers it when
// header texts need the room.
void LayoutBuilder::DoHeadersAndFooters(bool create, int part, int height)
{
    if (!create)
        return;
    m_labelRowTop = part == LayoutPart::kHeader ? GetFirstPartPaddingTop() : 0;
    const int made = Short(std::max(height, kMinPartHeight));
    AddPart(part, made);
    m_x = 0;
    m_y += made;
}

// Keeps the layout from ending up without any part, for instance when a report has no fields,
// texts or logos.
void LayoutBuilder::CreateReportDefaultPart()
{
    if (m_layout.GetPartList().Count() == 0)
        AddPart(LayoutPart::kBody, kMinPartHeight);
}

// Makes a script that enters browse mode, goes to this layout and sorts if the report has a sort
// order. It does nothing unless the model asks for a script.
void LayoutBuilder::CreateSortAndScript()
{
    const CNewReportModel& report = m_model->Report();
    if (!report.IsCreateScript())
        return;
    Vireo::unistring name;
    report.GetScriptName(name);
    Vireo::TNScriptCatalog& scripts = m_file.GetScriptCatalog();
    auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
    script->SetName(name);
    std::vector<Vireo::TNScriptStep>& steps = script->GetSteps();
    constexpr int16_t kEnterBrowseMode = 55;
    steps.emplace_back(kEnterBrowseMode);
    // This reference points into the vector, so it must be finished with before the next
    // emplace_back, which may move the steps.
    Vireo::TNScriptStep& show = steps.emplace_back(Vireo::ScriptRuntimeBase::kStepGoToLayout);
    // The target is stored by name, so the layout must have its final name before the build.
    show.SetTextData(Vireo::TNScriptStep::kTarget, m_layout.GetName());
    show.option = kGoToNamedLayout;
    show.stateFlags = Vireo::TNScriptStep::kStateOn;
    if (!report.GetSortSpec().empty()) {
        // The sort order as the step stores it: fields by name, ';' between.
        std::string order;
        for (const CNewReportModel::SortEntry& entry : report.GetSortSpec()) {
            Field field;
            // Fields that do not resolve are left out of the sort. The result looks like
            // "Region;Date descending".
            if (!Resolve({ entry.alias, entry.field }, field))
                continue;
            if (!order.empty())
                order += ";";
            order += field.name.ToUTF8() + (entry.descending ? " descending" : "");
        }
        constexpr uint32_t kSortWithoutDialog = 0x80, kSortKeepOrder = 0x2000000;
        Vireo::TNScriptStep& sort = steps.emplace_back(Vireo::ScriptRuntimeBase::kStepSortRecords);
        sort.SetTextData(Vireo::TNScriptStep::kSortOrder, Vireo::unistring::FromUTF8(order));
        sort.optionBits = kSortWithoutDialog | kSortKeepOrder;
    }
    if (Vireo::Error error = scripts.AddScript(script)) {
        TNError::HandleError(error);
        // Stops before the trigger, which would otherwise point to a script that was not added.
        return;
    }
    if (report.GetScriptTrigger()) {
        Vireo::ScriptTrigger trigger(Vireo::ScriptTrigger::kOnLayoutEnter);
        trigger.SetScriptKey(Vireo::HBAbstractKey::Serial(script->GetKey()));
        m_layout.SetScriptTrigger(trigger);
    }
}

// Builds a grouped report from top to bottom: header, leading summaries, body, trailing summaries
// and footer. Each step starts from the m_y the one before it left, so the order of calls is the
// order of the parts.
void LayoutBuilder::CreateGroupedReport()
{
    const bool totals = m_kind == kGroupedTotals;
    CreateSortAndScript();
    m_useLabelMap = true;
    m_labelMap.clear();
    m_extent = m_x = m_y = 0;
    m_headerVariables = SetupHeaderAndFooterVariables(true);
    // The bottom of the header texts, or just the top padding if there are none. It is kept in t
    // because the logo may change m_extent.
    const int t = GetFirstPartPaddingTop() + m_extent;
    m_extent = t;
    // Has to come before the column positions and the logo, which both depend on whether body
    // fields are left.
    m_hasBodyFields = PreProcessBodyFields();
    if (totals) {
        if (m_hasBodyFields) {
            PutBodyFieldsHorizontalPosition();
        } else {
            // Without body columns the first summary starts right after the innermost break field,
            // which is 120 wide in this kind of report.
            m_nextColumn = 120 + GetReportBreakFieldIndent() * (m_breakFields - 1) + 1;
            m_tracked.clear();
        }
    }
    m_headerLogo = SetupHeaderAndFooterLogos(true);
    CreateComplexReportHeaders();
    if (m_headerVariables && t > m_labelRowTop) {
        // Moves the column labels below the header texts, which would otherwise lie at the same
        // height.
        m_labelRowTop = t;
        if (t > m_y)
            m_y = m_extent;
    }
    const bool grand = totals && (m_model->GetSummaryOption() == 13 || m_model->GetSummaryOption() == 14);
    if (grand) {
        m_extent = 0;
        DoGrandSummaries(LayoutPart::kLeadingGrandSummary);
    }
    // Field positions have m_extent added to them, so a height left over from the header would
    // push the fields out of their part. The same holds for the resets below.
    m_extent = 0;
    // Totals keep break fields to 120, the width the column positions allow for; a plain grouped
    // report has no fixed columns and gives them 200.
    DoSubSummaries(LayoutPart::kLeadingSubSummary, totals ? 120 : 200);
    m_extent = 0;
    m_partKind = LayoutPart::kBody;
    DoBody(totals);
    if (totals) {
        m_extent = 0;
        DoSubSummaries(LayoutPart::kTrailingSubSummary, 120);
        if (grand) {
            m_extent = 0;
            DoGrandSummaries(LayoutPart::kTrailingGrandSummary);
        }
    }
    m_extent = 0;
    CreateComplexReportFooters();
    CreateReportDefaultPart();
    AdjustLayoutWidth();
    ProcessTextObjects();
}
