/*
 * Decides whether a line may break between two neighbouring UTF-16 units. Each unit is given a
 * line break class from fixed ranges and ICU data, the class is adjusted for the chosen option,
 * for Korean and for a hyphen before a digit, and the classes on both sides then select an entry
 * in a pair table. Spaces between the two are skipped and only remembered, because some pairs may
 * break across spaces alone. Nothing is stored between calls, so positions can be asked for in any
 * order.
 */
#include "text/XTLineBreaker.h"

#include <unicode/uchar.h>

namespace {

using C = XTLineBreaker::Class;

// D direct, I indirect (only across spaces), P prohibited.
constexpr uint8_t D = 0, I = 1, P = 2;
// The row is the class before the position and the column the class after it, both in the order of
// the row labels. DetermineBreakStatus indexes with the enum values directly, so the classes from
// OP to JT must keep this order. For example, AL before AL is I, which keeps words whole, while ID
// before ID is D, which lets ideographs break anywhere.
constexpr uint8_t kPairs[25][25] = {
    /*OP*/ { P, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P, I, P, P, P, P, P },
    /*CL*/ { D, P, I, I, P, P, P, P, D, I, D, D, D, D, I, I, D, D, P, I, D, D, D, D, D },
    /*QU*/ { P, P, I, I, I, P, P, P, I, I, I, I, I, I, I, I, I, I, P, I, I, I, I, I, I },
    /*GL*/ { I, P, I, I, I, P, P, P, I, I, I, I, I, I, I, I, I, I, P, I, I, I, I, I, I },
    /*NS*/ { D, P, I, I, I, P, P, P, D, D, D, D, D, D, I, I, D, D, P, I, D, D, D, D, D },
    /*EX*/ { D, P, I, I, I, P, P, P, D, D, D, D, D, D, I, I, D, D, P, I, D, D, D, D, D },
    /*SY*/ { D, P, I, I, I, P, P, P, D, D, I, D, D, D, I, I, D, D, P, I, D, D, D, D, D },
    /*IS*/ { D, P, I, I, I, P, P, P, D, D, I, D, D, D, I, I, D, D, P, I, D, D, D, D, D },
    /*PR*/ { I, P, I, I, I, P, P, P, D, D, I, I, I, D, I, I, D, D, P, I, I, I, I, I, I },
    /*PO*/ { D, P, I, I, I, P, P, P, D, D, D, D, D, D, I, I, D, D, P, I, D, D, D, D, D },
    /*NU*/ { D, P, I, I, I, P, P, P, D, I, I, I, D, I, I, I, D, D, P, I, D, D, D, D, D },
    /*AL*/ { D, P, I, I, I, P, P, P, D, D, I, I, D, I, I, I, D, D, P, I, D, D, D, D, D },
    /*ID*/ { D, P, I, I, I, P, P, P, D, I, D, D, D, I, I, I, D, D, P, I, D, D, D, D, D },
    /*IN*/ { D, P, I, I, I, P, P, P, D, D, D, D, D, I, I, I, D, D, P, I, D, D, D, D, D },
    /*HY*/ { D, P, I, I, I, P, P, P, D, D, D, D, D, D, I, I, D, D, P, I, D, D, D, D, D },
    /*BA*/ { D, P, I, I, I, P, P, P, D, D, D, D, D, D, I, I, D, D, P, I, D, D, D, D, D },
    /*BB*/ { I, P, I, I, I, P, P, P, I, I, I, I, I, I, I, I, I, I, P, I, I, I, I, I, I },
    /*B2*/ { D, P, I, I, I, P, P, P, D, D, D, D, D, D, I, I, D, P, P, I, D, D, D, D, D },
    /*ZW*/ { D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, P, I, D, D, D, D, D },
    /*CM*/ { D, P, I, I, I, P, P, P, D, D, I, I, D, I, I, I, D, D, P, I, D, D, D, D, D },
    /*H2*/ { D, P, I, I, I, P, P, P, D, I, D, D, D, I, I, I, D, D, P, I, D, D, D, I, I },
    /*H3*/ { D, P, I, I, I, P, P, P, D, I, D, D, D, I, I, I, D, D, P, I, D, D, D, D, I },
    /*JL*/ { D, P, I, I, I, P, P, P, D, I, D, D, D, I, I, I, D, D, P, I, I, I, I, I, D },
    /*JV*/ { D, P, I, I, I, P, P, P, D, I, D, D, D, I, I, I, D, D, P, I, D, D, D, I, I },
    /*JT*/ { D, P, I, I, I, P, P, P, D, I, D, D, D, I, I, I, D, D, P, I, D, D, D, D, I },
};

// Covers U+0000 to U+00FF without asking ICU. What isn't listed falls through to AL, the slash
// included, so "and/or" stays in one piece.
C Latin1(char16_t u)
{
    if (u <= 0x08 || u == 0x0B || (u >= 0x0E && u <= 0x1F) || (u >= 0x7F && u <= 0x9F)) return C::CM;
    switch (u) {
    // As B2 a tab allows a break on either side when it stands between letters, but not between
    // two tabs, since that pair is P.
    case 0x09: return C::B2;
    case 0x0A: return C::LF;
    case 0x0C: return C::BK;
    case 0x0D: return C::CR;
    case 0x20: return C::SP;
    case 0x21: case 0x3F: return C::EX;
    case 0x22: case 0x27: case 0xAB: case 0xBB: return C::QU;
    case 0x24: case 0x2B: case 0xA3: case 0xA4: case 0xA5: case 0xB1: return C::PR;
    case 0x25: case 0xA2: case 0xB0: return C::PO;
    case 0x28: case 0x5B: case 0x7B: return C::OP;
    case 0x29: case 0x5D: case 0x7D: return C::CL;
    case 0x2C: case 0x2E: case 0x3A: case 0x3B: return C::IS;
    case 0x2D: return C::HY;
    case 0x7C: case 0xAD: return C::BA;
    case 0xA0: return C::GL;
    case 0xB4: return C::BB;
    default: break;
    }
    if (u >= 0x30 && u <= 0x39) return C::NU;
    return C::AL;
}

// The table's own values where today's Unicode data differ.
bool Override(char16_t u, C& c)
{
    // The curly quotes get a direction here: no break after an opening one or before a closing
    // one. U+2019 remains QU, which holds to both neighbours unless there is a space, so it also
    // works as an apostrophe inside a word.
    switch (u) {
    case 0x0E5A: c = C::NS; return true;
    case 0x2018: case 0x201C: c = C::OP; return true;
    case 0x201D: c = C::CL; return true;
    case 0x2019: c = C::QU; return true;
    case 0x2060: c = C::XX; return true;
    case 0xFEFF: c = C::GL; return true;
    // Matches isSpace in DetermineBreakStatus, which also treats the ideographic space as a space.
    case 0x3000: c = C::SP; return true;
    case 0xFFFD: c = C::AI; return true;
    default: return false;
    }
}

// Folds ICU's finer classes into the ones used here, such as Hebrew letters into AL and emoji
// bases into ID. Values without a counterpart become XX.
C FromICU(int32_t v)
{
    switch (v) {
    case U_LB_AMBIGUOUS: return C::AI;
    case U_LB_ALPHABETIC: return C::AL;
    case U_LB_HEBREW_LETTER: return C::AL;
    case U_LB_BREAK_BOTH: return C::B2;
    case U_LB_BREAK_AFTER: return C::BA;
    case U_LB_BREAK_BEFORE: return C::BB;
    case U_LB_MANDATORY_BREAK: return C::BK;
    case U_LB_CONTINGENT_BREAK: return C::CB;
    case U_LB_CLOSE_PUNCTUATION: case U_LB_CLOSE_PARENTHESIS: return C::CL;
    case U_LB_COMBINING_MARK: case U_LB_ZWJ: return C::CM;
    case U_LB_CARRIAGE_RETURN: return C::CR;
    case U_LB_EXCLAMATION: return C::EX;
    case U_LB_GLUE: return C::GL;
    case U_LB_HYPHEN: return C::HY;
    case U_LB_IDEOGRAPHIC: case U_LB_E_BASE: case U_LB_E_MODIFIER: return C::ID;
    case U_LB_INSEPARABLE: return C::IN;
    case U_LB_INFIX_NUMERIC: return C::IS;
    case U_LB_LINE_FEED: return C::LF;
    case U_LB_NONSTARTER: case U_LB_CONDITIONAL_JAPANESE_STARTER: return C::NS;
    case U_LB_NUMERIC: return C::NU;
    case U_LB_OPEN_PUNCTUATION: return C::OP;
    case U_LB_POSTFIX_NUMERIC: return C::PO;
    case U_LB_PREFIX_NUMERIC: return C::PR;
    case U_LB_QUOTATION: return C::QU;
    case U_LB_COMPLEX_CONTEXT: return C::SA;
    case U_LB_SURROGATE: return C::SG;
    case U_LB_SPACE: return C::SP;
    case U_LB_BREAK_SYMBOLS: return C::SY;
    case U_LB_ZWSPACE: return C::ZW;
    case U_LB_H2: return C::H2;
    case U_LB_H3: return C::H3;
    case U_LB_JL: return C::JL;
    case U_LB_JV: return C::JV;
    case U_LB_JT: return C::JT;
    default: return C::XX;
    }
}

}

