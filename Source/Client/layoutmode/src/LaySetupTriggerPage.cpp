/*
 * Runs the property page on which layout triggers are switched on, given a script and limited to
 * modes. The list shows the entries of a shared dialog model through m_listData, and the controls
 * beside it mirror the selected row. Edits go straight into the trigger held by the model entry,
 * followed by SetChanged on the model. Checking a row that has no script leads into the same
 * script picker as a double click or the button.
 */
#include "layoutmode/LaySetupTriggerPage.h"

#include "layoutmode/LayoutTriggerDialogModel.h"
#include "ScriptTriggerListData.h"

#include "app/TNAppFileUser.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XResString.h"
#include "scripts/ScriptNameFromTrigger.h"
#include "scripts/ScriptPickerManager.h"
#include "text/XBasicFontMetric.h"
#include "text/XGraphicsTextStyle.h"

#include "Stratum/DBFontManager.h"
#include "Trellis/TNLayout.h"

#include <algorithm>
#include <cmath>

MAC_IMPLEMENT_DYNAMIC(LaySetupTriggerPage, CTNPropertyPage)

namespace {

constexpr int16_t kStrings = 329, kEventTitle = 2447, kScriptTitle = 2448;
constexpr int kListDoubleClick = -3;
constexpr int kEventColumnWidth = 180;

// The events whose triggers may also fire in preview mode.
bool OffersPreview(uint16_t id)
{
    for (uint16_t p : { 101, 102, 106, 107, 109, 110 })
        if (p == id)
            return true;
    return false;
}

// Decides whether the script button is enabled for the selected event; ids outside the set still
// show their texts.
bool InLayoutSet(uint16_t id)
{
    return std::find(LayoutTriggerSet.begin(), LayoutTriggerSet.end(), id) != LayoutTriggerSet.end();
}

}

MAC_BEGIN_MESSAGE_MAP(LaySetupTriggerPage, CTNPropertyPage)
MAC_ON_LIST_SELCHANGE(LaySetupTriggerPage::kList, OnListSelChange)
MAC_ON_CONTROL(40, LaySetupTriggerPage::kList, OnListCheckChange)
MAC_ON_NOTIFY(kListDoubleClick, LaySetupTriggerPage::kList, OnListDblClick)
MAC_ON_COMMAND(LaySetupTriggerPage::kSelectScript, OnSelectScript)
MAC_ON_COMMAND(LaySetupTriggerPage::kBrowseMode, OnBrowseModeClick)
MAC_ON_COMMAND(LaySetupTriggerPage::kFindMode, OnFindModeClick)
MAC_ON_COMMAND(LaySetupTriggerPage::kPreviewMode, OnPreviewModeClick)
MAC_END_MESSAGE_MAP()

LaySetupTriggerPage::LaySetupTriggerPage(TNDocWindow& window, LayoutTriggerDialogModel& model)
    : CTNPropertyPage(kTemplate), m_window(window), m_model(model)
{
    AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl));
}

LaySetupTriggerPage::~LaySetupTriggerPage()
{
    // The list control must let go of its data before m_listData is destroyed with the page.
    if (CMacListCtrl* list = List())
        list->SetListData(nullptr);
}

CMacListCtrl* LaySetupTriggerPage::List() const { return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList)); }

// Gives -1 when the list control does not exist, so callers pass the row to GetEntry and test the
// entry for null.
int LaySetupTriggerPage::SelectedRow() const
{
    const CMacListCtrl* list = List();
    return list ? int(list->GetNextSelection(-1)) : -1;
}

bool LaySetupTriggerPage::OnInitDialog()
{
    const bool result = CTNPropertyPage::OnInitDialog();
    InitListCtrl();
    // Called by hand once the list is filled and a row selected, so the detail controls start out
    // matching that row.
    OnListSelChange();
    return result;
}

