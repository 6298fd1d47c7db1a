/*
 * Runs a dialog described by the current script step, with a title, a message, three buttons and
 * up to three input fields. SetItems fills the controls, and derived classes extend it to set up
 * inputs, whose shown edit IDs are kept in m_inputEdit. A button leads to AttemptClose; if that
 * button commits, the inputs are validated, written through the window's data entry model and
 * committed before the dialog ends with the button's ID. Step calculations are counted from
 * kFirstCalculation: 0 is the title, 1 the message, 2 to 4 the input labels and 5 to 7 the
 * buttons.
 */
#include "scripts/CShowCustomDialogRuntimeBase.h"

#include "dialogs/CTNEditCtl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XResString.h"
#include "scripts/ScriptRuntime.h"

#include "Plinth/TextBuffer.h"
#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int16_t kDefaultButtonList = 329;
constexpr int16_t kDefaultButtonIndex = 903;
constexpr int16_t kErrNoRecord = 101;
constexpr int16_t kErrNotAvailable = 3;
constexpr int16_t kErrValidation = 500;
constexpr int kSelectAllEnd = 32767;
// Write errors after which a button that does not commit is not needed to
// leave: no such field, no value, no record, not a user step.
constexpr int16_t kClosableWriteErrors[] = { 102, 5, 111, 4 };

// Cut to at most limit UTF-16 units without splitting a character.
void CutToGraphemes(Vireo::unistring& text, size_t limit)
{
    if (text.size() <= limit)
        return;
    const Vireo::TextBuffer buffer(text);
    uint32_t start = 0, length = 0;
    // If limit is 10 and a character covers units 9 and 10, its start is 9 and nine units are
    // kept. If a character starts exactly at 10, all ten units before it stay.
    buffer.GetGrapheme(uint32_t(limit), start, length);
    text = text.substr(0, start < limit ? start : limit);
}

}

MAC_BEGIN_MESSAGE_MAP(CShowCustomDialogRuntimeBase, CTNDialog)
    MAC_ON_COMMAND_RANGE(CShowCustomDialogRuntimeBase::kButton1, CShowCustomDialogRuntimeBase::kButton3, OnButtonClick)
MAC_END_MESSAGE_MAP()

CShowCustomDialogRuntimeBase::CShowCustomDialogRuntimeBase(uint32_t templateID, ScriptRuntime& runtime)
    : CTNDialog(templateID)
    , m_runtime(runtime)
{
}

bool CShowCustomDialogRuntimeBase::OnInitDialog()
{
    SetDialogTitle();
    const bool result = CTNDialog::OnInitDialog();
    // Virtual: derived classes set up their inputs in here, so the input IDs are known when their
    // own OnInitDialog goes on.
    SetItems();
    SetDefID(kButton1, 1);
    // The first button has the focus for now; InitInput moves it to the first shown input, if
    // there is one.
    SetCtlFocus(kButton1);
    return result;
}

void CShowCustomDialogRuntimeBase::OnCancel()
{
    // Cancelling is handled as a press of button 1, including that button's commit option.
    if (AttemptClose(kButton1))
        CTNDialog::OnCancel();
}

void CShowCustomDialogRuntimeBase::OnButtonClick(uint32_t id)
{
    AttemptClose(id);
}

// True means the dialog ended after the inputs were handled. False covers both a dialog that stays
// open and one ended by a button that does not commit, so it must not be read as "still open".
bool CShowCustomDialogRuntimeBase::AttemptClose(unsigned id)
{
    Vireo::TNWindowModel* window = m_runtime.GetWindow(true);
    if (!CommitOption(id)) {
        // The record is aborted only if the entry model has no active object; otherwise the user's
        // open record is left as it is.
        if (window && !UserHasActiveRow())
            window->GetDataEntryModel().AbortRecord();
        m_runtime.SetLastError({});
        EndDialog(int(id));
        return false;
    }
    if (!Proceed())
        return false;
    // 0 means the inputs were written, 1 that a write failed and AllowClose decides, 2 that the
    // commit failed and the dialog stays open.
    switch (DoRead()) {
    case 0:
        EndDialog(int(id));
        return true;
    case 1:
        if (!AllowClose())
            return false;
        EndDialog(int(id));
        return true;
    default:
        return false;
    }
}

void CShowCustomDialogRuntimeBase::SetItems()
{
    SetupMessageText();
    bool any = false;
    // SetupButton stands on the left of the || so that it runs for each button. The other way
    // round, the first labelled button would stop the later ones from being set up or hidden.
    for (int16_t i = 0; i < 3; ++i)
        any = SetupButton(kButton1 + unsigned(i), i) || any;
    // With no labelled button, the first one is shown with a default text so that the dialog can
    // still be left.
    if (!any) {
        ShowCtl(kButton1, true, true);
        SetCtlText(kButton1, XGetResString(kDefaultButtonList, kDefaultButtonIndex));
    }
}

