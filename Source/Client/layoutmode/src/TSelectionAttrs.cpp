/*
 * Keeps a set of default layout attributes: the common ones in the base class, plus a default
 * field, a default portal and a portal key. Write and Read move the whole record through two
 * streams and must keep the same order of items. CopyKind copies one group of settings from
 * another record, and Reset rebuilds the record from the theme of the file's context window. The
 * field and portal objects are owned here and are used without null checks, so each path that
 * replaces them must leave a real object behind.
 */
#include "layoutmode/TSelectionAttrs.h"

#include "CoreText/SystemFontManager.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/SwapIStream.h"
#include "Stratum/SwapOStream.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/StyleObjectType.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTheme.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>

namespace {

// The version of the object attributes that lead the record.
constexpr uint16_t kVersion = Vireo::TLayoutObjectAttrs::kFormatVersion;
// More attributes than any kind has: a damaged count.
constexpr uint16_t kMaxAttributes = 256;
// The size of texts when the theme gives none.
constexpr int kSystemTextSize = 12;

// Layout: 32-bit flags, a 16-bit count, then that many name and value pairs. ReadKind takes the
// items in the same order, so a change to one needs a change to the other.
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

bool ReadKind(Vireo::SwapIStream& in, Vireo::LayoutObject& object, uint16_t version)
{
    uint32_t flags = in.GetUInt32();
    // Records older than the first version with object flags hold them in another form, which is
    // converted before use.
    if (version < Vireo::TLayoutObjectAttrs::kFirstVersionOfObjectFlags)
        flags = Vireo::LayoutObject::FlagsOfOldForm(flags);
    const uint16_t count = in.GetUInt16();
    // A count of 256 is still accepted. The check comes before the loop, so a bad count does not
    // start a long run of reads.
    if (in.Failed() || count > kMaxAttributes)
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        const std::string name = in.GetString();
        const std::string value = in.GetString();
        if (in.Failed())
            return false;
        object.SetKindAttribute(name, value);
    }
    // Set only after all attributes were read, so a failed read leaves the object's flags alone.
    object.SetFlags(flags);
    return true;
}

using Base = Vireo::TLayoutObjectAttrs;

}

TSelectionAttrs::TSelectionAttrs()
    : m_field(std::make_unique<Vireo::FieldLayoutObject>()), m_portal(std::make_unique<Vireo::PortalLayoutObject>())
{
}

// The field and portal pointers start out null here; the assignment fills them with clones.
TSelectionAttrs::TSelectionAttrs(const TSelectionAttrs& other) : Base() { *this = other; }

TSelectionAttrs::~TSelectionAttrs() = default;

// Undo snapshots and the format painter copy records: the styles travel too.
TSelectionAttrs& TSelectionAttrs::operator=(const TSelectionAttrs& other)
{
    // Assigning a record to itself needs no clones.
    if (this == &other)
        return *this;
    Base::operator=(other);
    // A deep copy, so later changes to one record's field do not show in the other. The cast
    // relies on Clone giving an object of the same type.
    m_field.reset(static_cast<Vireo::FieldLayoutObject*>(other.m_field->Clone().release()));
    m_portal.reset(static_cast<Vireo::PortalLayoutObject*>(other.m_portal->Clone().release()));
    m_portalKey = other.m_portalKey;
    m_fieldExtendedMissing = other.m_fieldExtendedMissing;
    return *this;
}

// The record keeps one text style, so the state asked for is ignored and the normal one is used.
// The setter and the paragraph methods do the same.
Vireo::CharacterStyle TSelectionAttrs::GetTextStyle(Vireo::TNStyle::State) const
{
    return Base::GetTextStyle(Vireo::TNStyle::kNormal);
}

void TSelectionAttrs::SetTextStyle(const Vireo::CharacterStyle& style, Vireo::TNStyle::State, bool)
{
    Base::SetTextStyle(style, Vireo::TNStyle::kNormal);
}

const Vireo::ParagraphStyle& TSelectionAttrs::GetParaStyle(Vireo::TNStyle::State) const
{
    return Base::GetParaStyle(Vireo::TNStyle::kNormal);
}