// First step of the classification. XX means either that UniCharToLineBreakProperty decides by
// range or that the unit has no class at all. Fixed ranges are tested before ICU is asked, so its
// data can't change their result.
XTLineBreaker::Class XTLineBreaker::LookupPropertyTable(char16_t u)
{
    if (u <= 0xFF)
        return Latin1(u);
    C c;
    if (Override(u, c))
        return c;
    if ((u >= 0x3400 && u <= 0x4DB5) || (u >= 0x4E00 && u <= 0x9FA5) || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xD800 && u <= 0xDFFF))
        return C::XX; // decided by the second step
    // The second step doesn't list this range, nor the private use area below, so these units keep
    // XX to the end.
    if (u >= 0x9FA6 && u <= 0x9FFF)
        return C::XX;
    if ((u >= 0x11A3 && u <= 0x11A7) || (u >= 0xD7B0 && u <= 0xD7FB) || (u >= 0x11FA && u <= 0x11FF) || (u >= 0xA960 && u <= 0xA97C))
        return C::XX;
    if (u >= 0xE000 && u <= 0xF8FF)
        return C::XX;
    return FromICU(u_getIntPropertyValue(u, UCHAR_LINE_BREAK));
}

XTLineBreaker::Class XTLineBreaker::UniCharToLineBreakProperty(char16_t u)
{
    C c = LookupPropertyTable(u);
    if (c != C::XX)
        return c;
    if ((u >= 0x3400 && u <= 0x4DB5) || (u >= 0x4E00 && u <= 0x9FA5)) return C::ID;
    // Hangul syllables come in blocks of 28 for each pair of lead consonant and vowel, and the
    // first of a block has no final consonant. U+AC00 and U+AC1C, at offsets 0 and 28, are H2;
    // U+AC01 is H3.
    if (u >= 0xAC00 && u <= 0xD7A3) return (u - 0xAC00) % 28 == 0 ? C::H2 : C::H3;
    if (u >= 0xD800 && u <= 0xDFFF) return C::SG;
    if ((u >= 0x11A3 && u <= 0x11A7) || (u >= 0xD7B0 && u <= 0xD7C6)) return C::JV;
    if ((u >= 0x11FA && u <= 0x11FF) || (u >= 0xD7C7 && u <= 0xD7FB)) return C::JT;
    if (u >= 0xA960 && u <= 0xA97C) return C::JL;
    return C::XX;
}

