/*
 * Makes fonts from a family and size or from a descriptor, and turns a font back into a
 * descriptor. The descriptor's readers give empty text or 0 for an attribute that is missing or of
 * the wrong type, and the makers answer a missing family or size with an empty reference, which
 * callers must check.
 */
#include "AppKit/NSFont.h"

NS_DEFINE_CLASS(NSFontDescriptor, NSObject, nullptr)
NS_DEFINE_CLASS(NSFont, NSObject, nullptr)

namespace {

std::string TextAttribute(const NSFontDescriptor::Attributes& attributes, const char* key)
{
    auto it = attributes.find(key);
    return it != attributes.end() && it->second.isString() ? it->second.stringValue() : std::string();
}

}

std::string NSFontDescriptor::family() const { return TextAttribute(m_attributes, NSFontFamilyAttribute); }

std::string NSFontDescriptor::face() const { return TextAttribute(m_attributes, NSFontFaceAttribute); }

double NSFontDescriptor::pointSize() const
{
    auto it = m_attributes.find(NSFontSizeAttribute);
    if (it == m_attributes.end() || !it->second.isNumber())
        return 0;
    const CFPropertyValue& v = it->second;
    // The size may be stored as a whole number or as a real one.
    return v.kind() == CFPropertyValue::Kind::Real ? v.realValue() : double(v.integerValue());
}

double NSFont::systemFontSizeForControlSize(NSControlSize size)
{
    switch (size) {
    case NSControlSizeSmall: return 11;
    case NSControlSizeMini: return 9;
    case NSControlSizeRegular: break;
    }
    return 13;
}

NSRef<NSFont> NSFont::fontWithNameSize(const std::string& family, double size)
{
    // Written as a negation so that NaN is refused too.
    if (family.empty() || !(size > 0))
        return {};
    return NSRef<NSFont>(new NSFont(family, {}, size));
}

NSRef<NSFont> NSFont::fontWithDescriptorSize(const NSFontDescriptor& descriptor, double size)
{
    const std::string family = descriptor.family();
    // Zero asks for the descriptor's own size: 0 with a descriptor of 14 gives 14. A negative size
    // is not replaced and is refused below.
    if (size == 0)
        size = descriptor.pointSize();
    if (family.empty() || !(size > 0))
        return {};
    return NSRef<NSFont>(new NSFont(family, descriptor.face(), size));
}

NSRef<NSFontDescriptor> NSFont::fontDescriptor() const
{
    NSFontDescriptor::Attributes attributes {
        { NSFontFamilyAttribute, CFPropertyValue::String(m_family) },
        { NSFontSizeAttribute, CFPropertyValue::Real(m_size) },
    };
    // A plain font has no face entry, and reads back as an empty face.
    if (!m_face.empty())
        attributes.emplace(NSFontFaceAttribute, CFPropertyValue::String(m_face));
    return NSFontDescriptor::fontDescriptorWithFontAttributes(std::move(attributes));
}
