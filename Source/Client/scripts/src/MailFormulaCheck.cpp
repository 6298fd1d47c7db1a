/*
 * Converts UTF-8 text to a formula, validates it against the file's schema and wipes the converted
 * copy before an error is shown.
 */
#include "MailFormulaCheck.h"

#include "dialogs/TNError.h"

#include "Stratum/DBCalcFormula.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

bool MailFormulaCheck(Vireo::TNWindowModel& window, const std::string& text, const Vireo::HBAbstractKey& context)
{
    if (text.empty())
        return true;
    Vireo::unistring formula = Vireo::unistring::FromUTF8(text);
    // An unknown or null context is passed on as table 0, without asking it for a serial value.
    const uint64_t table = context == Vireo::KUnknown || context == Vireo::KNull ? 0 : context.GetSerialKeyValue();
    const Vireo::Error e = Vireo::DBCalcFormula::IsValid(formula, table, window.GetFileUser().GetSchema());
    formula.SecureClear();
    if (!e)
        return true;
    // Reported as the calculation dialog reports a formula.
    TNError shown(e);
    TNError::HandleFieldDefinitionError(shown, {}, {}, true);
    return false;
}
