#pragma once

#include "Plinth/CharacterStyle.h"
#include "Plinth/ParagraphStyle.h"
#include "Trellis/TNStyle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vireo {
class LayoutObject;
class TNTheme;
}
class IGraphicsTextStyle;

// The type an object's own style and its named style give its text: font
// family, size, weight and text colour, and the paragraph's alignment and
// spacing.
// The text component's values come before the whole object's, the state's
// before the normal state's; the theme's defaults for the object's kind
// leave the text in the layout's plain style.
class ObjectTextStyle {
public:
    // The range the custom font size dialog allows.
    static constexpr float kMinimumSize = 1, kMaximumSize = 1638;

    // The members the styles set, each with its mask bit. A family the
    // font configuration does not know is left to the layout's default.
    static Vireo::BaseCharacterStyle CharacterStyleOf(const Vireo::LayoutObject& object, const Vireo::TNTheme& theme,
        Vireo::TNStyle::State state);
    // 0 when the styles set none, else 1 left, 2 centre, 3 right, 4 justified.
    static int32_t AlignmentOf(const Vireo::LayoutObject& object, const Vireo::TNTheme& theme,
        Vireo::TNStyle::State state);
    // The line spacing and the space before and after paragraphs the
    // styles set, each with its mask bit; a spacing not positive or not
    // finite is left out.
    static Vireo::ParagraphStyle SpacingOf(const Vireo::LayoutObject& object, const Vireo::TNTheme& theme,
        Vireo::TNStyle::State state);
    // How far the whole text is lowered (raised when negative): the
    // object's own or named style, normal state, in whole points.
    static int16_t BaselineShiftOf(const Vireo::LayoutObject& object, const Vireo::TNTheme& theme);
    // A stored size as drawn: none (0) for one not positive or not finite,
    // else limited to the dialog's range.
    static float UsableSize(double size);
    // The plain style with the members the style's mask carries.
    static std::unique_ptr<IGraphicsTextStyle> Apply(const IGraphicsTextStyle& plain,
        const Vireo::BaseCharacterStyle& style);
};
