#include "layoutmode/TSelectionAttrs.h"

#include "Stratum/SwapIStream.h"
#include "Stratum/SwapOStream.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/PortalLayoutObject.h"

namespace {

// 2: the character mask's bits as the text library has them, the
// paragraph mask and direction.
constexpr uint16_t kVersion = 2;
// More attributes than any kind has: a damaged count.
constexpr uint16_t kMaxAttributes = 256;

void WriteKind(Vireo::SwapOStream& out, const Vireo::LayoutObject& object)
{
    Vireo::LayoutObject::Attributes attributes;
    object.GetKindAttributes(attributes);
    out.PutUInt32(object.GetFlags());
    out.PutUInt16(uint16_t(attributes.size()));
    for (const auto& [name, value] : attributes) {
        out.PutString(name);
        out.PutString(value);
    }
}

bool ReadKind(Vireo::SwapIStream& in, Vireo::LayoutObject& object)
{
    const uint32_t flags = in.GetUInt32();
    const uint16_t count = in.GetUInt16();
    if (in.Failed() || count > kMaxAttributes)
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        const std::string name = in.GetString();
        const std::string value = in.GetString();
        if (in.Failed())
            return false;
        object.SetKindAttribute(name, value);
    }
    object.SetFlags(flags);
    return true;
}

void WriteStyle(Vireo::SwapOStream& out, const Vireo::ObjectStyle& style)
{
    using S = Vireo::TNStyle;
    out.PutString(style.styleName);
    std::vector<std::pair<std::string, std::string>> values;
    style.local.ForEach([&values](S::Component c, S::State st, S::Property p, const S::Value& v) {
        values.emplace_back(std::string(S::ComponentName(c)) + "." + S::StateName(st) + "." + S::PropertyName(p),
            S::ValueToText(v));
    });
    out.PutUInt16(uint16_t(values.size()));
    for (const auto& [name, value] : values) {
        out.PutString(name);
        out.PutString(value);
    }
}

bool ReadStyle(Vireo::SwapIStream& in, Vireo::ObjectStyle& style)
{
    using S = Vireo::TNStyle;
    Vireo::ObjectStyle read;
    read.styleName = in.GetString();
    const uint16_t count = in.GetUInt16();
    if (in.Failed() || count > kMaxAttributes)
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        const std::string name = in.GetString(), text = in.GetString();
        const size_t first = name.find('.'), second = name.find('.', first == std::string::npos ? first : first + 1);
        if (in.Failed() || second == std::string::npos)
            return false;
        const auto c = S::ComponentFromName(std::string_view(name).substr(0, first));
        const auto st = S::StateFromName(std::string_view(name).substr(first + 1, second - first - 1));
        const auto p = S::PropertyFromName(std::string_view(name).substr(second + 1));
        const auto value = S::ValueFromText(text);
        if (!c || !st || !p || !value)
            return false;
        read.local.Set(*c, *st, *p, *value);
    }
    style = std::move(read);
    return true;
}

void WriteFormats(Vireo::SwapOStream& out, const Vireo::BaseExtendedAttrs& formats)
{
    out.PutString(formats.EncodeNumber());
    out.PutString(formats.EncodeDate());
    out.PutString(formats.EncodeTime());
}

bool ReadFormats(Vireo::SwapIStream& in, Vireo::BaseExtendedAttrs& formats)
{
    const std::string number = in.GetString(), date = in.GetString(), time = in.GetString();
    if (in.Failed())
        return false;
    Vireo::BaseExtendedAttrs read;
    if ((!number.empty() && !read.DecodeNumber(number)) || (!date.empty() && !read.DecodeDate(date))
        || (!time.empty() && !read.DecodeTime(time)))
        return false;
    formats = read;
    return true;
}

void WriteText(Vireo::SwapOStream& out, const Vireo::CharacterStyle& s)
{
    out.PutFloat(s.size);
    out.PutUInt16(s.face);
    out.PutUInt32(s.color);
    out.PutUInt16(s.font);
    out.PutUInt32(s.mask);
}

// Version 1 masks were 1 size, 2 face, 4 colour, 8 font.
uint16_t MaskOfVersion1(uint32_t old)
{
    using M = Vireo::BaseCharacterStyle::Mask;
    uint16_t mask = 0;
    if (old & 1) mask |= M::kMaskSize;
    if (old & 2) mask |= M::kMaskFace;
    if (old & 4) mask |= M::kMaskColor;
    if (old & 8) mask |= M::kMaskFont;
    return mask;
}

void ReadText(Vireo::SwapIStream& in, Vireo::CharacterStyle& s, uint16_t version)
{
    s.size = in.GetFloat();
    s.face = in.GetUInt16();
    s.color = in.GetUInt32();
    s.font = in.GetUInt16();
    const uint32_t mask = in.GetUInt32();
    s.mask = version == 1 ? MaskOfVersion1(mask) : uint16_t(mask & Vireo::BaseCharacterStyle::kMaskAll);
}

