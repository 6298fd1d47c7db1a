#pragma once

#include "layoutmode/PropFormatter.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace Vireo {
class BaseCharacterStyle;
}

// Character attributes of the text of objects: fields, text objects,
// buttons, tab panels and popovers, in the state the inspector shows; and
// of the text being edited.
class PropTextFormatter : public PropFormatter {
public:
    static const PropTextFormatter& GetFormatter();

    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const override;
    bool ApplyFormatImplWithState(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window,
        Vireo::TNStyle::State state) const;
    // Writes one character property into the style and sets its mask bits;
    // false for a key it does not take. A size of 0 leaves the size unset.
    // A face switch that showed mixed turns its face on; otherwise it
    // toggles the face the style has.
    bool ApplyFormatImplOnCharStyle(const Prop& prop, Vireo::BaseCharacterStyle& style) const;

    // The face switches and the face bits each stands for; title case is
    // upper and lower case together.
    static std::span<const std::pair<const char*, uint16_t>> FaceKeys();
    // The bits of the switch of that name; 0 for another name.
    static uint16_t FaceBitsOf(std::string_view name);
    // The bold and italic bits of a face: what an object's style keeps.
    static int16_t WeightAndSlantOf(uint16_t face);
    // Upper, lower and title case are one choice, and so are superscript
    // and subscript: the face shows exactly the bits of its choice.
    static bool HasFace(uint16_t face, uint16_t bits);
    // Turns the bits on (their choice's other bits off), or off.
    static uint16_t WithFace(uint16_t face, uint16_t bits, bool on);

    // Objects whose text can sit at the top, middle or bottom of their box.
    static bool HasVerticalText(const Vireo::LayoutObject& object);
    // Objects that show a text in the font of their style.
    static bool ShowsText(const Vireo::LayoutObject& object);
};
