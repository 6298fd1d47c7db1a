/*
 * Runs the modal find/replace dialog over a document window, and can be opened by a script step.
 * The shared settings object is the meeting point: SetItems fills the controls from it, SaveState
 * reads them back into it, and the engine is constructed on the same object. A button saves the
 * state and then runs the engine; a change to the search options or the find text saves the state
 * and then has the engine remember its start objects. Cancel saves too, so the next dialog opens
 * with the same values.
 */
#include "browse/CFindReplaceDlog.h"

#include "dialogs/CTNEditCtl.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacComboBox.h"
#include "framework/XResString.h"

#include "Lattice/Animation.h"
#include "Trellis/DataEntryView.h"
#include "Stratum/DBError.h"

namespace {

// The message map below repeats these ids as plain numbers, so the two must change together.
// SetItems also needs 112 to 117 to stay one unbroken block.
constexpr unsigned kFindText = 103, kReplaceText = 106, kDirection = 109, kMatchCase = 110, kWholeWord = 111;
constexpr unsigned kScopeLabel = 112, kAllRecords = 113, kCurrentRecord = 114, kAllFields = 116,
                   kCurrentField = 117;
constexpr long kTextLimit = 30000;
constexpr int16_t kStrings = 329;
// The order matters: the saved direction is an index into this list.
constexpr int16_t kDirectionTexts[] = { 2402, 2403, 2411 };
// Each is the first of a pair; the current-record text is the next index, 2389 or 2391.
constexpr int16_t kBrowseScope = 2388, kFindScope = 2390;

using DEV = Vireo::DataEntryView;

}

// Control 106, the replace text, has no entry here; an edit to it is stored by the next SaveState
// that another control, a button or Cancel triggers.
MAC_BEGIN_MESSAGE_MAP(CFindReplaceDlog, CTNDialog)
MAC_ON_COMMAND(118, OnFindNextButtonClick)
MAC_ON_COMMAND(119, OnReplaceAndFindButtonClick)
MAC_ON_COMMAND(120, OnReplaceButtonClick)
MAC_ON_COMMAND(121, OnReplaceAllButtonClick)
MAC_ON_CONTROL(1, 109, OnControlClicked)
MAC_ON_COMMAND_RANGE(113, 114, OnRadioClicked)
MAC_ON_COMMAND_RANGE(116, 117, OnRadioClicked)
MAC_ON_COMMAND(110, OnControlClicked)
MAC_ON_COMMAND(111, OnControlClicked)
MAC_ON_CONTROL(0x300, 103, OnFindWhatEditTextHit)
MAC_END_MESSAGE_MAP()

CFindReplaceDlog::CFindReplaceDlog(TNDocWindow& window, DSScriptRuntimeBase* runtime)
    : CTNDialog(kTemplate)
    , m_window(window)
    , m_runtime(runtime)
    , m_engine(std::make_unique<CFindReplace>(window, CFindReplaceData::Application()))
    , m_settings(&CFindReplaceData::Application())
{
}

CFindReplaceDlog::~CFindReplaceDlog() = default;

Vireo::Error CFindReplaceDlog::DoScriptStep(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep&)
{
    // A missing window and a window of another type both give null here, and so the unsupported
    // error.
    auto* window = dynamic_cast<TNDocWindow*>(runtime.GetWindow(true));
    if (!window)
        return Vireo::Error(Vireo::DBErr::kUnsupported);
    CFindReplaceDlog(*window, &runtime).DoModal();
    return {};
}

long CFindReplaceDlog::DoModal()
{
    // The window keeps its active field while the dialog is in front.
    m_window.SetKeepActive(true);
    // A guard object, so that the early return below clears the flag too.
    struct KeepActive {
        TNDocWindow& window;
        ~KeepActive() { window.SetKeepActive(false); }
    } keep { m_window };
    if (!AddCtlDynamic(kFindText, MAC_RUNTIME_CLASS(CTNEditCtl)) || !AddCtlDynamic(kReplaceText, MAC_RUNTIME_CLASS(CTNEditCtl))
        || !AddCtlDynamic(kDirection, MAC_RUNTIME_CLASS(XDropListCtl)))
        return 2;
    const bool triggers = m_runtime && m_runtime->GetMasterTriggerSwitch();
    // Triggers and animation are off while the dialog runs; the saved values go back afterwards,
    // whatever the result.
    if (m_runtime)
        m_runtime->SetMasterTriggerSwitch(false);
    const bool animation = Animation::GetAllowAnimation();
    Animation::SetAllowAnimation(false);
    const long result = CTNDialog::DoModal();
    Animation::SetAllowAnimation(animation);
    if (m_runtime)
        m_runtime->SetMasterTriggerSwitch(triggers);
    return result;
}

bool CFindReplaceDlog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    SetItems();
    return result;
}