void CShowCustomDialogRuntimeBase::SetDialogTitle()
{
    Vireo::unistring title;
    SolveCalculation(title, 0);
    // Carriage returns become spaces in the title and labels; the message keeps its own.
    ChangeCharacters(title);
    ParamText(title, {}, {}, {});
}

void CShowCustomDialogRuntimeBase::SetupMessageText()
{
    Vireo::unistring message;
    SolveCalculation(message, 1);
    SetCtlText(kMessage, message);
}

bool CShowCustomDialogRuntimeBase::SetupButton(unsigned id, int16_t textData)
{
    if (SetupLabel(id))
        return true;
    // Button 2 uses calculation 5 + 1 = 6.
    const int16_t calculation = int16_t(5 + (id - kButton1));
    Vireo::unistring label;
    // The stored text is used only if the step has no calculation for this button. A calculation
    // that yields empty text therefore hides the button.
    if (!StepHasCalculation(calculation))
        if (const Vireo::TNScriptStep* step = m_runtime.GetCurrentStep())
            label = step->GetTextData(uint16_t(kFirstButtonText + textData));
    if (label.empty()) {
        ShowCtl(int(id), false, false);
        return false;
    }
    SetCtlText(int(id), label);
    return true;
}

bool CShowCustomDialogRuntimeBase::SetupLabel(unsigned id)
{
    // IDs up to kButton3 are buttons and the rest are input labels, so label IDs must lie above
    // the button IDs.
    const bool button = id <= kButton3;
    int16_t calculation = 0;
    if (button) {
        calculation = int16_t(5 + (id - kButton1));
    } else {
        Vireo::ScriptFieldSpec spec;
        const int16_t input = int16_t(id - kFirstLabel);
        // The second label has input 1 and so uses calculation 3. Without a field for that input,
        // its label is hidden.
        calculation = int16_t(2 + input);
        if (!GetInputFieldSpec(spec, input)) {
            ShowCtl(int(id), false, false);
            return false;
        }
    }
    Vireo::unistring label;
    SolveCalculation(label, calculation);
    ChangeCharacters(label);
    // Cut before the empty test, so the test sees the text that would be shown.
    CutToGraphemes(label, kMaxLabel);
    if (label.empty()) {
        // A button without a label is decided by its stored text.
        if (!button)
            ShowCtl(int(id), false, false);
        return false;
    }
    SetCtlText(int(id), label);
    return true;
}

unsigned CShowCustomDialogRuntimeBase::SetupEditText(unsigned plainEditID)
{
    // Each input has two edit IDs, the plain one followed by the password one. Offset 4 from
    // kFirstEdit gives input 2. The return value is the ID of the one shown, or 0 if the step has
    // no field for it.
    const int16_t input = int16_t((plainEditID - kFirstEdit) / 2);
    Vireo::ScriptFieldSpec spec;
    if (!GetInputFieldSpec(spec, input)) {
        ShowCtl(int(plainEditID), false, false);
        ShowCtl(int(plainEditID + 1), false, false);
        return 0;
    }
    const bool password = GetInputPassword(int16_t(kFirstPasswordOption + input));
    const unsigned shown = password ? plainEditID + 1 : plainEditID;
    // Hides the twin that is not used, so one edit per input is visible.
    ShowCtl(int(password ? plainEditID : plainEditID + 1), false, false);
    // A password input starts empty: the field's secret is not put on screen.
    Vireo::unistring contents;
    if (!password)
        GetFieldData(spec, contents);
    CutToGraphemes(contents, size_t(kMaxInput));
    SetCtlText(int(shown), contents);
    return shown;
}

void CShowCustomDialogRuntimeBase::SolveCalculation(Vireo::unistring& out, int16_t calculation)
{
    out.clear();
    // A nonzero result is a failure and leaves the text empty, which the label code treats as no
    // label.
    if (m_runtime.SolveCalculation(uint16_t(kFirstCalculation + calculation)))
        return;
    out = m_runtime.GetScratchData().GetAsText();
}

void CShowCustomDialogRuntimeBase::ChangeCharacters(Vireo::unistring& text)
{
    for (char16_t& c : text.str())
        if (c == u'\r')
            c = u' ';
}

