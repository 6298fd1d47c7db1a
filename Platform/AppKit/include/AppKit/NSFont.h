#pragma once

#include "AppKit/CFPreferences.h"
#include "AppKit/NSObject.h"

#include <map>
#include <string>

// Attribute keys of a font descriptor.
inline constexpr const char* NSFontFamilyAttribute = "NSFontFamilyAttribute";
inline constexpr const char* NSFontFaceAttribute = "NSFontFaceAttribute";
inline constexpr const char* NSFontSizeAttribute = "NSFontSizeAttribute";

// A font described by its attributes: family, face and point size. Drawing
// resolves the family through the text layer, which falls back when the
// machine lacks it.
class NSFontDescriptor : public NSObject {
    NS_DECLARE_CLASS(NSFontDescriptor)
public:
    using Attributes = std::map<std::string, CFPropertyValue>;

    static NSRef<NSFontDescriptor> fontDescriptorWithFontAttributes(Attributes attributes)
    {
        return NSRef<NSFontDescriptor>(new NSFontDescriptor(std::move(attributes)));
    }
    const Attributes& fontAttributes() const { return m_attributes; }
    // Empty, or 0, when the attribute is missing or of another kind.
    std::string family() const;
    std::string face() const;
    double pointSize() const;

private:
    explicit NSFontDescriptor(Attributes attributes) : m_attributes(std::move(attributes)) {}
    Attributes m_attributes;
};

enum NSControlSize : int { NSControlSizeRegular = 0, NSControlSizeSmall = 1, NSControlSizeMini = 2 };

class NSFont : public NSObject {
    NS_DECLARE_CLASS(NSFont)
public:
    // 13, 11 and 9 points; regular for an unknown size.
    static double systemFontSizeForControlSize(NSControlSize size);
    // The family in its regular face; null for an empty family or a size
    // that is not above 0.
    static NSRef<NSFont> fontWithNameSize(const std::string& family, double size);
    // Size 0 takes the descriptor's own; null without a family or size.
    static NSRef<NSFont> fontWithDescriptorSize(const NSFontDescriptor& descriptor, double size);

    const std::string& familyName() const { return m_family; }
    // Empty for the regular face.
    const std::string& faceName() const { return m_face; }
    double pointSize() const { return m_size; }
    NSRef<NSFontDescriptor> fontDescriptor() const;

private:
    NSFont(std::string family, std::string face, double size)
        : m_family(std::move(family)), m_face(std::move(face)), m_size(size) {}
    std::string m_family;
    std::string m_face;
    double m_size;
};