void CFindReplaceDlog::SetItems()
{
    for (unsigned id : { kFindText, kReplaceText })
        if (auto* edit = MAC_DYNAMIC_DOWNCAST(CTNEditCtl, GetDlgItem(id)))
            edit->SetLimitText(kTextLimit);
    if (auto* direction = MAC_DYNAMIC_DOWNCAST(XDropListCtl, GetDlgItem(kDirection))) {
        for (int16_t index : kDirectionTexts)
            direction->AddItem(XGetResString(kStrings, index));
        direction->SetSelection(m_settings->direction);
    }
    const int16_t mode = m_window.GetUserMode();
    if (mode == DEV::kLayoutMode) {
        for (unsigned id = kScopeLabel; id <= kCurrentField; ++id)
            ShowCtl(int(id), false, false);
    } else {
        const int16_t first = mode == DEV::kFindMode ? kFindScope : kBrowseScope;
        SetCtlText(int(kAllRecords), XGetResString(kStrings, first));
        SetCtlText(int(kCurrentRecord), XGetResString(kStrings, int16_t(first + 1)));
    }
    const bool keepToRecord = m_engine->AcrossAllRecordsIsDisallowed();
    if (keepToRecord)
        m_settings->scope = 1;
    SetCtlEnable(int(kAllRecords), !keepToRecord);
    // Scope 0 picks the first button, all records; any other value shows as the second. SaveState
    // writes back 0 or 1.
    SetCtlRadioGroup(int(kAllRecords), m_settings->scope != 0 ? 1 : 0);
    SetCtlRadioGroup(int(kAllFields), m_settings->within != 0 ? 1 : 0);
    SetEditTextItem(kReplaceText, m_settings->replaceText);
    SetEditTextItem(kFindText, m_settings->findText);
    SetCtlCheck(int(kWholeWord), m_settings->wholeWord ? 1 : 0);
    SetCtlCheck(int(kMatchCase), m_settings->matchCase ? 1 : 0);
}

// Text of 30,005 characters is cut to the first 30,000. The setting itself stays whole until the
// next SaveState, which stores the shortened text from the control.
void CFindReplaceDlog::SetEditTextItem(unsigned int id, const Vireo::unistring& text)
{
    SetCtlText(int(id), text.size() > size_t(kTextLimit) ? text.substr(0, size_t(kTextLimit)) : text);
}

void CFindReplaceDlog::SaveState(FindReplaceType::Operation operation)
{
    // A negative index means nothing is selected, and the old direction stays.
    if (auto* direction = MAC_DYNAMIC_DOWNCAST(XDropListCtl, GetDlgItem(kDirection)); direction && direction->GetSelection() >= 0)
        m_settings->direction = direction->GetSelection();
    m_settings->scope = GetCtlCheck(int(kAllRecords)) ? 0 : 1;
    m_settings->within = GetCtlCheck(int(kAllFields)) ? 0 : 1;
    m_settings->operation = operation;
    GetCtlText(int(kFindText), m_settings->findText);
    GetCtlText(int(kReplaceText), m_settings->replaceText);
    m_settings->wholeWord = GetCtlCheck(int(kWholeWord)) != 0;
    m_settings->matchCase = GetCtlCheck(int(kMatchCase)) != 0;
}

void CFindReplaceDlog::HandleButton(unsigned int, FindReplaceType::Operation operation)
{
    SaveState(operation);
    const unsigned int focus = DisableEditTextItems();
    // The engine shows its own errors, beep and status.
    (void)m_engine->DoFindReplace();
    // The dialog is modal, so no idle pass shows the record found.
    m_window.UpdateStatusAreaAsNeeded();
    RenableEditTextItems(focus);
}

unsigned int CFindReplaceDlog::DisableEditTextItems()
{
    // The focus is read before the controls are disabled, since disabling may take it away; 0
    // means there is none to restore.
    const unsigned int focus = unsigned(GetCtlFocus());
    SetCtlEnable(int(kFindText), false);
    SetCtlEnable(int(kReplaceText), false);
    return focus;
}

void CFindReplaceDlog::RenableEditTextItems(unsigned int focus)
{
    SetCtlEnable(int(kFindText), true);
    SetCtlEnable(int(kReplaceText), true);
    if (focus)
        SetCtlFocus(int(focus));
}

void CFindReplaceDlog::OnControlClicked()
{
    // kFind is just the stored operation here; HandleButton overwrites it with the one clicked.
    SaveState(FindReplaceType::kFind);
    m_engine->RememberStartObjects();
}

void CFindReplaceDlog::OnRadioClicked(uint32_t)
{
    SaveState(FindReplaceType::kFind);
    m_engine->RememberStartObjects();
}

void CFindReplaceDlog::OnFindWhatEditTextHit()
{
    SaveState(FindReplaceType::kFind);
    m_engine->RememberStartObjects();
}

void CFindReplaceDlog::OnCancel()
{
    // The settings keep what the dialog shows.
    SaveState(FindReplaceType::kFind);
    // Cancelling leaves the calling script with an empty last error.
    if (m_runtime)
        m_runtime->SetLastError(Vireo::Error());
    CTNDialog::OnCancel();
}