void WritePara(Vireo::SwapOStream& out, const Vireo::ParagraphStyle& p)
{
    out.PutDouble(p.leftMargin);
    out.PutDouble(p.rightMargin);
    out.PutDouble(p.firstIndent);
    out.PutDouble(p.lineSpacing);
    out.PutUInt32(uint32_t(p.lineSpacingUnits));
    out.PutDouble(p.spaceBefore);
    out.PutUInt32(uint32_t(p.spaceBeforeUnits));
    out.PutDouble(p.spaceAfter);
    out.PutUInt32(uint32_t(p.spaceAfterUnits));
    out.PutUInt32(uint32_t(p.justification));
    out.PutUInt16(uint16_t(p.tabs.size()));
    for (const Vireo::ParagraphStyle::TabInfo& tab : p.tabs) {
        out.PutDouble(tab.position);
        out.PutUInt32(uint32_t(tab.alignment));
        out.PutUInt16(tab.fill);
        out.PutUInt16(tab.alignChar);
    }
    out.PutUInt32(uint32_t(p.direction));
    out.PutUInt16(p.mask);
}

// Version 1 kept no paragraph mask: nothing was set.
bool ReadPara(Vireo::SwapIStream& in, Vireo::ParagraphStyle& p, uint16_t version)
{
    using P = Vireo::ParagraphStyle;
    auto units = [&in] {
        const uint32_t u = in.GetUInt32();
        return u <= P::kInches ? P::SpaceUnits(u) : P::kPoints;
    };
    p.leftMargin = in.GetDouble();
    p.rightMargin = in.GetDouble();
    p.firstIndent = in.GetDouble();
    p.lineSpacing = in.GetDouble();
    p.lineSpacingUnits = units();
    p.spaceBefore = in.GetDouble();
    p.spaceBeforeUnits = units();
    p.spaceAfter = in.GetDouble();
    p.spaceAfterUnits = units();
    const uint32_t j = in.GetUInt32();
    p.justification = j <= P::kFull ? P::Justification(j) : P::kLeft;
    const uint16_t count = in.GetUInt16();
    if (in.Failed() || count > kMaxAttributes)
        return false;
    p.tabs.clear();
    for (uint16_t i = 0; i < count; ++i) {
        P::TabInfo tab;
        tab.position = in.GetDouble();
        tab.alignment = int32_t(in.GetUInt32());
        tab.fill = char16_t(in.GetUInt16());
        tab.alignChar = char16_t(in.GetUInt16());
        p.tabs.push_back(tab);
    }
    p.direction = P::kLeftToRight;
    p.mask = 0;
    if (version >= 2) {
        p.direction = in.GetUInt32() == P::kRightToLeft ? P::kRightToLeft : P::kLeftToRight;
        p.mask = uint16_t(in.GetUInt16() & P::kMaskAll);
    }
    return !in.Failed();
}

}

TSelectionAttrs::TSelectionAttrs()
    : m_field(std::make_unique<Vireo::FieldLayoutObject>()), m_portal(std::make_unique<Vireo::PortalLayoutObject>())
{
    m_text.mask = 0;
    m_para.mask = 0;
}

TSelectionAttrs::TSelectionAttrs(const TSelectionAttrs& other) { *this = other; }

TSelectionAttrs::~TSelectionAttrs() = default;

// Undo snapshots and the format painter copy records: the styles travel too.
TSelectionAttrs& TSelectionAttrs::operator=(const TSelectionAttrs& other)
{
    if (this == &other)
        return *this;
    m_text = other.m_text;
    m_para = other.m_para;
    m_objectFlags = other.m_objectFlags;
    m_pictFormat = other.m_pictFormat;
    m_formats = other.m_formats;
    m_field.reset(static_cast<Vireo::FieldLayoutObject*>(other.m_field->Clone().release()));
    m_portal.reset(static_cast<Vireo::PortalLayoutObject*>(other.m_portal->Clone().release()));
    m_portalKey = other.m_portalKey;
    m_fieldExtendedMissing = other.m_fieldExtendedMissing;
    return *this;
}

Vireo::CharacterStyle TSelectionAttrs::GetTextStyle(Vireo::TNStyle::State) const { return m_text; }

void TSelectionAttrs::SetTextStyle(const Vireo::CharacterStyle& style, Vireo::TNStyle::State, bool)
{
    m_text = style;
}

const Vireo::ParagraphStyle& TSelectionAttrs::GetParaStyle(Vireo::TNStyle::State) const { return m_para; }

void TSelectionAttrs::SetParaStyle(const Vireo::ParagraphStyle& style, Vireo::TNStyle::State)
{
    const uint16_t mask = m_para.mask;
    m_para = style;
    m_para.mask = mask;
}

void TSelectionAttrs::SetFieldObject(std::unique_ptr<Vireo::FieldLayoutObject> field)
{
    if (field && field.get() != m_field.get())
        m_field = std::move(field);
}

