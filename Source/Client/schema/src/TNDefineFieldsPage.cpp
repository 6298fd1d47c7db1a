#include "schema/TNDefineFieldsPage.h"

#include "calc/FieldCalcModel.h"
#include "calc/LaunchCalcDialog.h"
#include "schema/CDefFieldsOptionsSheet.h"
#include "schema/CSummaryDlog.h"

#include "dialogs/TNError.h"

#include "Stratum/DBResource.h"

MAC_IMPLEMENT_DYNAMIC(TNDefineFieldsPage, CTNPropertyPage)
MAC_IMPLEMENT_DYNAMIC(TNDefineTablesPage, CTNPropertyPage)

namespace {

constexpr int16_t kStrings = 329, kOptionsTitle = 930;
constexpr int16_t kToCalculation = 3203, kToDate = 3200, kFromContainer = 3204;

bool IsDerived(int16_t kind)
{
    return kind == Vireo::DBFieldDefinition::kCalculation || kind == Vireo::DBFieldDefinition::kSummary;
}

bool IsDated(Vireo::DBDataType type) { return type == Vireo::DBDataType::kDate || type == Vireo::DBDataType::kTimestamp; }

}

bool TNDefineFieldsPage::DoFieldOptions(Vireo::DBField& field, Vireo::TNFileUser*, Vireo::DBField::FieldType type,
    RemoteContainerChangeList* changes)
{
    switch (type) {
    case Vireo::DBFieldDefinition::kNormal: {
        Vireo::unistring title = Vireo::DBResource::GetResourceString(kStrings, kOptionsTitle);
        const size_t marker = title.find(char16_t(0x7F));
        if (marker != Vireo::unistring::npos) {
            Vireo::unistring name;
            field.GetName(name);
            title = title.substr(0, marker) + name + title.substr(std::min(title.size(), marker + 2));
        }
        CDefFieldsOptionsSheet sheet(title, field, changes);
        return sheet.DoModal() == 1 && !sheet.CommitFailed();
    }
    case Vireo::DBFieldDefinition::kCalculation: {
        Vireo::DBFileUser* user = field.GetFileUser();
        if (!user)
            return false;
        FieldCalcModel model(*user, field, Vireo::DBFieldDefinition::kFormula);
        return LaunchCalcDialog(model);
    }
    case Vireo::DBFieldDefinition::kSummary: {
        CSummaryDlog dialog(field, false);
        return dialog.DoModal() == CSummaryDlog::kOK;
    }
    default:
        return true;
    }
}

Vireo::Error TNDefineFieldsPage::ValidateTypeChange(Vireo::DBField& field, bool allowAll)
{
    const int16_t kind = field.GetKind();
    const Vireo::DBDataType type = field.GetDataType();
    Vireo::DBFieldDefinition stored;
    Vireo::DBField(field.GetFile(), field.GetTable(), field.GetKey()).GetFieldDefinition(stored);
    if (allowAll)
        return {};
    int16_t code = 0;
    if (IsDerived(kind))
        code = IsDerived(stored.kind) ? 0 : kToCalculation;
    else if (IsDated(type))
        code = IsDated(stored.dataType) ? 0 : kToDate;
    else if (stored.dataType == Vireo::DBDataType::kContainer && !IsDerived(stored.kind))
        code = kFromContainer;
    if (!code)
        return {};
    Vireo::unistring name;
    field.GetName(name);
    TNError error(code);
    TNError::HandleFieldDefinitionError(error, name, {}, false);
    return Vireo::Error(error.Code());
}
