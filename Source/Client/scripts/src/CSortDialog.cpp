/*
 * Lets the user build a sort order in m_spec, with a picker moving fields from a source list to
 * the sort list. The dialog ends with kSort, kUnsort or a cancel, or with OK if kOKMode is set.
 * AllowItems keeps the buttons in line with whether the order has entries. During a script step
 * without dialog, DoModal answers from the step alone and shows nothing.
 */
#include "scripts/CSortDialog.h"

#include "dialogs/TNError.h"
#include "dialogs/TNFieldListData.h"
#include "dialogs/TNSortFieldListData.h"
#include "dialogs/TNSortFieldListPicker.h"
#include "dialogs/TNUserFieldListData.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"

#include "Stratum/DBField.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"

#include <cstdlib>

namespace {

// Bit 0 of the order's options: the records are not kept sorted.
constexpr uint32_t kNotKeptSorted = 0x1;

}

MAC_BEGIN_MESSAGE_MAP(CSortDialog, CTNDialog)
    MAC_ON_COMMAND(kSort, OnSort)
    MAC_ON_COMMAND(kUnsort, OnUnSort)
    MAC_ON_COMMAND(kKeepSorted, OnMaintainCheckbox)
MAC_END_MESSAGE_MAP()

CSortDialog::CSortDialog(
    Vireo::TNFileUser& file, uint64_t alias, Vireo::DBSortSpec& spec, uint16_t options, TNDocWindow* layoutWindow)
    : CTNDialog(kTemplate), m_file(file), m_alias(alias), m_options(options), m_spec(spec), m_saved(spec),
      m_layoutWindow(layoutWindow),
      m_picker(std::make_unique<TNSortFieldListPicker>(TNSortFieldListPicker::Controls { kTablePopup, kSourceList,
          kSortList, kMoveClear, kClearAll, kAscending, kValueListPopup, kReorderCheck, kSpecifySummary,
          kLanguageCheck, kLanguagePopup, kSummaryName }))
{
}

CSortDialog::~CSortDialog()
{
    // The list controls let go of their data here, before the members that own it are destroyed.
    for (int id : { kSourceList, kSortList })
        if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(unsigned(id))))
            list->SetListData(nullptr);
}

long CSortDialog::DoModal()
{
    const Vireo::ScriptRuntimeBase* runtime = m_layoutWindow ? m_layoutWindow->GetScriptRuntime() : nullptr;
    if (runtime && runtime->IsScriptRunning() && runtime->IsStepWithoutDialog()) {
        // The sign of the step ID is dropped, so a negative ID matches the same step.
        const int step = std::abs(runtime->GetCurrentStepID());
        if (step == Vireo::ScriptRuntimeBase::kStepSortRecords)
            return kSort;
        // A step other than sort or unsort counts as a cancel.
        return step == Vireo::ScriptRuntimeBase::kStepUnsortRecords ? kUnsort : kCancel;
    }
    // The picker must be initialised before the dialog runs; if that fails, the result is a
    // cancel.
    if (!m_picker->Initialize(this))
        return kCancel;
    return CTNDialog::DoModal();
}

bool CSortDialog::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    m_sortList = std::make_unique<TNSortFieldListData>(&m_file, nullptr, m_spec, m_alias);
    m_source = std::make_unique<TNFieldListData>(nullptr, nullptr, false, false);
    // Summary and container fields are not offered, neither here nor among the layout fields
    // below.
    m_source->mExcludedFieldKinds = { Vireo::DBFieldDefinition::kSummary };
    m_source->mExcludedDataType = Vireo::DBDataType::kContainer;
    const Vireo::TNLayout* layout = m_layoutWindow ? m_layoutWindow->GetLayout().get() : nullptr;
    // Layout fields need both the option and a layout window; otherwise the picker gets null for
    // both.
    if (!(m_options & kOfferLayoutFields))
        layout = nullptr;
    if (layout) {
        m_layoutFields = std::make_unique<TNUserFieldListData>(&m_file, nullptr, m_alias);
        m_layoutFields->mExcludedFieldKind = Vireo::DBFieldDefinition::kSummary;
        m_layoutFields->mExcludedDataType = int32_t(Vireo::DBDataType::kContainer);
    }
    // Fields of related occurrences sort by their first related record.
    m_picker->SetDisableUnrelated(true);
    // The picker gets plain pointers, while this dialog keeps ownership of the three field lists.
    m_picker->OnInitDialog(&m_file, m_alias, m_source.get(), m_sortList.get(), m_layoutFields.get(), layout);
    if (m_options & kHideKeepSorted)
        ShowCtl(kKeepSorted, false, false);
    else
        SetCtlCheck(kKeepSorted, (m_spec.GetOptions() & kNotKeptSorted) ? 0 : 1);
    if (m_options & kHideTablePopup)
        ShowCtl(kTablePopup, false, false);
    AllowItems();
    return true;
}

void CSortDialog::DoDataExchange(CMacDataExchange* exchange)
{
    if (!exchange->m_bSaveAndValidate)
        AllowItems();
}

void CSortDialog::AllowItems()
{
    // The exchange may call this before OnInitDialog has built the list.
    if (!m_sortList)
        return;
    const bool entries = m_sortList->HasSortOrder();
    if (m_options & kOKMode) {
        ShowCtl(kSort, false, false);
        ShowCtl(kUnsort, false, false);
        ShowCtl(kOK, true, true);
        // With no entries Cancel becomes the default button, so the Return key does not accept an
        // empty order.
        SetDefCtl(entries ? kOK : kCancel);
        return;
    }
    ShowCtl(kOK, false, false);
    SetCtlEnable(kSort, entries);
    // Unsorting needs no entries, so it stays available.
    SetCtlEnable(kUnsort, true);
    SetDefCtl(entries ? kSort : kCancel);
}

bool CSortDialog::ValidateSpec()
{
    Vireo::DBTableProxy proxy(m_file, m_alias);
    // The order is checked against the table of this file and alias. An error is shown and the
    // dialog stays open.
    Vireo::DBError error = m_spec.Validate(proxy);
    if (!error)
        return true;
    TNError::HandleError(TNError(error));
    return false;
}

void CSortDialog::OnSort()
{
    if (ValidateSpec())
        EndDialog(kSort);
}

void CSortDialog::OnOK()
{
    if (ValidateSpec())
        CTNDialog::OnOK();
}

void CSortDialog::OnUnSort() { EndDialog(kUnsort); }

void CSortDialog::OnMaintainCheckbox()
{
    // Only bit 0 changes. From options 0x5, a checked box gives 0x4 and an unchecked one gives 0x5
    // again.
    const uint32_t options = m_spec.GetOptions() & ~kNotKeptSorted;
    m_spec.SetOptions(GetCtlCheck(kKeepSorted) ? options : options | kNotKeptSorted);
}

void CSortDialog::OnCancel()
{
    // In OK mode the order copied at construction is put back; in the other mode m_spec stays as
    // edited.
    if (m_options & kOKMode)
        m_spec = m_saved;
    CTNDialog::OnCancel();
}
