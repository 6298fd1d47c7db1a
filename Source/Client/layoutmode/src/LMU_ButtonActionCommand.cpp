/*
 * Sets what the one selected button does, either no action or a script with a parameter, as one
 * undo step. The static entry checks IsEnabled, opens the layout for editing and only then hands
 * the command over. The command holds no button pointer: it finds its target through the selection
 * when it runs, so a selection that changes in between changes or loses the target.
 */
#include "layoutmode/LMU_ButtonActionCommand.h"

#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"

#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Stratum/DBError.h"

namespace {

using LO = Vireo::LayoutObject;
constexpr int16_t kErrLocked = 3312;

// The one selected object when it is a button; null otherwise.
Vireo::ButtonLayoutObject* SelectedButton(TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return nullptr;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    LO* found = nullptr;
    for (const LO* object : store.GetAllObjects()) {
        if (!(object->GetFlags() & LO::kSelected))
            continue;
        // A second selected object rules the action out, even when both are buttons.
        if (found)
            return nullptr;
        // The walk gives const objects, so the key is used to get an editable one from the store.
        found = store.GetObject(object->GetKey());
    }
    // The kind must be tested before the static_cast below, which checks nothing at run time.
    const bool button = found && (found->GetKind() == LO::kButton || found->GetKind() == LO::kPopoverButton);
    return button ? static_cast<Vireo::ButtonLayoutObject*>(found) : nullptr;
}

}

LMU_ButtonActionCommand::LMU_ButtonActionCommand(TNDocWindow& window, uint32_t id, ScriptPicker picker)
    : LMU_Command(window, Vireo::kUndoFormat, Vireo::kSnapshotPlain, true, true), m_id(id), m_picker(std::move(picker))
{
}

Vireo::Error LMU_ButtonActionCommand::LAY_SpecfiyButtonAction(TNDocWindow& window, uint32_t id, ScriptPicker picker)
{
    // Edits need the layout open for editing.
    if (!IsEnabled(window, id))
        return Vireo::Error(Vireo::DBErr::kCancelled);
    if (Vireo::Error e = window.OpenLayout(true))
        return e;
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_ButtonActionCommand>(window, id, std::move(picker)));
}

bool LMU_ButtonActionCommand::IsEnabled(TNDocWindow& window, uint32_t id)
{
    const auto& layout = window.GetLayout();
    if ((id != cmd::kButtonNoAction && id != cmd::kButtonPerformScript) || !layout
        || layout->GetLayoutAccess() != Vireo::TNLayout::kFullAccess)
        return false;
    return SelectedButton(window) != nullptr;
}

Vireo::Error LMU_ButtonActionCommand::ExecuteCommand()
{
    Vireo::ButtonLayoutObject* button = SelectedButton(GetWindow());
    if (!button)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    if (button->GetFlags() & LO::kLocked) {
        TNError::HandleError(TNError(kErrLocked));
        return Vireo::Error(Vireo::DBErr::kCancelled);
    }
    // With a script name or a button step present, all three values are cleared together; with
    // neither, the run is cancelled so that no empty undo step remains.
    if (m_id == cmd::kButtonNoAction) {
        if (button->GetScriptName().empty() && !button->HasButtonStep())
            return Vireo::Error(Vireo::DBErr::kCancelled);
        button->SetScriptName({});
        button->SetScriptParameter({});
        button->SetScriptStep({});
        return {};
    }
    if (m_id != cmd::kButtonPerformScript || !m_picker)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    // The picker works on copies, so a cancelled pick leaves the button's script and parameter as
    // they were.
    Vireo::unistring script = button->GetScriptName();
    Vireo::unistring parameter = button->GetScriptParameter();
    if (!m_picker(GetWindow(), script, parameter))
        return Vireo::Error(Vireo::DBErr::kCancelled);
    // The picker may have let the window change its layout.
    button = SelectedButton(GetWindow());
    if (!button)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    button->SetScriptName(std::move(script));
    button->SetScriptParameter(std::move(parameter));
    // A performed script takes the place of the button's own step.
    button->SetScriptStep({});
    return {};
}