// Takes the values from the given style but keeps the record's own mask. Use SetParaMask to change
// the mask alone.
void TSelectionAttrs::SetParaStyle(const Vireo::ParagraphStyle& style, Vireo::TNStyle::State)
{
    Vireo::ParagraphStyle para = style;
    para.mask = GetParaStyle().mask;
    Base::SetParaStyle(para, Vireo::TNStyle::kNormal);
}

void TSelectionAttrs::SetParaMask(uint16_t mask)
{
    Vireo::ParagraphStyle para = GetParaStyle();
    para.mask = mask;
    Base::SetParaStyle(para, Vireo::TNStyle::kNormal);
}

// A null object is ignored, so m_field stays valid for Write and CopyKind, which dereference it
// directly.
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

// Copies the one group of settings that the kind number selects and leaves the rest alone. A
// number not listed changes nothing.
void TSelectionAttrs::CopyKind(const TSelectionAttrs& other, uint8_t kind)
{
    using S = Vireo::TNStyle;
    switch (kind) {
    case 5: {
        // The field settings of the default field.
        const Vireo::FieldLayoutObject& from = *other.m_field;
        // Set one by one, because assigning the whole object would also replace this field's style
        // and formats.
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
        // A negative alignment means the other record sets none, so the local setting is cleared
        // here instead of being stored as a value.
        const int align = other.m_field->GetStyle().local.GetTextVerticalAlign(S::kSelf, S::kNormal);
        if (align < 0)
            m_field->GetStyle().local.Clear(S::kSelf, S::kNormal, S::kTextVerticalAlign);
        else
            m_field->GetStyle().local.SetTextVerticalAlign(S::kSelf, S::kNormal, align);
        break;
    }
    case 18: {
        Vireo::ParagraphStyle para = other.GetParaStyle();
        // The masks are joined: 0x1 here and 0x4 there give 0x5. The base setter is called
        // directly because SetParaStyle of this class would put the old mask back.
        para.mask = uint16_t(GetParaMask() | para.mask);
        Base::SetParaStyle(para, S::kNormal);
        break;
    }
    case 19: {
        Vireo::CharacterStyle text = GetTextStyle();
        // Merges into the present style instead of replacing it, unlike the format cases below.
        text.Merge(other.GetTextStyle());
        SetTextStyle(text);
        break;
    }
    case 22:
        GetExtendedAttrs().number = other.GetExtendedAttrs().number;
        break;
    case 23:
        GetExtendedAttrs().date = other.GetExtendedAttrs().date;
        break;
    case 24:
        GetExtendedAttrs().time = other.GetExtendedAttrs().time;
        break;
    case 29:
        SetPictFormat(other.GetPictFormat());
        break;
    case 30:
        // Replaces the complete styles of both default objects, including an alignment set through
        // kind 14.
        m_field->GetStyle() = other.m_field->GetStyle();
        m_portal->GetStyle() = other.m_portal->GetStyle();
        break;
    default:
        break;
    }
}

void TSelectionAttrs::Init(const Vireo::DBFileUser&, int fontID, int size)
{
    // Clamping comes before the narrowing cast, which would wrap: 70000 becomes 65535 here, not
    // 4464. Negative values become 0.
    Base::Init(uint16_t(std::clamp(fontID, 0, 0xFFFF)), float(std::clamp(size, 0, 0xFFFF)));
}

