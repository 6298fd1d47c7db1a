/*
 * Lets the formula editor work on one calculation of a field, where the selector decides which:
 * auto-enter, validation, storage or the field's own. The constructor loads the text and its
 * context table. SetValue and the option setters then change m_field directly, and SaveChanges
 * commits them.
 */
#include "calc/FieldCalcModel.h"

#include "calc/NativeScriptError.h"

#include "dialogs/TNError.h"
#include "framework/XResString.h"
#include "schema/CCalcStorageOptionsDlog.h"
#include "schema/TableAliasPopupModel.h"

#include "Stratum/DBResource.h"

namespace {
constexpr int16_t kStrings = 329;
// The order matters: the position in this list plus one is the data type that
// SetCalcResultTypeCurrentIndex stores.
constexpr int16_t kResultTypes[] = { 2257, 2258, 2259, 2260, 2261, 2262 };
}

FieldCalcModel::FieldCalcModel(Vireo::DBFileUser& user, Vireo::DBField& field,
    Vireo::DBField::CalculationSelector selector)
    : CalcModel(user, 0), m_field(field), m_selector(selector)
{
    m_field.Open(false);
    uint64_t context = 0;
    m_field.GetCalculationText(selector, m_formula, context);
    // The context has to be set before Init. If it is still 0 afterwards, the popup falls back to
    // the field's own table.
    SetContextTable(context);
    Init(true);
    if (GetContextTable() == 0)
        GetContextPopup()->SetDisplayBaseKey(m_field.GetTable(), 0);
}

Vireo::unistring FieldCalcModel::FieldName() const
{
    Vireo::unistring name;
    m_field.GetName(name);
    return name;
}

int FieldCalcModel::GetDialogType() const
{
    switch (m_selector) {
    case Vireo::DBFieldDefinition::kAutoEnter:
        return 3;
    case Vireo::DBFieldDefinition::kValidation:
        return 2;
    case Vireo::DBFieldDefinition::kStorage:
        return 4;
    default:
        return 1;
    }
}

int FieldCalcModel::GetDataType() const
{
    // Validation and storage calculations have a fixed result type, whatever the type of the
    // field. The others follow the field.
    if (m_selector == Vireo::DBFieldDefinition::kValidation)
        return 7;
    if (m_selector == Vireo::DBFieldDefinition::kStorage)
        return 1;
    return int(m_field.GetDataType());
}

void FieldCalcModel::SetDataType(int dataType)
{
    m_field.SetDataType(Vireo::DBDataType(dataType));
}

Vireo::unistring FieldCalcModel::GetDialogTitle() const
{
    const int type = GetDialogType();
    if (type < 1 || type > 4)
        return XGetResString(kStrings, 2347, kXCleanupDisplay);
    // The field's own calculation has one title text and the other three kinds share another. The
    // field's name is filled into either.
    const int16_t index = type == 1 ? 2348 : 2349;
    return Vireo::DBResource::SetParamText(kStrings, index, 1, FieldName());
}

std::unique_ptr<NativeScriptError> FieldCalcModel::SetValue(const Vireo::unistring& text, int32_t& errorStart,
    int32_t& errorLength)
{
    // The model keeps the new text even when the field refuses it, so the user can go on
    // correcting it. The error's place comes back in errorStart and errorLength.
    m_formula = text;
    Vireo::Error e = m_field.SetCalculation(m_selector, GetContextTable(), text, 16, GetScanner().GetLocale());
    return ReportFormulaError(e, FieldName(), errorStart, errorLength);
}

void FieldCalcModel::GetCalcResultTypeList(std::vector<Vireo::unistring>& out) const
{
    out.clear();
    for (int16_t index : kResultTypes)
        out.push_back(XGetResString(kStrings, index, kXCleanupDisplay));
}

void FieldCalcModel::SetCalcResultTypeCurrentIndex(int index)
{
    // Index 0 stores type 1 and index 5 stores type 6. Anything else, such as -1 for no selection,
    // is ignored.
    if (index >= 0 && index <= 5)
        SetDataType(index + 1);
}

bool FieldCalcModel::GetValidate() const
{
    // The stored bit has the opposite sense: set, it limits validation to entry, so a clear bit
    // reads as true.
    return !(m_field.GetValidationOptions() & Vireo::DBFieldDefinition::kValidateOnlyInEntry);
}

void FieldCalcModel::SetValidate(bool validate)
{
    const uint32_t options = m_field.GetValidationOptions();
    const uint32_t bit = Vireo::DBFieldDefinition::kValidateOnlyInEntry;
    // True clears the bit and false sets it, to match GetValidate. The other options are kept.
    m_field.SetValidationOptions(validate ? (options & ~bit) : (options | bit));
}

bool FieldCalcModel::GetDoNotEvaluate() const
{
    // Inverted as well, since the bit says to evaluate even when empty.
    return !(m_field.GetOptions() & Vireo::DBField::kOptEvaluateWhenEmpty);
}

void FieldCalcModel::SetDoNotEvaluate(bool doNotEvaluate)
{
    const uint32_t options = m_field.GetOptions();
    const uint32_t bit = Vireo::DBField::kOptEvaluateWhenEmpty;
    m_field.SetOptions(doNotEvaluate ? (options & ~bit) : (options | bit));
}

void FieldCalcModel::SetRepetition(int count)
{
    m_field.SetMaxRepetitions(int16_t(count));
}

void FieldCalcModel::LaunchStorageOptions()
{
    const Vireo::unistring text = GetCalcFormula();
    bool mustBeUnstored = false;
    Vireo::Error e = Vireo::DBCalcFormula::CalcMustBeUnstored(text, GetContextTable(), GetSchema(),
        GetScanner().GetLocale(), mustBeUnstored);
    if (!e) {
        // A formula that cannot be stored makes the field unstored before the dialog opens, unless
        // it is global or unstored already. The dialog thus starts from a state that the formula
        // allows.
        if (mustBeUnstored && !(m_field.GetStorageBits() & (Vireo::DBField::kStorageGlobal | Vireo::DBField::kStorageUnstored)))
            m_field.SetOptions(m_field.GetOptions() | Vireo::DBField::kOptUnstored);
        CCalcStorageOptionsDlog dialog(m_field, mustBeUnstored, false);
        dialog.DoModal();
    }
    // When the formula cannot be examined, the dialog is skipped and the error is shown instead.
    if (e)
        TNError::HandleError(TNError(e));
}

void FieldCalcModel::GetEvaluateFromTablesList(std::vector<Vireo::unistring>& out) const
{
    GetContextPopupNames(out);
}

void FieldCalcModel::SaveChanges()
{
    // A failed commit is shown to the user here and not returned to the caller.
    if (Vireo::Error e = m_field.Commit(false))
        TNError::HandleError(TNError(e));
}
