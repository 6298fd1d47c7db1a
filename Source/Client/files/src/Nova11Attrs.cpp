/*
 * Reads older text attributes and conditional format records from a byte stream, field by field in
 * stored order. The stream remembers a failure, so both Read methods check it at the start and at
 * the end; a false result can leave members partly filled.
 */
#include "files/Nova11Attrs.h"

#include "files/Nova11LayoutObject.h"

namespace Nova11 {

namespace {

template <size_t N>
void RawBytes(Vireo::SwapIStream& in, uint8_t (&out)[N])
{
    for (uint8_t& b : out)
        b = in.GetByte();
}

}

bool TLayoutObjectAttrs::Read(const LayoutObject& object, Vireo::SwapIStream& in)
{
    if (in.Failed())
        return false;
    text.Read(in);
    value = int16_t(in.GetUInt16());
    para.Read(in);
    const bool field = object.GetType() == LayoutObject::kField;
    // Fields have the three formats in every record, other objects only with bit 0x08 of area byte
    // 22, so the object must be read before its attributes.
    hasFormats = field || (object.Get8(22) & 0x08);
    if (hasFormats) {
        number.Read(in);
        date.Read(in);
        time.Read(in);
    }
    if (field) {
        pictFormat = in.GetUInt16();
        borderFlags = in.GetByte();
        uint8_t draw[12], line[6];
        RawBytes(in, draw);
        RawBytes(in, line);
        drawStyle.ReadFrom(draw);
        baseline.ReadFrom(line);
    }
    return !in.Failed();
}

bool CFCondition::Read(Vireo::SwapIStream& in)
{
    if (in.Failed())
        return false;
    flags = in.GetUInt16();
    text.Read(in);
    unused = in.GetByte();
    uint8_t draw[12];
    RawBytes(in, draw);
    drawStyle.ReadFrom(draw);
    value = in.GetUInt16();
    return !in.Failed();
}

}