// Bends the classes to the line breaking option. Option 1 treats letters, digits and spaces as
// ideographs, so words may break inside. Option 2 treats punctuation as letters, so "a-b" breaks
// only at spaces. Option 4 turns letters, punctuation and spaces all into ideographs. Other values
// only get the change from AI to AL.
XTLineBreaker::Class XTLineBreaker::FilterLineBreakProperty(Class c) const
{
    if (c == AI)
        c = AL;
    switch (m_option) {
    case 1:
        if (c == NU || c == AL || c == SP) return ID;
        return c;
    case 2:
        switch (c) {
        case OP: case CL: case QU: case NS: case EX: case SY: case IS: case PR: case PO: case NU: case HY: case BA: case BB: case B2:
            return AL;
        default: return c;
        }
    case 4:
        switch (c) {
        case OP: case CL: case QU: case NS: case EX: case SY: case IS: case PR: case PO: case NU: case AL: case IN: case HY: case BA: case BB: case B2: case SP:
            return ID;
        default: return c;
        }
    default: return c;
    }
}

XTLineBreaker::Class XTLineBreaker::GetTempProperty(std::u16string_view text, size_t i) const
{
    // An index past the end is read as U+0000, which Latin1 classes as CM.
    char16_t u = i < text.size() ? text[i] : 0;
    Class c = FilterLineBreakProperty(UniCharToLineBreakProperty(u));
    // Runs after the filter and so overrides it. The won signs don't start a line after another
    // character, and the backslash, shown as a won sign in many Korean fonts, stays with what
    // follows it.
    if (m_korean && (m_option == 0 || m_option == 1)) {
        if (u == 0xFFE6 || u == 0x20A9) return CL;
        if (u == 0x005C) return OP;
    }
    // Keeps a minus sign with its number: HY before NU is D and would split "-5", while PR before
    // NU is I. Options 1, 2 and 4 change one of the two classes beforehand, so the test can't
    // succeed there.
    if (c == HY && i + 1 < text.size() && FilterLineBreakProperty(UniCharToLineBreakProperty(text[i + 1])) == NU)
        return PR;
    return c;
}