void CShowCustomDialogRuntimeBase::GetFieldData(const Vireo::ScriptFieldSpec& spec, Vireo::unistring& out)
{
    out.clear();
    Vireo::TNWindowModel* window = m_runtime.GetWindow(true);
    Vireo::DBData value;
    // Without a window, or if the read fails, the input simply starts empty.
    if (window && !ScriptRuntime::ReadField(*window, spec, value))
        out = value.GetAsText();
}

bool CShowCustomDialogRuntimeBase::GetInputPassword(int16_t option) const
{
    return OptionBit(option);
}

bool CShowCustomDialogRuntimeBase::GetInputFieldSpec(Vireo::ScriptFieldSpec& spec, int16_t number) const
{
    const Vireo::TNScriptStep* step = m_runtime.GetCurrentStep();
    // The spec is overwritten in any case; the result tells whether it names a field.
    spec = step ? step->GetFieldSpec(uint16_t(kFirstInputField + number)) : Vireo::ScriptFieldSpec();
    return !spec.IsUnknown();
}

bool CShowCustomDialogRuntimeBase::Proceed()
{
    for (int16_t i = 0; i < 3; ++i) {
        Vireo::ScriptFieldSpec spec;
        // All shown inputs are checked before DoRead writes the first one, so a refused input
        // leaves no field half updated. The check stops at the first refusal.
        if (m_inputEdit[i] && GetInputFieldSpec(spec, i) && !ValidateData(m_inputEdit[i], spec))
            return false;
    }
    return true;
}

bool CShowCustomDialogRuntimeBase::ValidateData(unsigned editID, const Vireo::ScriptFieldSpec& spec)
{
    Vireo::TNWindowModel* window = m_runtime.GetWindow(true);
    Vireo::TNEngineRowSet* rows = nullptr;
    uint64_t field = 0;
    if (!window || ScriptRuntime::ResolveField(*window, spec, rows, field))
        return true; // the write reports it
    Vireo::DBFieldDefinition def;
    // Without a definition there is nothing to check against, so the input passes.
    if (rows->GetProxy().GetFieldDefinition(field, def))
        return true;
    Vireo::unistring text;
    GetCtlText(int(editID), text);
    // Text and container fields have no type check; for them only the required option can refuse.
    const bool typed = def.dataType != Vireo::DBDataType::kText && def.dataType != Vireo::DBDataType::kContainer;
    // Empty text skips the type check, so an empty number field passes unless it is required.
    const bool refused = (typed && !text.empty() && Vireo::DBData::Validate(text, {}, def.dataType))
        || ((def.options & Vireo::DBFieldDefinition::kRequired) && text.empty());
    if (!refused)
        return true;
    TNError::HandleError(TNError(Vireo::Error(rows->GetProxy().FieldError(kErrValidation, field, spec.repetition))));
    SetCtlFocus(int(editID));
    // The refused text is selected so that typing replaces it.
    SelectDialogItemText(short(editID), 0, kSelectAllEnd);
    return false;
}

bool CShowCustomDialogRuntimeBase::ReadInput(unsigned editID, const Vireo::ScriptFieldSpec& spec)
{
    // An input that is not shown has ID 0 and counts as written.
    if (!editID)
        return true;
    const TNError e = PutData(editID, spec);
    // Stored even if there is no error, so a successful retry clears the error of an earlier
    // attempt.
    SetError(editID, e);
    TNError::HandleError(e);
    return !e;
}

Vireo::Error CShowCustomDialogRuntimeBase::PutData(unsigned editID, const Vireo::ScriptFieldSpec& spec)
{
    Vireo::TNWindowModel* window = m_runtime.GetWindow(true);
    if (!window)
        return Vireo::Error(kErrNotAvailable);
    Vireo::TNEngineRowSet* rows = nullptr;
    uint64_t field = 0;
    if (Vireo::Error e = ScriptRuntime::ResolveField(*window, spec, rows, field))
        return e;
    Vireo::unistring text;
    GetCtlText(int(editID), text);
    // The record must be open before the edit cursor is fetched. A missing cursor is reported as
    // 101.
    if (Vireo::Error e = window->GetDataEntryModel().OpenRecord())
        return e;
    Vireo::DBRecordCursor* edit = rows->GetEditCursor();
    if (!edit)
        return Vireo::Error(kErrNoRecord);
    return Vireo::Error(edit->SetField(field, spec.repetition, Vireo::DBData::Text(text)));
}

void CShowCustomDialogRuntimeBase::SetError(unsigned editID, const TNError& error)
{
    if (editID < kFirstEdit || editID >= kFirstEdit + 6)
        return;
    // Both edits of a pair share one slot: offsets 2 and 3 both give index 1.
    m_inputError[(editID - kFirstEdit) / 2] = error;
}

