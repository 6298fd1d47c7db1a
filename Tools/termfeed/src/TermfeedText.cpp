/*
 * Trims, splits and converts text for the Termfeed window and the CSV parser without using the
 * locale. Splitting works on whole UTF-8 code points, so an umlaut is never cut in half, and the
 * number functions give a defined result for any input.
 */
#include "termfeed/TermfeedText.h"

#include <cmath>
#include <limits>

namespace {

bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Counts the byte at the given position plus the continuation bytes after it, so "Ü" gives 2; the
// result is at least 1.
size_t CodePointLength(const std::string& text, size_t at)
{
    size_t end = at + 1;
    while (end < text.size() && IsContinuation(static_cast<unsigned char>(text[end])))
        ++end;
    return end - at;
}

}

std::string TFT_Trim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && IsSpace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// Reads a leading number and ignores the rest: " -12.5x" gives -12.5. Only a dot starts the
// fraction, so "1,5" gives 1, and text without digits gives 0.
double TFT_NumericValue(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && IsSpace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    double value = 0;
    bool any = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i++] - '0');
        any = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        double scale = 0.1;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value += (text[i++] - '0') * scale;
            scale /= 10;
            any = true;
        }
    }
    if (!any)
        return 0;
    return negative ? -value : value;
}

// Cuts towards zero, so -3.9 gives -3. The limits are tested before the cast because casting a
// double outside the int32_t range is undefined behaviour.
int32_t TFT_ToInteger(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::trunc(value));
}

std::string TFT_FirstCodePoint(const std::string& text)
{
    if (text.empty())
        return {};
    return text.substr(0, CodePointLength(text, 0));
}

std::string TFT_AfterFirstCodePoint(const std::string& text)
{
    if (text.empty())
        return {};
    return text.substr(CodePointLength(text, 0));
}

// Walks back from the end, passing over continuation bytes to reach each lead byte. Text shorter
// than n comes back whole.
std::string TFT_LastCodePoints(const std::string& text, size_t n)
{
    size_t at = text.size();
    while (n > 0 && at > 0) {
        --at;
        while (at > 0 && IsContinuation(static_cast<unsigned char>(text[at])))
            --at;
        --n;
    }
    return text.substr(at);
}