void TSelectionAttrs::SetPortalObject(std::unique_ptr<Vireo::PortalLayoutObject> portal)
{
    if (portal && portal.get() != m_portal.get())
        m_portal = std::move(portal);
}

void TSelectionAttrs::CopyKind(const TSelectionAttrs& other, uint8_t kind)
{
    using S = Vireo::TNStyle;
    switch (kind) {
    case 5: {
        // The field settings of the default field.
        const Vireo::FieldLayoutObject& from = *other.m_field;
        m_field->SetDisplayType(from.GetDisplayType());
        m_field->SetValueList(from.GetValueList());
        m_field->SetFieldFlags(from.GetFieldFlags());
        m_field->SetFieldName(from.GetFieldName());
        m_field->SetInputMode(from.GetInputMode());
        m_field->SetRepetitionCount(from.GetRepetitionCount());
        m_field->SetFirstRepetition(from.GetFirstRepetition());
        break;
    }
    case 14: {
        const int align = other.m_field->GetStyle().local.GetTextVerticalAlign(S::kSelf, S::kNormal);
        if (align < 0)
            m_field->GetStyle().local.Clear(S::kSelf, S::kNormal, S::kTextVerticalAlign);
        else
            m_field->GetStyle().local.SetTextVerticalAlign(S::kSelf, S::kNormal, align);
        break;
    }
    case 18: {
        const uint16_t mask = uint16_t(m_para.mask | other.m_para.mask);
        m_para = other.m_para;
        m_para.mask = mask;
        break;
    }
    case 19:
        m_text.Merge(other.m_text);
        break;
    case 22:
        m_formats.number = other.m_formats.number;
        break;
    case 23:
        m_formats.date = other.m_formats.date;
        break;
    case 24:
        m_formats.time = other.m_formats.time;
        break;
    case 29:
        m_pictFormat = other.m_pictFormat;
        break;
    case 30:
        m_field->GetStyle() = other.m_field->GetStyle();
        m_portal->GetStyle() = other.m_portal->GetStyle();
        break;
    default:
        break;
    }
}

// The font and the size fall back each on its own.
void TSelectionAttrs::Reset(uint16_t fontID, float size)
{
    *this = TSelectionAttrs();
    if (fontID != 0)
        m_text.font = fontID;
    if (size > 0)
        m_text.size = size;
}

bool TSelectionAttrs::Write(Vireo::SwapOStream& main, Vireo::SwapOStream& extended) const
{
    main.PutUInt16(kVersion);
    main.PutUInt32(m_objectFlags);
    main.PutUInt16(m_pictFormat);
    WriteFormats(main, m_formats);
    WriteText(main, m_text);
    WritePara(main, m_para);
    WriteKind(main, *m_field);
    WriteFormats(extended, m_field->GetBaseExtendedAttrs());
    WriteKind(main, *m_portal);
    main.PutString(std::string(m_portalKey.Bytes().begin(), m_portalKey.Bytes().end()));
    // The default objects' own styles follow only when they set any.
    if (!(m_field->GetStyle() == Vireo::ObjectStyle()) || !(m_portal->GetStyle() == Vireo::ObjectStyle())) {
        WriteStyle(main, m_field->GetStyle());
        WriteStyle(main, m_portal->GetStyle());
    }
    return !main.Failed() && !extended.Failed();
}

bool TSelectionAttrs::Read(Vireo::SwapIStream& main, Vireo::SwapIStream& extended)
{
    if (main.Failed())
        return false;
    const uint16_t version = main.GetUInt16();
    if (version < 1 || version > kVersion) {
        main.SetFailed();
        return false;
    }
    m_objectFlags = main.GetUInt32();
    m_pictFormat = main.GetUInt16();
    bool read = ReadFormats(main, m_formats);
    Vireo::CharacterStyle text;
    Vireo::ParagraphStyle para;
    ReadText(main, text, version);
    read = ReadPara(main, para, version) && read;
    m_text = text;
    m_para = para;
    if (!read)
        return false;
    auto field = std::make_unique<Vireo::FieldLayoutObject>();
    if (!ReadKind(main, *field))
        return false;
    m_fieldExtendedMissing = !ReadFormats(extended, field->GetBaseExtendedAttrs());
    m_field = std::move(field);
    auto portal = std::make_unique<Vireo::PortalLayoutObject>();
    if (!ReadKind(main, *portal))
        return false;
    const std::string key = main.GetString();
    m_portalKey = Vireo::HBAbstractKey(std::vector<uint8_t>(key.begin(), key.end()));
    if (m_portalKey == Vireo::KNull)
        m_portalKey = Vireo::KUnknown;
    if (!main.Failed() && !main.AtEnd() && (!ReadStyle(main, m_field->GetStyle()) || !ReadStyle(main, portal->GetStyle())))
        return false;
    m_portal = std::move(portal);
    return !main.Failed();
}
