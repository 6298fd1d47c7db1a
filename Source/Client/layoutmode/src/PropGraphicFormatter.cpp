/*
 * Applies graphic properties to a 16-bit picture format word, in which each property owns its own
 * bits. Both entry points read the word from an object or from the selection attributes, let
 * ApplyPictFormat change a copy, and store it only if the key was recognized.
 */
#include "layoutmode/PropGraphicFormatter.h"

#include "layoutmode/Prop.h"
#include "layoutmode/TSelectionAttrs.h"

#include "Trellis/IPictFormat.h"
#include "Trellis/LayoutObject.h"

const PropGraphicFormatter& PropGraphicFormatter::GetFormatter()
{
    static const PropGraphicFormatter* formatter = new PropGraphicFormatter;
    return *formatter;
}

bool PropGraphicFormatter::ApplyPictFormat(const Prop& prop, uint16_t& word) const
{
    struct Field {
        PropBase::Key key;
        uint16_t bits;
        bool isBool;
    };
    // The two alignment masks interleave, 0x0028 and 0x0090, so number values must arrive already
    // in their bit positions; nothing is shifted here.
    static constexpr Field kFields[] = { { PropBase::kGraphicSizing, 0x0003, false },
        { PropBase::kGraphicProportional, 0x0004, true }, { PropBase::kGraphicHorizAlignment, 0x0028, false },
        { PropBase::kGraphicVertAlignment, 0x0090, false }, { PropBase::kGraphicUseWebViewer, 0x0100, true },
        { PropBase::kGraphicAutoPlayVideoAudio, 0x0200, true },
        { PropBase::kGraphicPreservePDFTransparency, 0x0400, true } };
    for (const Field& field : kFields) {
        if (prop.GetName() != field.key)
            continue;
        // A Boolean switched off clears its bit.
        const uint16_t value = field.isBool ? (prop.GetValueBool() ? field.bits : 0) : prop.GetValueUShort();
        // Clears the property's own bits and then adds the new ones, masked so that a value cannot
        // spill into its neighbors. Sizing 2 on the word 0x0007 gives 0x0004 | 0x0002 = 0x0006.
        word = uint16_t((word & ~field.bits) | (value & field.bits));
        return true;
    }
    return false;
}

bool PropGraphicFormatter::ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object) const
{
    auto* picture = dynamic_cast<Vireo::IPictFormat*>(&object);
    if (!picture)
        return false;
    uint16_t word = picture->GetPictFormat();
    if (!ApplyPictFormat(prop, word))
        return false;
    picture->SetPictFormat(word);
    return true;
}

bool PropGraphicFormatter::ApplyFormatImpl(const Prop& prop, TSelectionAttrs& attrs) const
{
    uint16_t word = attrs.GetPictFormat();
    if (!ApplyPictFormat(prop, word))
        return false;
    attrs.SetPictFormat(word);
    return true;
}
