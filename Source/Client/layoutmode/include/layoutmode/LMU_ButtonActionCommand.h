#pragma once

#include "layoutmode/LMU_Command.h"

#include "Plinth/unistring.h"

#include <cstdint>
#include <functional>

// What the selected button does: no action (51438) or a script it performs
// (51440), as one undo step. The one-step workspace (51439) is not part of
// this program.
class LMU_ButtonActionCommand : public LMU_Command {
public:
    static constexpr uint32_t kNoAction = 51438, kSingleStep = 51439, kPerformScript = 51440;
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