// The font and the size fall back each on its own, so a theme giving a
// font without a size still gets a readable size. A family the file has no
// number for counts as missing: a reset adds nothing to the file.
void TSelectionAttrs::Reset(const Vireo::TNFileUser& file)
{
    using S = Vireo::TNStyle;
    // Only looks names up in the file's font catalogue. An unknown family gives 0, which the code
    // below treats as no font.
    Vireo::DBCatalog fonts(file.GetFile(), Vireo::DBCatalogKeys::kFonts);
    auto fontID = [&fonts](const std::string& family) {
        const Vireo::HBAbstractKey key = fonts.FindByName(Vireo::unistring::FromUTF8(family));
        return key == Vireo::KUnknown ? 0 : int(key.GetSerialKeyValue());
    };
    int font = 0, size = 0;
    const Vireo::TNWindowModel* top = file.GetContextWindow();
    if (const Vireo::TNLayout* layout = top ? top->GetLayout().get() : nullptr) {
        // An empty object style, so that the values found come from the theme and not from any
        // object.
        const Vireo::ObjectStyle none;
        const Vireo::TNTheme& theme = layout->GetTheme();
        const auto family = Vireo::StyleObjectType::GetEffective<std::string>(none, theme, Vireo::LayoutObject::kText,
            S::kSelf, S::kNormal, S::kFontFamily);
        if (family && !family->empty())
            font = fontID(*family);
        const auto points = Vireo::StyleObjectType::GetEffective<S::Length>(none, theme, Vireo::LayoutObject::kText,
            S::kSelf, S::kNormal, S::kFontSize);
        // The fraction is dropped: 11.5 gives 11, and 0.5 gives 0, which then falls back to 12.
        // The upper limit keeps the cast to int in range.
        if (points && points->value > 0)
            size = int(std::min(points->value, 65535.0f));
    }
    // If the default family is not in the catalogue either, the font stays 0 and Init receives
    // that.
    if (!font)
        font = fontID(Vireo::SystemFontManager::kDefaultFamily);
    if (size <= 0)
        size = kSystemTextSize;
    *this = TSelectionAttrs();
    // Init must follow the assignment of a fresh record, which would otherwise wipe the font and
    // size again.
    Init(file, font, size);
}

// The main stream gets the version, the base attributes, the field, the portal, the key and
// perhaps the styles. The extended stream gets only the field's formats.
bool TSelectionAttrs::Write(Vireo::SwapOStream& main, Vireo::SwapOStream& extended) const
{
    main.PutUInt16(kVersion);
    Base::Write(main);
    WriteKind(main, *m_field);
    Base::WriteFormats(extended, m_field->GetBaseExtendedAttrs());
    WriteKind(main, *m_portal);
    main.PutString(std::string(m_portalKey.Bytes().begin(), m_portalKey.Bytes().end()));
    // The default objects' own styles follow only when they set any.
    if (!(m_field->GetStyle() == Vireo::ObjectStyle()) || !(m_portal->GetStyle() == Vireo::ObjectStyle())) {
        Base::WriteObjectStyle(main, m_field->GetStyle());
        Base::WriteObjectStyle(main, m_portal->GetStyle());
    }
    return !main.Failed() && !extended.Failed();
}

// Fills the record part by part as it reads, so use its contents only after a true result.
bool TSelectionAttrs::Read(Vireo::SwapIStream& main, Vireo::SwapIStream& extended)
{
    if (main.Failed())
        return false;
    const uint16_t version = main.GetUInt16();
    // Version 0 and versions newer than this code writes are refused, and the stream is marked as
    // failed so that later reads by the caller notice it.
    if (version < 1 || version > kVersion) {
        main.SetFailed();
        return false;
    }
    if (!Base::Read(main, version))
        return false;
    auto field = std::make_unique<Vireo::FieldLayoutObject>();
    if (!ReadKind(main, *field, version))
        return false;
    // Formats that cannot be read do not fail the record; the flag just remembers that they were
    // missing.
    m_fieldExtendedMissing = !Base::ReadFormats(extended, field->GetBaseExtendedAttrs());
    m_field = std::move(field);
    auto portal = std::make_unique<Vireo::PortalLayoutObject>();
    if (!ReadKind(main, *portal, version))
        return false;
    const std::string key = main.GetString();
    m_portalKey = Vireo::HBAbstractKey(std::vector<uint8_t>(key.begin(), key.end()));
    // A null key is turned into KUnknown, so a record that was read holds one form for "no portal
    // key".
    if (m_portalKey == Vireo::KNull)
        m_portalKey = Vireo::KUnknown;
    // Data left after the key means that both styles follow, field first; at the end of the stream
    // both stay at their defaults. The field has already moved into m_field, so its style is read
    // there, while the portal is still the local object.
    if (!main.Failed() && !main.AtEnd() && (!Base::ReadObjectStyle(main, m_field->GetStyle(), version)
            || !Base::ReadObjectStyle(main, portal->GetStyle(), version)))
        return false;
    // The new portal is installed only once its own style has been read.
    m_portal = std::move(portal);
    return !main.Failed();
}