Vireo::Error CShowCustomDialogRuntimeBase::GetError() const
{
    // The first error in input order wins.
    for (const Vireo::Error& e : m_inputError)
        if (e)
            return e;
    return {};
}

int CShowCustomDialogRuntimeBase::DoRead()
{
    bool written = true;
    // Stops at the first failed write, so later inputs are not tried.
    for (int16_t i = 0; i < 3 && written; ++i) {
        Vireo::ScriptFieldSpec spec;
        GetInputFieldSpec(spec, i);
        written = ReadInput(m_inputEdit[i], spec);
    }
    written = written && !GetError();
    int result = written ? 0 : 1;
    Vireo::TNWindowModel* window = m_runtime.GetWindow(true);
    // If the entry model has an active object, the writes stay in the open record, neither
    // committed nor aborted here.
    if (window && !UserHasActiveRow()) {
        Vireo::DataEntryModel& entry = window->GetDataEntryModel();
        if (written) {
            const TNError e = entry.CommitRecord();
            TNError::HandleError(e);
            if (e) {
                // A failed commit gives 2, which keeps the dialog open whatever AllowClose would
                // say.
                result = 2;
                written = false;
            }
        }
        // Also drops the writes of earlier inputs when a later one failed.
        if (!written)
            entry.AbortRecord();
    }
    // The script's last error is cleared only after full success.
    if (written)
        m_runtime.SetLastError({});
    return result;
}

// Decides whether a committing button may close the dialog after a failed write. If another button
// has stored text and does not commit, the user can leave by that one, so only the listed errors
// allow closing. If there is no such button, closing is always allowed, as the user would
// otherwise be held in the dialog.
bool CShowCustomDialogRuntimeBase::AllowClose() const
{
    const Vireo::TNScriptStep* step = m_runtime.GetCurrentStep();
    for (unsigned i = 0; i < 3 && step; ++i) {
        if (step->GetTextData(uint16_t(kFirstButtonText + i)).empty() || CommitOption(kButton1 + i))
            continue;
        const int16_t code = GetError().Code();
        return std::find(std::begin(kClosableWriteErrors), std::end(kClosableWriteErrors), code)
            != std::end(kClosableWriteErrors);
    }
    return true;
}

bool CShowCustomDialogRuntimeBase::AddInputControls(int k)
{
    // Input 2 gets offsets 4 and 5 from kFirstEdit. False as soon as one of the two controls
    // cannot be added.
    const unsigned plain = kFirstEdit + unsigned(2 * k);
    return AddCtlDynamic(plain + 1, MAC_RUNTIME_CLASS(CTNEditCtl)) && AddCtlDynamic(plain, MAC_RUNTIME_CLASS(CTNEditCtl));
}

void CShowCustomDialogRuntimeBase::SetupInput(int k)
{
    SetupLabel(kFirstLabel + unsigned(k));
    // Recorded here for InitInput, Proceed and DoRead; 0 marks an input that is not shown.
    m_inputEdit[k] = SetupEditText(kFirstEdit + unsigned(2 * k));
}

void CShowCustomDialogRuntimeBase::InitInput(int k)
{
    if (!m_inputEdit[k])
        return;
    SetEditTextLimit(short(m_inputEdit[k]), kMaxInput);
    // Only the lowest shown input takes the focus. If input 0 is hidden, input 1 gets it, and
    // input 2 then finds input 1 and leaves the focus there.
    for (int lower = 0; lower < k; ++lower)
        if (m_inputEdit[lower])
            return;
    SetCtlFocus(int(m_inputEdit[k]));
    SelectDialogItemText(short(m_inputEdit[k]), 0, kSelectAllEnd);
}

bool CShowCustomDialogRuntimeBase::StepHasCalculation(int16_t calculation) const
{
    const Vireo::TNScriptStep* step = m_runtime.GetCurrentStep();
    return step && step->GetCalculation(uint16_t(kFirstCalculation + calculation));
}

bool CShowCustomDialogRuntimeBase::OptionBit(int16_t option) const
{
    const Vireo::TNScriptStep* step = m_runtime.GetCurrentStep();
    // The option is a bit position, so it must be from 0 to 31. Without a step each option reads
    // as off.
    return step && (step->optionBits & (1u << option));
}

bool CShowCustomDialogRuntimeBase::CommitOption(unsigned button) const
{
    // Each button has its own bit: button 3 uses kFirstCommitOption + 2.
    return OptionBit(int16_t(kFirstCommitOption + (button - kButton1)));
}

bool CShowCustomDialogRuntimeBase::UserHasActiveRow() const
{
    Vireo::TNWindowModel* window = m_runtime.GetWindow(true);
    return window && window->GetDataEntryModel().GetActiveObject();
}
