#pragma once

#include "framework/CMacEdit.h"
#include "framework/CMacMessageMap.h"

#include "Stratum/DBData.h"

// The application's edit field: the too-long alert, and the character
// filter its number fields share.
class CTNEditCtl : public XEditCtl {
    MAC_DECLARE_DYNCREATE(CTNEditCtl)
    MAC_DECLARE_MESSAGE_MAP()
public:
    CTNEditCtl() = default;

    // Whether the typed character may go in: digits and control characters
    // always, the decimal separator and the minus sign once (unless the
    // one there is inside the selection). A refusal beeps.
    bool FilterNumber(char16_t c, bool allowDecimal, bool allowMinus, const Vireo::DBLocale& locale) const;
    static void MaxTextAlert(unsigned long limit);
    void OnMaxText();
};

// Number text of the dialogs: full-width digits and signs read as ASCII.
namespace DialogNumberText {

char16_t FoldToASCII(char16_t c);
// Reads a number the way the fixed-point type does: its sign, digits and
// first decimal separator, other characters skipped. Answers whether the
// text held a digit; the value is 0 when it held none.
bool Parse(const Vireo::unistring& text, const Vireo::DBLocale& locale, double& value);
// The value with the digits after the separator (0 to 18); 18 gives the
// shortest text that reads back as the value.
Vireo::unistring Format(double value, int digits, const Vireo::DBLocale& locale);

}
