#pragma once

#include "layoutmode/PropFormatter.h"

#include <cstdint>

// The picture format word of containers and pictures.
class PropGraphicFormatter : public PropFormatter {
public:
    static const PropGraphicFormatter& GetFormatter();

    bool ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object) const override;
    bool ApplyFormatImpl(const Prop& prop, TSelectionAttrs& attrs) const override;
    // False, the word unchanged, for a key that is not a picture-format key.
    bool ApplyPictFormat(const Prop& prop, uint16_t& word) const;
};
