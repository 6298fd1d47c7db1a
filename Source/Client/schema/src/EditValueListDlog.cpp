#include "schema/EditValueListDlog.h"
#include "schema/SpecifyFieldBasedValueList.h"

#include "dialogs/CTNEditCtl.h"
#include "dialogs/NamingHelpers.h"
#include "dialogs/TNError.h"
#include "framework/CMacEdit.h"
#include "framework/CMacMessageMap.h"
#include "framework/XResString.h"

#include "Plinth/ParamText.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableAliasCatalog.h"
#include "Stratum/DBValueList.h"

namespace {

constexpr int16_t kStrings = 329, kUnknown = 700, kFirstFieldText = 1405, kSecondFieldText = 1406;

}

Vireo::unistring GetFieldName(const Vireo::DBTableAliasCatalog* aliases, const Vireo::DBFieldSpec& spec)
{
    if (!aliases || !spec.field || !spec.IsValid(aliases->GetSchema()))
        return XGetResString(kStrings, kUnknown);
    return spec.GetName(aliases->GetSchema(), Vireo::DBFieldSpec::kPlainNames);
}

MAC_BEGIN_MESSAGE_MAP(EditValueListDlog, CTNDialog)
MAC_ON_COMMAND(EditValueListDlog::kCustomRadio, OnCustomRadio)
MAC_ON_COMMAND(EditValueListDlog::kFieldRadio, OnFieldRadio)
MAC_ON_COMMAND(EditValueListDlog::kSpecifyFields, OnSpecifyFieldButton)
MAC_END_MESSAGE_MAP()

EditValueListDlog::EditValueListDlog(Vireo::DBValueList& list, Vireo::DBTableAliasCatalog* aliases)
    : CTNDialog(kTemplate)
    , m_list(list)
    , m_aliases(aliases)
{
    AddCtlDynamic(kValuesEdit, MAC_RUNTIME_CLASS(CTNEditCtl));
}

EditValueListDlog::~EditValueListDlog()
{
    if (m_listOpen)
        m_list.Abort();
}

bool EditValueListDlog::OnInitDialog()
{
    if (!m_list.GetCatalog().IsOpen())
        if (Vireo::DBError e = m_list.GetCatalog().Open()) {
            TNError::HandleError(TNError(e));
            EndDialog(2);
            return false;
        }
    if (Vireo::DBError e = m_list.Open()) {
        TNError::HandleError(TNError(e));
        EndDialog(2);
        return false;
    }
    m_listOpen = true;
    CTNDialog::OnInitDialog();
    SetEditTextLimit(kNameEdit, kMaxName);
    SetEditTextLimit(kValuesEdit, kMaxValues);
    AbleItems();
    ReadFieldSpec();
    ReadTextItems();
    SetCtlFocus(kNameEdit);
    return false;
}

// Lists of another file need a file reference this engine cannot resolve:
// that source stays off. Values from fields need the file's occurrences.
void EditValueListDlog::AbleItems()
{
    const Vireo::DBValueList::Type type = m_list.GetType();
    SetCtlRadioGroup(kFieldRadio, type == Vireo::DBValueList::kFieldValues ? 0 : kCustomRadio - kFieldRadio);
    for (int id : { kExternalRadio, kFileReference, kExternalList, kExternalLabel })
        SetCtlEnable(id, 0);
    SetCtlEnable(kFieldRadio, m_aliases != nullptr);
    const bool fields = type == Vireo::DBValueList::kFieldValues;
    SetCtlEnable(kValuesEdit, !fields);
    SetCtlEnable(kSpecifyFields, fields && m_aliases);
    SetCtlEnable(kFieldsText, fields);
    SetCtlEnable(1, 1);
}

void EditValueListDlog::ReadFieldSpec()
{
    Vireo::unistring text = XGetResString(kStrings, kFirstFieldText);
    Vireo::Unicode::ParamText(text, {}, {}, GetFieldName(m_aliases, m_list.GetPrimaryField()), {});
    if (m_list.HasSecondaryField()) {
        Vireo::unistring second = XGetResString(kStrings, kSecondFieldText);
        Vireo::Unicode::ParamText(second, {}, {}, {}, GetFieldName(m_aliases, m_list.GetSecondaryField()));
        text += second;
    }
    SetCtlText(kFieldsText, text);
}

void EditValueListDlog::OnCustomRadio()
{
    if (GetCtlCheck(kCustomRadio) == 0)
        return;
    m_list.SetType(Vireo::DBValueList::kCustomValues);
    AbleItems();
    SetCtlFocus(kValuesEdit);
}

void EditValueListDlog::OnFieldRadio()
{
    if (GetCtlCheck(kFieldRadio) == 0)
        return;
    if (!m_list.GetPrimaryField().field) {
        OnSpecifyFieldButton();
        return;
    }
    m_list.SetType(Vireo::DBValueList::kFieldValues);
    AbleItems();
}

void EditValueListDlog::OnSpecifyFieldButton()
{
    if (!m_aliases)
        return;
    Vireo::unistring name;
    GetCtlText(kNameEdit, name);
    if (name.empty())
        name = m_list.GetName();
    SpecifyFieldBasedValueList dialog(m_list, *m_aliases);
    dialog.ParamText({}, {}, name, {});
    dialog.DoModal();
    AbleItems();
    ReadFieldSpec();
}

void EditValueListDlog::ReadTextItems()
{
    SetCtlText(kNameEdit, m_list.GetName());
    if (auto* name = MAC_DYNAMIC_DOWNCAST(XEditCtl, GetDlgItem(kNameEdit)))
        name->SetSel(0, -1);
    if (!m_list.HasCustomListData())
        return;
    Vireo::unistring text;
    if (Vireo::DBError e = m_list.GetCustomListData(text)) {
        TNError::HandleError(TNError(e));
        return;
    }
    SetCtlText(kValuesEdit, text);
    if (auto* values = MAC_DYNAMIC_DOWNCAST(XEditCtl, GetDlgItem(kValuesEdit)))
        values->SetSel(int(text.size()), int(text.size()));
}

Vireo::DBError EditValueListDlog::SaveTextItems()
{
    Vireo::unistring name;
    GetCtlText(kNameEdit, name);
    CleanName(name);
    SetCtlText(kNameEdit, name);
    if (name != m_list.GetName())
        if (TNError e = TNError(m_list.SetName(name))) {
            // The engine's refusals of a name carry no alert of their own.
            TNError::HandleFieldDefinitionError(e, name, {}, true);
            return Vireo::DBError(1);
        }
    Vireo::unistring typed, stored;
    GetCtlText(kValuesEdit, typed);
    m_list.GetCustomListData(stored);
    if (typed != stored)
        return m_list.SetCustomListData(typed);
    return {};
}

void EditValueListDlog::OnOK()
{
    if (m_list.GetType() == Vireo::DBValueList::kCustomValues && !m_list.GetSortSpec().empty())
        m_list.SetSortSpec({});
    Vireo::DBError e = SaveTextItems();
    if (!e)
        e = m_list.CycleCheck();
    if (!e)
        e = m_list.Commit(false);
    if (e) {
        TNError::HandleError(TNError(e));
        SetCtlFocus(kNameEdit);
        if (auto* name = MAC_DYNAMIC_DOWNCAST(XEditCtl, GetDlgItem(kNameEdit)))
            name->SetSel(0, -1);
        return;
    }
    m_listOpen = false;
    CTNDialog::OnOK();
}

void EditValueListDlog::OnCancel()
{
    m_list.Abort();
    m_listOpen = false;
    CTNDialog::OnCancel();
}
