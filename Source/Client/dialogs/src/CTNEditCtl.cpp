/*
 * Common base for edit controls, together with the number reading and writing that the numeric
 * ones share. FilterNumber() judges one typed character at a time, while Parse() and Format()
 * convert whole texts to and from a double. All three follow the locale's decimal separator, and
 * Parse() and FilterNumber() fold full-width characters to ASCII first. Text over the length limit
 * is reported with error 3951.
 */
#include "dialogs/CTNEditCtl.h"

#include "dialogs/TNError.h"
#include "framework/CocoaBridge.h"
#include "framework/XSound.h"
#include "framework/XWndView.h"

#include <charconv>
#include <cmath>
#include <cstdio>

MAC_IMPLEMENT_DYNCREATE(CTNEditCtl, XEditCtl)

MAC_BEGIN_MESSAGE_MAP(CTNEditCtl, XEditCtl)
    MAC_MESSAGE_ENTRY(MAC_WM_TEXTLIMIT, 0x501, 0, 0xFFFFFFFFu, MacSig_vv,
        MacMsgMapDetail::Erase(&MacMsgMapDetail::VV<&CTNEditCtl::OnMaxText>))
MAC_END_MESSAGE_MAP()

namespace DialogNumberText {

char16_t FoldToASCII(char16_t c)
{
    // Full-width forms lie 0xFEE0 above their ASCII partners: the full-width 5, 0xFF15, becomes
    // 0x35.
    if (c >= 0xFF01 && c <= 0xFF5E)
        return char16_t(c - 0xFEE0);
    if (c == 0x3000)
        return u' ';
    if (c == 0x2212 || c == 0xFE63)
        return u'-';
    return c;
}

// Picks out the parts of a number and skips everything else, so with a point as separator
// "$1,234.5" gives 1234.5. A second separator is skipped too, and "1.2.3" gives 1.23. A minus
// counts only before the first digit or separator. Returns false if there is no digit.
bool Parse(const Vireo::unistring& text, const Vireo::DBLocale& locale, double& value)
{
    const char16_t separator = locale.DecimalSeparator();
    std::string ascii;
    bool negative = false, digit = false, decimal = false;
    for (char16_t raw : text.str()) {
        char16_t c = FoldToASCII(raw);
        if (c >= u'0' && c <= u'9') {
            ascii += char(c);
            digit = true;
        } else if (c == separator && !decimal) {
            ascii += '.';
            decimal = true;
        } else if (c == u'-' && !digit && !decimal) {
            negative = true;
        }
    }
    // Set before the digit test, so callers can rely on 0 when the result is false.
    value = 0;
    if (!digit)
        return false;
    // Text such as ".5" is completed to "0.5" before conversion.
    if (ascii.front() == '.')
        ascii.insert(ascii.begin(), '0');
    // from_chars ignores the C locale and expects a point, which is why the locale's separator was
    // stored as '.' above.
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (negative)
        value = -value;
    return true;
}

Vireo::unistring Format(double value, int digits, const Vireo::DBLocale& locale)
{
    // Large enough for any double: 309 digits before the point, then at most a point and 17
    // decimals, a sign and the final zero in the printf branch.
    char buffer[400];
    if (!std::isfinite(value))
        return {};
    // From 18 digits up the shortest text that reads back as the same double is written, so 0.1
    // gives "0.1" and not a tail of rounding digits. Fewer digits are printed as a fixed count.
    if (digits >= 18) {
        auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        *r.ptr = 0;
    } else {
        std::snprintf(buffer, sizeof buffer, "%.*f", digits < 0 ? 0 : digits, value);
    }
    std::u16string out;
    for (const char* p = buffer; *p; ++p)
        out += *p == '.' ? locale.DecimalSeparator() : char16_t(*p);
    // Rounding can leave a bare minus sign, as when -0.4 is printed with no decimals.
    if (out == u"-0")
        out = u"0";
    return Vireo::unistring(out);
}

}

bool CTNEditCtl::FilterNumber(char16_t typed, bool allowDecimal, bool allowMinus, const Vireo::DBLocale& locale) const
{
    const char16_t c = DialogNumberText::FoldToASCII(typed);
    const char16_t separator = locale.DecimalSeparator();
    // Control characters and the space pass as well as digits, so editing keys are not blocked.
    if (c < 33 || (c >= u'0' && c <= u'9'))
        return true;
    const bool once = (c == separator && allowDecimal) || (c == u'-' && allowMinus);
    if (!once) {
        XSound::SysBeep(0);
        return false;
    }
    // A separator or minus may stand in the field once, so the present text is searched for one.
    Vireo::unistring text;
    if (XWndView* view = GetView())
        view->GetCtlText(int(GetDlgCtrlID()), text);
    size_t at = std::u16string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (DialogNumberText::FoldToASCII(text[i]) == c) {
            at = i;
            break;
        }
    }
    if (at == std::u16string::npos)
        return true;
    // GetSel() packs the start into the low 16 bits and the end into the high ones. An earlier
    // separator is no obstacle if typing replaces it: in "1.5" another point is accepted with the
    // whole text selected, 0 to 3, but refused with the caret at 3.
    const unsigned sel = GetSel();
    const size_t start = sel & 0xFFFF, end = sel >> 16;
    if (at < start || at > end) {
        XSound::SysBeep(0);
        return false;
    }
    return true;
}

void CTNEditCtl::MaxTextAlert(unsigned long limit)
{
    TNError::ErrorParamText(Vireo::unistring::FromUTF8(std::to_string(limit)));
    TNError::HandleError(TNError(int16_t(3951)));
}

void CTNEditCtl::OnMaxText()
{
    MaxTextAlert(static_cast<unsigned long>(GetLimitText()));
}
