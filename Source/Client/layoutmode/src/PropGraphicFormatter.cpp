#include "layoutmode/PropGraphicFormatter.h"

#include "layoutmode/Prop.h"
#include "layoutmode/TSelectionAttrs.h"

#include "Trellis/FieldLayoutObject.h"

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
        word = uint16_t((word & ~field.bits) | (value & field.bits));
        return true;
    }
    return false;
}

// A field on a layout keeps only the sizing of its pictures (crop, reduce,
// scale to fit); the rest of the word lives in the attributes of new objects.
bool PropGraphicFormatter::ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object) const
{
    auto* field = dynamic_cast<Vireo::FieldLayoutObject*>(&object);
    if (!field || prop.GetName() != PropBase::kGraphicSizing)
        return false;
    uint16_t word = field->GetPictureFormat();
    if (!ApplyPictFormat(prop, word) || (word & 0x0003) > Vireo::FieldLayoutObject::kPictureScaleToFit)
        return false;
    field->SetPictureFormat(uint8_t(word & 0x0003));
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
