#include "layoutmode/LayoutBuilder.h"

#include "layoutmode/LAY.h"
#include "layoutmode/LAY_NewObject.h"
#include "docwindow/MinFieldSize.h"
#include "docwindow/TNDocWindow.h"
#include "text/XBasicFontMetric.h"
#include "text/XGraphicsTextStyle.h"

#include "Plinth/CoordGeometry.h"
#include "Stratum/DBFontManager.h"
#include "Stratum/DBSchema.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/StyleMetrics.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TextLayoutObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

struct LayoutBuilder::Field {
    Vireo::unistring reference; // Occurrence::Field
    Vireo::unistring name;
    Vireo::DBFieldDefinition definition;
};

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

LayoutBuilder::~LayoutBuilder() { m_layout.SetLoadTableLayout(m_loadTableLayout); }

int LayoutBuilder::GetVerticalFieldSpacing() const
{
    return std::atoi(m_layout.GetMetadataValue(0, "kVerticalFieldSpacing").c_str());
}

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

void LayoutBuilder::BuildLayout(uint8_t kind)
{
    m_kind = kind;
    LAY_InitObjectAttrs(m_layout, m_file.GetFile(), m_attrs);
    const Vireo::CharacterStyle text = m_attrs.GetTextStyle();
    m_labelHeight = m_file.FontHeight(int16_t(text.size)) + 3;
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
    default:
        break;
    }
}

void LayoutBuilder::AddDefaultParts()
{
    Vireo::LayoutPartList& parts = m_layout.GetPartList();
    const int minimum = m_file.GetMinFieldHeight();
    for (auto [type, height] : { std::pair { LayoutPart::kHeader, kDefaultHeaderHeight }, { LayoutPart::kBody, kDefaultBodyHeight },
             { LayoutPart::kFooter, kDefaultFooterHeight } })
        (void)parts.AddPart(LayoutPart(type, int16_t(std::max<int>(height, minimum))));
}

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

bool LayoutBuilder::Resolve(const FieldEntry& entry, Field& out) const
{
    Vireo::DBSchema& schema = m_file.GetSchema();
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

double LayoutBuilder::LabelWidth(Vireo::TNFileUser& file, const Vireo::TNLayout& layout, const Vireo::unistring& text)
{
    Vireo::TLayoutObjectAttrs attrs;
    LAY_InitObjectAttrs(layout, file.GetFile(), attrs);
    const Vireo::DBFontMapper mapper(file.GetFile());
    const XGraphicsTextStyle style(attrs.GetTextStyle(), mapper, false);
    XBasicFontMetric& metric = XBasicFontMetric::GetXDefaultBasicFontMetric();
    return metric.GraphemeWidth(style, text.c_str(), 0, uint32_t(text.size())) + 5;
}

LO::Key LayoutBuilder::CreateField(const Field& field, int width, int height, int16_t repetitions)
{
    auto object = std::make_unique<Vireo::FieldLayoutObject>();
    m_attrs.ApplyToObject(*object);
    object->SetFieldName(field.reference);
    object->SetBounds({ Short(m_y), Short(m_x), Short(m_y + height), Short(m_x + width) });
    object->SetDisplayType(0);
    object->SetFieldFlags(object->GetFieldFlags() & kKeepFieldFlags);
    if (std::abs(repetitions) != 1)
        object->SetRepetitionCount(repetitions);
    LO::Key key = LO::kNoObjectKey;
    if (m_layout.GetObjectStore().AddObject(std::move(object), LO::kNoObjectKey, &key))
        return LO::kNoObjectKey;
    return key;
}

LO::Key LayoutBuilder::CreateLabel(const Vireo::unistring& text, Vireo::ParagraphStyle::Justification justification)
{
    auto label = std::make_unique<Vireo::TextLayoutObject>();
    m_attrs.ApplyToObject(*label);
    Vireo::ParagraphStyle paragraph = label->GetParagraphStyle();
    paragraph.justification = justification;
    label->SetParagraphStyle(paragraph);
    label->SetText(text);
    const double width = LabelWidth(m_file, m_layout, text);
    double left = m_x, right = m_x + width, top = m_y;
    if (justification == Vireo::ParagraphStyle::kRight) {
        // Right of the field's edge; a label too wide for the room starts at 0.
        right = m_x - kLabelGap;
        left = right - width;
        if (left < 0) {
            left = 0;
            right = width;
        }
        top = m_y + m_labelAscentOffset;
    }
    label->SetBounds({ Short(std::floor(top)), Short(std::floor(left)), Short(std::ceil(top + m_labelHeight)),
        Short(std::ceil(right)) });
    LO::Key key = LO::kNoObjectKey;
    if (m_layout.GetObjectStore().AddObject(std::move(label), LO::kNoObjectKey, &key))
        return LO::kNoObjectKey;
    return key;
}

void LayoutBuilder::ResizeBodyPart(const std::vector<Field>& fields)
{
    const int n = int(fields.size());
    if (n == 0)
        return;
    const int spacing = GetVerticalFieldSpacing();
    const int containers = int(std::count_if(fields.begin(), fields.end(),
        [](const Field& f) { return f.definition.dataType == Vireo::DBDataType::kContainer; }));
    const int need = std::max(n - 1, 0) * spacing + containers * kContainerHeight + (n - containers) * m_fieldHeight;
    const int padding = GetBodyPartPaddingBottom();
    if (padding + need <= m_bodyBottom - m_y)
        return;
    const int room = kLayoutLimit - m_layout.GetLayoutHeight();
    const int pitch = std::max(1, spacing + m_fieldHeight);
    if ((room - padding + m_bodyBottom - m_y) / pitch < 0)
        return;
    const int grow = std::min(need - (m_bodyBottom - m_y) + padding, room);
    if (grow <= 0)
        return;
    LayoutPart& body = m_layout.GetPartList().GetPart(size_t(m_bodyIndex));
    const int oldBottom = m_bodyBottom;
    body.SetHeight(Short(body.GetHeight() + grow));
    LAY_OffsetObjects(m_layout, oldBottom, INT16_MAX, grow);
    FindBodyPart();
}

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
    m_y = std::max(GetLowBound(m_bodyBottom), m_bodyTop) + spacing;
    m_x = kStandardLeft;
    ResizeBodyPart(fields);
    for (const Field& field : fields) {
        const StandardSize size = StandardSizeOf(field.definition.dataType);
        const int repetitions = field.definition.repetitions;
        const int width = repetitions > kManyRepetitions ? 79 : size.width;
        const int height = size.container ? kContainerHeight : m_fieldHeight;
        const int step = spacing + height;
        if (m_y + height > m_bodyBottom)
            break;
        const LO::Key label = field.name.empty() ? LO::kNoObjectKey : CreateLabel(field.name, Vireo::ParagraphStyle::kRight);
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
        const int width = std::max(int(std::ceil(nameWidth)) + 10, least) + 5;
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
                pitch = std::max(pitch, std::max(kTableContainerHeight - m_fieldHeight, 0) + GetVerticalFieldSpacing() + m_fieldHeight);
            }
            CreateField(field, width, height, 1);
        }
        m_x += width + 1;
    }
    m_y += labelsRow ? m_labelHeight : pitch;
}

void LayoutBuilder::CreateColumnarLayout()
{
    Vireo::LayoutPartList& parts = m_layout.GetPartList();
    m_x = 0;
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
