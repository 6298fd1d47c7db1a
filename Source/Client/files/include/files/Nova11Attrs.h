#pragma once

#include "files/Nova11Formats.h"
#include "files/Nova11Styles.h"

#include "Plinth/CharacterStyle.h"
#include "Plinth/ParagraphStyle.h"
#include "Plinth/SwapIStream.h"

#include <cstdint>
#include <string>

namespace Nova11 {

class LayoutObject;

// The text attributes of an older object record: character style, a
// 16-bit value, paragraph style, the data formats (fields and texts that
// show data), and a field's picture format, border flags, draw style and
// baseline line.
struct TLayoutObjectAttrs {
    Vireo::CharacterStyle text;
    int16_t value = 0;
    Vireo::ParagraphStyle para;
    bool hasFormats = false;
    TNumericStyle number;
    TDateStyle date;
    TTimeStyle time;
    uint16_t pictFormat = 0;
    // 0x01 top, 0x02 left, 0x04 bottom, 0x08 right drawn, 0x10 between
    // repetitions, 0x40 text baselines.
    uint8_t borderFlags = 0;
    DrawStyle drawStyle;
    LineStyle baseline;

    // The record of the object; false at once on a failed stream, else
    // whether the stream is still good.
    bool Read(const LayoutObject& object, Vireo::SwapIStream& in);
};

// One conditional format of an older object: flags (0x0002 sets the text
// colour, 0x0004 the fill), character style, draw style and a 16-bit value.
struct CFCondition {
    uint16_t flags = 0;
    Vireo::CharacterStyle text;
    uint8_t unused = 0;
    DrawStyle drawStyle;
    uint16_t value = 0;
    // Texts the condition holds in memory only: never stored, empty.
    std::u16string texts[3];

    bool Read(Vireo::SwapIStream& in);
};

}
