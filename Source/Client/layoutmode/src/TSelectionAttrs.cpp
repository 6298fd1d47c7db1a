#include "layoutmode/TSelectionAttrs.h"

#include "Stratum/SwapIStream.h"
#include "Stratum/SwapOStream.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/PortalLayoutObject.h"

namespace {

constexpr uint16_t kVersion = 1;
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

void ReadText(Vireo::SwapIStream& in, Vireo::CharacterStyle& s)
{
    s.size = in.GetFloat();
    s.face = in.GetUInt16();
    s.color = in.GetUInt32();
    s.font = in.GetUInt16();
    s.mask = in.GetUInt32();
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
}

bool ReadPara(Vireo::SwapIStream& in, Vireo::ParagraphStyle& p)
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
    return !in.Failed();
}

}

TSelectionAttrs::TSelectionAttrs()
    : m_field(std::make_unique<Vireo::FieldLayoutObject>()), m_portal(std::make_unique<Vireo::PortalLayoutObject>())
{
    m_text.mask = 0;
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
    m_paraMask = other.m_paraMask;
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

void TSelectionAttrs::SetParaStyle(const Vireo::ParagraphStyle& style, Vireo::TNStyle::State) { m_para = style; }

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
    return !main.Failed() && !extended.Failed();
}

bool TSelectionAttrs::Read(Vireo::SwapIStream& main, Vireo::SwapIStream& extended)
{
    if (main.Failed())
        return false;
    if (main.GetUInt16() != kVersion) {
        main.SetFailed();
        return false;
    }
    m_objectFlags = main.GetUInt32();
    m_pictFormat = main.GetUInt16();
    bool read = ReadFormats(main, m_formats);
    Vireo::CharacterStyle text;
    Vireo::ParagraphStyle para;
    ReadText(main, text);
    read = ReadPara(main, para) && read;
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
    m_portal = std::move(portal);
    return !main.Failed();
}
