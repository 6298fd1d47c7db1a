/*
 * Reads the older number, date and time formats from a stream. Members are taken in stored order
 * and texts fill a fixed number of 16-bit units, so one read more or less would shift all that
 * follows. The methods report no failure; the caller has to check the stream.
 */
#include "files/Nova11Formats.h"

namespace Nova11 {

namespace {

// A fixed run of code units; the text ends at the first zero.
std::u16string Text(Vireo::SwapIStream& in, size_t units)
{
    std::u16string out;
    bool ended = false;
    // Reads on after the zero so that the stream passes the whole run: units 'a', 0, 'b' return
    // "a" and use six bytes.
    for (size_t i = 0; i < units; ++i) {
        const char16_t c = char16_t(in.GetUInt16());
        ended = ended || c == 0;
        if (!ended)
            out.push_back(c);
    }
    return out;
}

}

void TNumericStyle::Read(Vireo::SwapIStream& in)
{
    flags = in.GetUInt16();
    characterStyle = in.GetByte();
    negativeStyle = in.GetByte();
    currency = Text(in, 6);
    thousandsSeparator = char16_t(in.GetUInt16());
    decimalPoint = char16_t(in.GetUInt16());
    for (uint8_t& b : negativeColor)
        b = in.GetByte();
    decimalDigits = int16_t(in.GetUInt16());
    trueText = Text(in, 8);
    falseText = Text(in, 8);
}

void TDateStyle::Read(Vireo::SwapIStream& in)
{
    formatType = in.GetByte();
    characterStyle = in.GetByte();
    monthStyle = in.GetByte();
    dayStyle = in.GetByte();
    separatorSetting = in.GetUInt16();
    // One byte each in the stream, though held as 32 bits.
    for (int32_t& e : elements)
        e = in.GetByte();
    for (std::u16string& s : separators)
        s = Text(in, 8);
}

void TTimeStyle::Read(Vireo::SwapIStream& in)
{
    flags = in.GetUInt16();
    characterStyle = in.GetByte();
    hourStyle = in.GetByte();
    minuteSecondStyle = in.GetByte();
    more = in.GetByte();
    separator = char16_t(in.GetUInt16());
    amText = Text(in, 8);
    pmText = Text(in, 8);
    twentyFourHourText = Text(in, 10);
}

}