void LaySetupTriggerPage::OnDestroy()
{
    if (CMacListCtrl* list = List()) {
        // Both directions of the link are cut while the list control still exists, which is why
        // this precedes the base class call.
        if (m_listData)
            m_listData->RemoveListCtrl(list);
        list->SetListData(nullptr);
    }
    CTNPropertyPage::OnDestroy();
}

void LaySetupTriggerPage::InitListCtrl()
{
    m_listData = std::make_unique<ScriptTriggerListData>(m_window.GetFileUser(), m_model);
    CMacListCtrl* list = List();
    if (!list)
        return;
    list->InsertColumn(0, XGetResString(kStrings, kEventTitle), kListAlignLeft, kEventColumnWidth, 0, 1);
    list->InsertColumn(1, XGetResString(kStrings, kScriptTitle), kListAlignLeft, 0, 1, 0);
    list->SetFillerColumn(1);
    m_listData->AddListCtrl(list);
    // Measured before the column is widened below, so that this width can serve as the lower limit
    // for later fits.
    m_minScriptColumnWidth = int(list->GetColumnWidth(1));
    list->SelectItem(long(m_model.IndexOfFirstEnabledItemOrZero()), 1, 0, 1);
    list->SetColumnWidth(1, WidthOfWidestScriptText());
}

int LaySetupTriggerPage::WidthOfWidestScriptText() const
{
    Vireo::CharacterStyle character;
    character.size = 12;
    character.color = 0x000000FF;
    const Vireo::DBFontMapper mapper(m_window.GetFileUser().GetFile());
    const XGraphicsTextStyle style(character, mapper, false);
    XBasicFontMetric& metric = XBasicFontMetric::GetXDefaultBasicFontMetric();
    float widest = 1;
    for (size_t i = 0; i < m_model.GetCount(); ++i) {
        Vireo::unistring text;
        ScriptNameFromTrigger(m_window.GetFileUser(), m_model.GetEntry(int(i))->GetTrigger(), text, true);
        widest = std::max(widest, metric.GraphemeWidth(style, text.c_str(), 0, uint32_t(text.size())));
    }
    // Rounding up keeps the widest name from being cut: 143.2 becomes 144, unless the starting
    // column width is larger.
    return std::max(int(std::ceil(widest)), m_minScriptColumnWidth);
}

void LaySetupTriggerPage::UpdateScriptTextCtl(int row)
{
    Vireo::unistring text;
    if (const DialogTriggerEntry* entry = m_model.GetEntry(row))
        ScriptNameFromTrigger(m_window.GetFileUser(), entry->GetTrigger(), text, false);
    SetCtlText(kScriptName, text);
}

// Refreshes the detail controls for the selected row. Without an entry the texts are blank, the
// mode boxes are cleared and disabled, and the result label and text are hidden.
void LaySetupTriggerPage::OnListSelChange()
{
    const int row = SelectedRow();
    const DialogTriggerEntry* entry = m_model.GetEntry(row);
    Vireo::unistring name, description, result;
    if (!entry) {
        ShowCtl(kResultLabel, 0, 1);
        ShowCtl(kResultDescription, 0, 1);
        for (short id : { kSelectScript, kBrowseMode, kFindMode, kPreviewMode })
            SetCtlEnable(id, 0);
    } else {
        const uint16_t id = entry->GetTrigger().GetID();
        name = Vireo::ScriptTrigger::GetEventNameStr(id);
        description = Vireo::ScriptTrigger::GetEventDescriptionStr(id);
        result = Vireo::ScriptTrigger::GetResultDescriptionStr(id);
        SetCtlEnable(kSelectScript, InLayoutSet(id));
        SetCtlEnable(kBrowseMode, 1);
        SetCtlEnable(kFindMode, 1);
        SetCtlEnable(kPreviewMode, 1);
        ShowCtl(kPreviewMode, OffersPreview(id), 1);
    }
    SetCtlText(kEventName, name);
    SetCtlText(kEventDescription, description);
    UpdateScriptTextCtl(row);
    const uint32_t modes = entry ? entry->GetTrigger().GetModeFlags() : 0;
    SetCtlCheck(kBrowseMode, (modes & Vireo::ScriptTrigger::kBrowseMode) != 0);
    SetCtlCheck(kFindMode, (modes & Vireo::ScriptTrigger::kFindMode) != 0);
    SetCtlCheck(kPreviewMode, (modes & Vireo::ScriptTrigger::kPreviewMode) != 0);
    SetCtlText(kResultDescription, result);
    // Some events may have no result text, and then the label is hidden along with it.
    ShowCtl(kResultLabel, !result.empty(), 1);
    ShowCtl(kResultDescription, !result.empty(), 1);
}

