/*
 * Lets the user pick one or more fields from a list, with a popup that switches the table
 * occurrence being listed. m_fields holds the rows and m_mediator fills them from the file and
 * follows the popup. The OK button is kept in step with the list selection. ReadItems() copies the
 * choice into m_spec and m_chosenFields, either through the dialog's data exchange or directly on
 * a double click.
 */
#include "dialogs/CSpecifyFieldDialog.h"

#include "dialogs/TNFieldListData.h"
#include "dialogs/TNFieldListMediator.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"

#include "Trellis/TNFileUser.h"

namespace {

constexpr short kOKButton = 1;
constexpr int kListDoubleClick = -3;

}

MAC_BEGIN_MESSAGE_MAP(CSpecifyFieldDialog, CTNDialog)
MAC_ON_CONTROL(1, CSpecifyFieldDialog::kTablePopup, DoTableMenu)
MAC_ON_LIST_SELCHANGE(CSpecifyFieldDialog::kFieldList, OnFieldListSel)
MAC_ON_NOTIFY(kListDoubleClick, CSpecifyFieldDialog::kFieldList, OnFieldListDoubleClick)
MAC_END_MESSAGE_MAP()

CSpecifyFieldDialog::CSpecifyFieldDialog(Vireo::TNFileUser& file, Vireo::DBFieldSpec& spec, bool showOption,
    bool option, std::vector<int16_t> excludedKinds, uint64_t currentAlias, bool multiple, bool showExtra,
    bool showManageDatabase)
    : CTNDialog(multiple ? kMultipleTemplate : kTemplate), m_file(file), m_spec(spec), m_showOption(showOption),
      m_option(option), m_showExtra(showExtra), m_showManageDatabase(showManageDatabase), m_currentAlias(currentAlias),
      m_fields(std::make_unique<TNFieldListData>(nullptr, nullptr, false, false)),
      m_mediator(std::make_unique<TNFieldListMediator>(file, *m_fields))
{
    // Set before the dialog opens, so the exclusions are in place when OnInitDialog() has the
    // mediator set up the list.
    m_fields->mExcludedFieldKinds = std::move(excludedKinds);
}

CSpecifyFieldDialog::~CSpecifyFieldDialog()
{
    // m_fields is destroyed right after this body, before the base class part of the dialog, so
    // the list lets go of its data while that data still exists.
    if (CMacListCtrl* list = FieldList())
        list->SetListData(nullptr);
}

CMacListCtrl* CSpecifyFieldDialog::FieldList() const
{
    return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kFieldList));
}

long CSpecifyFieldDialog::DoModal()
{
    // The list control is registered before the dialog runs. If that fails the dialog is not shown
    // and the answer is 2.
    if (!AddCtlDynamic(kFieldList, MAC_RUNTIME_CLASS(CMacListCtrl)))
        return 2;
    return CTNDialog::DoModal();
}

bool CSpecifyFieldDialog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    if (m_showOption)
        SetCtlCheck(kOption, m_option ? 1 : 0);
    else
        ShowCtl(kOption, 0, 0);

    // The order matters from here: the mediator is installed, the list gets its column and its
    // data, the occurrence is shown, and then the field is selected within it.
    m_mediator->Install(*this, kTablePopup, kTableMenu, m_currentAlias);
    if (CMacListCtrl* list = FieldList()) {
        list->InsertColumn(0, {}, kListAlignLeft, 260, 0, 0);
        list->SetFillerColumn(0);
        m_fields->AddListCtrl(list);
    }
    // Starts at the occurrence named in m_spec if the mediator lists it, otherwise at the current
    // one.
    m_mediator->ShowOccurrence(m_mediator->Lists(m_spec.alias) ? m_spec.alias : m_currentAlias, false);
    m_mediator->SelectField(m_spec.alias, m_spec.field);

    const bool global = m_file.HasGlobalAccess();
    if (m_showExtra)
        SetCtlEnable(kExtra, global);
    else
        ShowCtl(kExtra, 0, 0);
    // The database definition cannot be opened from here.
    if (m_showManageDatabase)
        SetCtlEnable(kManageDatabase, 0);
    else
        ShowCtl(kManageDatabase, 0, 0);
    // Run by hand so that the OK button matches the starting selection, including the case where
    // no field could be selected.
    OnFieldListSel();
    SetCtlFocus(kFieldList);
    return result;
}

void CSpecifyFieldDialog::DoTableMenu()
{
    // The mediator changes the table first; the button is then set from whatever selection the
    // list has left.
    m_mediator->OnMenuChanged();
    OnFieldListSel();
}

void CSpecifyFieldDialog::OnFieldListSel()
{
    const CMacListCtrl* list = FieldList();
    SetCtlEnable(kOKButton, list && list->GetSelectedCount() > 0);
}

void CSpecifyFieldDialog::OnFieldListDoubleClick(MacNMHDR*, int64_t*)
{
    // A double click that leaves no row selected must not close the dialog.
    const CMacListCtrl* list = FieldList();
    if (!list || list->GetSelectedCount() == 0)
        return;
    // EndDialog() is called directly here, so the selection is read beforehand.
    ReadItems();
    EndDialog(kOKButton);
}

void CSpecifyFieldDialog::DoDataExchange(CMacDataExchange* exchange)
{
    if (exchange->m_bSaveAndValidate)
        ReadItems();
}

void CSpecifyFieldDialog::ReadItems()
{
    // When the option is hidden, its checkbox is not read and m_option keeps the value from the
    // constructor.
    if (m_showOption)
        m_option = GetCtlCheck(kOption) != 0;
    // Emptied first because this can run more than once; a second run replaces the choice and does
    // not add to it.
    m_chosenFields.clear();
    m_chosen = false;
    const CMacListCtrl* list = FieldList();
    // Starting from -1 finds the first selected row, and each later call continues after the row
    // given. With rows 2 and 5 selected it visits 2, then 5, then gets a negative number and
    // stops. Without a list, row starts at -1 and the pointer is never used.
    for (long row = list ? list->GetNextSelection(-1) : -1; row >= 0; row = list->GetNextSelection(row)) {
        Vireo::HBAbstractKey key;
        if (!m_fields->GetItemKey(int(row), key))
            continue;
        const Vireo::DBFieldSpec spec { m_mediator->GetShownAlias(), key.GetSerialKeyValue(), 1 };
        // The first row that has a key also goes into m_spec, of which only alias and field are
        // changed. If no row has one, m_chosen stays false and m_spec is untouched.
        if (!m_chosen) {
            m_spec.alias = spec.alias;
            m_spec.field = spec.field;
            m_chosen = true;
        }
        m_chosenFields.push_back(spec);
    }
}
