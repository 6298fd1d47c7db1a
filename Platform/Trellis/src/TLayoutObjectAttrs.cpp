/*
 * Holds the attributes a layout object can be given, copies them from and to objects, and stores
 * them in a versioned binary record. Text and paragraph styles are kept per state, with m_states
 * marking the states that have styles of their own; the rest read the normal state's.
 * GetFromObject and ApplyToObject move the style, formats, flags and picture format, but not the
 * text and paragraph styles. Write and Read must go through the fields in the same order.
 */
#include "Trellis/TLayoutObjectAttrs.h"

#include "Stratum/SwapIStream.h"
#include "Stratum/SwapOStream.h"
#include "Trellis/FieldLayoutObject.h"

namespace Vireo {

namespace {

// More entries than any record has: a damaged count.
constexpr uint16_t kMaxEntries = 256;

}

TLayoutObjectAttrs::TLayoutObjectAttrs()
{
    for (CharacterStyle& text : m_text)
        text.mask = 0;
    for (ParagraphStyle& para : m_para)
        para.mask = 0;
}

// A state without styles of its own gets the normal state's.
CharacterStyle TLayoutObjectAttrs::GetTextStyle(TNStyle::State state) const
{
    return m_text[HasStateStyles(state) && state < TNStyle::kStateCount ? state : TNStyle::kNormal];
}

void TLayoutObjectAttrs::SetTextStyle(const CharacterStyle& style, TNStyle::State state, bool)
{
    if (TakeState(state))
        m_text[state] = style;
}

const ParagraphStyle& TLayoutObjectAttrs::GetParaStyle(TNStyle::State state) const
{
    return m_para[HasStateStyles(state) && state < TNStyle::kStateCount ? state : TNStyle::kNormal];
}

void TLayoutObjectAttrs::SetParaStyle(const ParagraphStyle& style, TNStyle::State state)
{
    if (TakeState(state))
        m_para[state] = style;
}

// A state taking styles of its own starts from the normal state's.
bool TLayoutObjectAttrs::TakeState(TNStyle::State state)
{
    if (state >= TNStyle::kStateCount)
        return false;
    // Copies both styles at once, since one bit covers the pair: when hover is given only a text
    // style, its paragraph style is the normal one as of now, and later changes to normal no
    // longer reach it.
    if (!HasStateStyles(state)) {
        m_text[state] = m_text[TNStyle::kNormal];
        m_para[state] = m_para[TNStyle::kNormal];
        m_states = uint8_t(m_states | StateBit(state));
    }
    return true;
}

// A font of 0 or a size not above 0 leaves the normal style's value as it is.
void TLayoutObjectAttrs::Init(uint16_t fontID, float size)
{
    CharacterStyle& text = m_text[TNStyle::kNormal];
    if (fontID != 0)
        text.font = fontID;
    if (size > 0)
        text.size = size;
}

void TLayoutObjectAttrs::GetFromObject(const LayoutObject& object)
{
    m_style = object.GetStyle();
    m_formats = object.GetBaseExtendedAttrs();
    m_objectFlags = object.GetFlags() & kTakenFlags;
    if (const auto* picture = dynamic_cast<const IPictFormat*>(&object))
        m_pictFormat = picture->GetPictFormat();
}

void TLayoutObjectAttrs::ApplyToObject(LayoutObject& object) const
{
    object.GetStyle() = m_style;
    object.GetBaseExtendedAttrs() = m_formats;
    // The object's flags outside kTakenFlags stay its own. If that mask were 0x0F, flags 0xA3 on
    // the object and 0x05 here would give 0xA5.
    object.SetFlags((object.GetFlags() & ~kTakenFlags) | (m_objectFlags & kTakenFlags));
    if (auto* picture = dynamic_cast<IPictFormat*>(&object))
        picture->SetPictFormat(m_pictFormat);
}

void TLayoutObjectAttrs::WriteFormats(SwapOStream& out, const BaseExtendedAttrs& formats)
{
    out.PutString(formats.EncodeNumber());
    out.PutString(formats.EncodeDate());
    out.PutString(formats.EncodeTime());
}

// Fills formats only when all three strings are read and decoded; an empty one keeps its default.
// The assignment replaces the whole object, conditions included, so Read decodes those afterwards.
bool TLayoutObjectAttrs::ReadFormats(SwapIStream& in, BaseExtendedAttrs& formats)
{
    const std::string number = in.GetString(), date = in.GetString(), time = in.GetString();
    if (in.Failed())
        return false;
    BaseExtendedAttrs read;
    if ((!number.empty() && !read.DecodeNumber(number)) || (!date.empty() && !read.DecodeDate(date))
        || (!time.empty() && !read.DecodeTime(time)))
        return false;
    formats = read;
    return true;
}

void TLayoutObjectAttrs::WriteObjectStyle(SwapOStream& out, const ObjectStyle& style)
{
    using S = TNStyle;
    out.PutString(style.styleName);
    // Collected first because the count goes before the values.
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
    out.PutByte(style.objectType);
}

bool TLayoutObjectAttrs::ReadObjectStyle(SwapIStream& in, ObjectStyle& style, uint16_t version)
{
    using S = TNStyle;
    ObjectStyle read;
    read.styleName = in.GetString();
    const uint16_t count = in.GetUInt16();
    if (in.Failed() || count > kMaxEntries)
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        const std::string name = in.GetString(), text = in.GetString();
        // Splits component.state.property: in "a.b.c" the dots are at 1 and 3. Without a first dot
        // the second search starts at npos and fails too, so one test covers both.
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
    if (version >= 3)
        read.objectType = in.GetByte();
    if (in.Failed())
        return false;
    // The caller's style is replaced only here, so a bad name or value further up leaves it
    // untouched.
    style = std::move(read);
    return true;
}

bool TLayoutObjectAttrs::Write(SwapOStream& out) const
{
    out.PutUInt32(m_objectFlags);
    out.PutUInt16(m_pictFormat);
    WriteFormats(out, m_formats);
    m_text[TNStyle::kNormal].Write(out);
    m_para[TNStyle::kNormal].Write(out);
    out.PutString(m_formats.EncodeConditions());
    out.PutUInt16(uint16_t(m_lineHeight));
    WriteObjectStyle(out, m_style);
    // The normal styles are already written above, so the loop starts at 1 and writes a pair for
    // each state marked in this byte; Read uses it to know which pairs follow.
    out.PutByte(m_states);
    for (uint8_t state = 1; state < TNStyle::kStateCount; ++state)
        if (m_states & StateBit(TNStyle::State(state))) {
            m_text[state].Write(out);
            m_para[state].Write(out);
        }
    return !out.Failed();
}

// False may come after some members have been set, so the object doesn't then hold its former
// attributes.
bool TLayoutObjectAttrs::Read(SwapIStream& in, uint16_t version)
{
    if (in.Failed() || version < 1 || version > kFormatVersion)
        return false;
    m_objectFlags = in.GetUInt32();
    // Old records hold the flags in another form, converted here and cut to the flags this class
    // takes.
    if (version < kFirstVersionOfObjectFlags)
        m_objectFlags = LayoutObject::FlagsOfOldForm(m_objectFlags) & kTakenFlags;
    m_pictFormat = in.GetUInt16();
    bool read = ReadFormats(in, m_formats);
    CharacterStyle text;
    ParagraphStyle para;
    text.Read(in, version);
    // The call stands left of && so that the paragraph style is read even when the formats failed.
    read = para.Read(in, version) && read;
    m_text[TNStyle::kNormal] = text;
    m_para[TNStyle::kNormal] = para;
    m_states = 0;
    // Older records had none of what follows.
    m_lineHeight = 0;
    m_style = ObjectStyle();
    if (!read || version < 3)
        return read;
    const std::string conditions = in.GetString();
    if (in.Failed() || (!conditions.empty() && !m_formats.DecodeConditions(conditions)))
        return false;
    // Stored as unsigned 16 bits: -20 is written as 65516 and comes back as -20.
    m_lineHeight = int16_t(in.GetUInt16());
    if (!ReadObjectStyle(in, m_style, version))
        return false;
    const uint8_t states = uint8_t(in.GetByte() & ~StateBit(TNStyle::kNormal));
    for (uint8_t state = 1; state < TNStyle::kStateCount; ++state)
        if (states & StateBit(TNStyle::State(state))) {
            m_text[state].Read(in, version);
            if (!m_para[state].Read(in, version))
                return false;
            // Marked only once both styles are in, so a state that failed halfway isn't taken to
            // have its own.
            m_states = uint8_t(m_states | StateBit(TNStyle::State(state)));
        }
    return !in.Failed();
}

bool operator==(const TLayoutObjectAttrs& a, const TLayoutObjectAttrs& b)
{
    if (a.m_states != b.m_states || !(a.m_style == b.m_style) || !(a.m_formats == b.m_formats)
        || a.m_pictFormat != b.m_pictFormat || a.m_objectFlags != b.m_objectFlags || a.m_lineHeight != b.m_lineHeight)
        return false;
    // Entries of states without their bit may be leftovers and are not compared. m_states is equal
    // by now, so asking a alone is enough. Masks are compared besides the styles themselves.
    for (uint8_t state = 0; state < TNStyle::kStateCount; ++state)
        if (a.HasStateStyles(TNStyle::State(state))
            && (!(a.m_text[state] == b.m_text[state]) || a.m_text[state].mask != b.m_text[state].mask
                || !(a.m_para[state] == b.m_para[state]) || a.m_para[state].mask != b.m_para[state].mask))
            return false;
    return true;
}

}
