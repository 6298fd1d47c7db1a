#pragma once

#include "Plinth/CharacterStyle.h"
#include "Plinth/unistring.h"
#include "Stratum/DBData.h"
#include "Trellis/ExtendedAttrs.h"

namespace Vireo {
class DBFileUser;
}

// Showing values as an object's data formats say.
namespace Vireo::ApplyFormat {

// How a negative number shows: "-1", "1-", "(1)", "<1>", "1▲", "▲1"; a
// number style's negative style takes one of these.
enum NegativeStyle : uint8_t {
    kLeadingMinus = TNumericStyle::kLeadingMinus, kTrailingMinus = TNumericStyle::kTrailingMinus,
    kParentheses = TNumericStyle::kParentheses, kAngleBrackets = 3, kTrailingTriangle = 4, kLeadingTriangle = 5,
    kLastNegativeStyle = kLeadingTriangle,
};

// The text of a value in the object's formats: numbers, dates, times and
// timestamps by their styles (as entered when a style says so), any other
// value as its plain text. With useObjectFormats false every value shows as
// entered. True when the text differs from the plain text.
bool ApplyDataFormat(const DBLocale& locale, const DBData& value, const BaseExtendedAttrs& attrs,
    bool useObjectFormats, unistring& text);
// Colours the style for a negative number whose format asks for it; true when it did.
bool ApplyNegativeColor(const DBData& value, const BaseExtendedAttrs& attrs, BaseCharacterStyle& style);

// Custom dates of the file may take the Japanese elements: its values are
// kept in a Japanese locale. The style is the one new objects take.
bool UseJapaneseDate(const DBFileUser& file, const TDateStyle& style);
// Whether the locale's dates came from the older Japanese date form, which
// this program never reads: false.
bool IsConvertedFromFLJ(const DBLocale& locale);

unistring FormatNumber(double value, const TNumericStyle& style, const DBLocale& locale);
// The text of a number, or of a text holding one, in a number style; as
// entered, the text keeps its digits and only a leading minus takes the
// negative style.
unistring ApplyNumFormat(const DBLocale& locale, const DBData& value, const TNumericStyle& style);
unistring FormatDate(int64_t dayNumber, const TDateStyle& style, const DBLocale& locale);
unistring FormatTime(double seconds, const TTimeStyle& style);

}
