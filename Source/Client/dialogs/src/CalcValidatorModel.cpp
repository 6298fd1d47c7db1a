/*
 * Checks a formula for one file user through DBCalcFormula and keeps the last text and error.
 * SetCalcText copies its input to m_validated, which IsCalcTextValid may rewrite in place, so the
 * caller's text stays as it was. The file user is a bare pointer, so a check first looks for it
 * among the session's open ones.
 */
#include "dialogs/CalcValidatorModel.h"

#include "framework/ShellGlobals.h"

#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBFileUser.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNSession.h"

#include <algorithm>
#include <vector>

CalcValidatorModel::CalcValidatorModel(const Vireo::DBFileUser* fileUser, const Vireo::HBSerialKey<5>& tableKey,
    Vireo::DBDataType resultType, uint32_t options)
    : m_fileUser(fileUser)
    , m_tableKey(tableKey)
    , m_resultType(resultType)
    , m_options(options)
{
}

bool CalcValidatorModel::IsFileUserValid() const
{
    if (!m_fileUser || !gpScriptRuntime)
        return false;
    std::vector<Vireo::DBFileUserPtr> open;
    gpScriptRuntime->GetSession().GetFileUserListCopy(open);
    // Only addresses are compared, so m_fileUser is not dereferenced before it is known to be
    // open.
    return std::any_of(open.begin(), open.end(), [this](const auto& user) { return user.get() == m_fileUser; });
}

Vireo::Error CalcValidatorModel::IsCalcTextValid(Vireo::Text& text) const
{
    // An empty formula is no formula: a field left empty is not a fault.
    if (!IsFileUserValid() || text.GetString().empty())
        return {};
    // The engine checks the formula; it does not change the file.
    auto& file = const_cast<Vireo::DBFileUser&>(*m_fileUser);
    Vireo::unistring formula = text.GetString();
    Vireo::Error error
        = Vireo::DBCalcFormula::IsValid(formula, m_tableKey.Value(), file.GetSchema(), file.GetLocale(), m_options);
    // IsValid worked on a copy; the text is set only when that copy came back different.
    if (formula != text.GetString())
        text.Set(formula);
    return error;
}

Vireo::Error CalcValidatorModel::SetCalcText(const Vireo::Text& text)
{
    m_validated.Set(text.GetString());
    m_lastError = IsCalcTextValid(m_validated);
    return m_lastError;
}
