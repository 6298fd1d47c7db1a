#pragma once

#include "layoutmode/LMU_Command.h"

#include "Plinth/unistring.h"
#include "Plinth/CommandIds.h"

#include <cstdint>
#include <functional>

// What the selected button does: no action (cmd::kButtonNoAction) or a script it performs
// (cmd::kButtonPerformScript), as one undo step. The one-step workspace (cmd::kButtonSingleStep) is not part of
// this program.
class LMU_ButtonActionCommand : public LMU_Command {
public:
    // Asks for a script by name and its parameter; false when cancelled.
    using ScriptPicker = std::function<bool(TNDocWindow&, Vireo::unistring& script, Vireo::unistring& parameter)>;

    LMU_ButtonActionCommand(TNDocWindow& window, uint32_t id, ScriptPicker picker);
    static Vireo::Error LAY_SpecfiyButtonAction(TNDocWindow& window, uint32_t id, ScriptPicker picker);
    // One button is selected, unlocked, on a layout the user may change.
    static bool IsEnabled(TNDocWindow& window, uint32_t id);

protected:
    Vireo::Error ExecuteCommand() override;

private:
    uint32_t m_id;
    ScriptPicker m_picker;
};