// Judges the position between unit i and the one after it: 0 means no break, 1 a possible break
// and 2 a forced one. At or past the last unit, and for empty text, the answer is 1. Writing the
// test as i + 1 avoids the wraparound that size() - 1 would have on empty text.
int XTLineBreaker::DetermineBreakStatus(std::u16string_view text, size_t i) const
{
    if (i + 1 >= text.size())
        return 1;
    Class e = GetTempProperty(text, i);
    if (e == CR || e == BK)
        return 2;
    Class f = GetTempProperty(text, i + 1);
    // Spaces stay on the line of the word before them; the break is offered after the last space.
    // In options 1 and 4 a space has become ID, so this doesn't apply and a break before it is
    // possible.
    if (f == SP)
        return 0;
    if (f == SA)
        return 1;
    bool spaces = false;
    auto isSpace = [](char16_t c) { return c == 0x20 || c == 0x3000; };
    if (isSpace(text[i])) {
        spaces = true;
        size_t k = i;
        while (k > 0 && isSpace(text[k - 1]))
            --k;
        e = k > 0 ? GetTempProperty(text, k - 1) : SP;
    }
    // Only options 1 and 4 get here with a space ahead, as the others have returned above. If the
    // spaces run to the end of the text, f keeps the class of the first one.
    if (isSpace(text[i + 1])) {
        spaces = true;
        size_t k = i + 1;
        while (k < text.size() && isSpace(text[k]))
            ++k;
        if (k < text.size())
            f = GetTempProperty(text, k);
    }
    // Classes after JT have no row or column, so this must come before the lookup to keep the
    // index within the table.
    if (e > JT || f > JT)
        return 1;
    uint8_t v = kPairs[e][f];
    if (v == P) return 0;
    if (v == I) return spaces ? 1 : 0;
    return 1;
}