void LaySetupTriggerPage::OnListCheckChange()
{
    const int row = m_listData ? m_listData->GetLastChangedRow() : -1;
    if (row < 0)
        return;
    // The box can be clicked on a row that is not selected. Selecting it first matters because
    // OnSelectScript works on the selected row.
    if (CMacListCtrl* list = List())
        list->SelectItem(row, 1, 0, 1);
    const DialogTriggerEntry* entry = m_model.GetEntry(row);
    // Switching on a trigger without a script asks for one at once; a row that already has one is
    // simply switched on.
    if (entry && !entry->GetTrigger().HasScript() && entry->GetState() == DialogTriggerEntry::kOn)
        OnSelectScript();
}

void LaySetupTriggerPage::OnListDblClick(MacNMHDR*, int64_t*) { OnSelectScript(); }

// Lets the user pick a script for the selected trigger. The picker edits local copies, so a
// cancelled pick leaves the trigger's script, file reference and parameter as they were.
void LaySetupTriggerPage::OnSelectScript()
{
    const int row = SelectedRow();
    DialogTriggerEntry* entry = m_model.GetEntry(row);
    auto* file = dynamic_cast<TNAppFileUser*>(&m_window.GetFileUser());
    if (!entry || !m_listData || !file)
        return;
    // The row is checked ahead of the pick and corrected afterwards from HasScript.
    m_listData->SetCheck(row, 0, 1, 1);
    Vireo::ScriptTrigger& trigger = entry->GetTrigger();
    Vireo::TNScript::Key script = trigger.GetScriptNumber();
    uint64_t dataSource = trigger.GetFileReferenceKey().GetSerialKeyValue();
    Vireo::unistring parameter = trigger.GetParamText();
    if (ScriptPickerManager::PickScriptExtended(*file, script, dataSource, parameter, true)) {
        trigger.SetScriptNumber(script);
        // A dataSource of 0 stands for no file reference and becomes an empty key.
        trigger.SetFileReferenceKey(dataSource ? Vireo::HBAbstractKey::Serial(dataSource) : Vireo::HBAbstractKey());
        trigger.SetParamText(parameter);
        m_listData->SetCheck(row, 0, trigger.HasScript() ? 1 : 0, 1);
        UpdateScriptTextCtl(row);
        m_model.SetChanged();
    }
    // This also covers a cancelled pick: a trigger that still has no script loses the check set
    // above.
    if (!trigger.HasScript())
        m_listData->SetCheck(row, 0, 0, 1);
    // The new name may be wider or narrower than the old widest one, so the column is measured
    // again.
    if (CMacListCtrl* list = List())
        list->SetColumnWidth(1, WidthOfWidestScriptText());
}

void LaySetupTriggerPage::OnModeClick(int id, uint32_t flag)
{
    DialogTriggerEntry* entry = m_model.GetEntry(SelectedRow());
    if (!entry)
        return;
    Vireo::ScriptTrigger& trigger = entry->GetTrigger();
    const uint32_t modes = trigger.GetModeFlags();
    // Sets or clears one bit and keeps the others: with modes 5 and flag 4, clearing the box gives
    // 1, and checking it again gives 5.
    trigger.SetModeFlags(GetCtlCheck(id) ? modes | flag : modes & ~flag);
    m_model.SetChanged();
}
