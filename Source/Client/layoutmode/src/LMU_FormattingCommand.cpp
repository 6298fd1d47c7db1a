/*
 * Runs a formatting code through LAY_FormatSelection as an undoable command and decides by
 * comparing layouts whether an undo step is due.
 */
#include "LMU_FormattingCommand.h"

#include "docwindow/TNDocWindow.h"
#include "LAY_FormatSelection.h"
#include "layoutmode/LayoutCommands.h"

#include "Trellis/TNLayout.h"
#include "Stratum/DBError.h"

// The object in only is held as a bare pointer, so it must live until the command has run.
LMU_FormattingCommand::LMU_FormattingCommand(TNDocWindow& window, uint8_t code, bool formatting,
    const Vireo::LayoutObject* only, bool leaveTextEditing)
    : LMU_Command(window, Vireo::kUndoFormat, Vireo::kSnapshotPlain, true, true), m_code(code),
      m_formatting(formatting), m_only(only), m_leaveTextEditing(leaveTextEditing)
{
}

Vireo::Error LMU_FormattingCommand::FormatSelection(TNDocWindow& window, uint8_t code, bool formatting,
    const Vireo::LayoutObject* only, bool leaveTextEditing)
{
    return window.GetCommandManager().DoCommand(
        std::make_unique<LMU_FormattingCommand>(window, code, formatting, only, leaveTextEditing));
}

Vireo::Error LMU_FormattingCommand::ExecuteCommand()
{
    const auto& layout = GetWindow().GetLayout();
    if (!layout)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    // A full copy is needed because formatting edits the layout in place.
    const Vireo::TNLayout before = *layout;
    const bool ran = LAY_FormatSelection(GetWindow(), m_code, m_formatting, m_only, m_leaveTextEditing);
    // Runs before the comparison and also after a failed format, so what it changes counts too.
    LayoutCommands::FinishCommand(GetWindow());
    // Nothing changed leaves no undo step.
    return ran && !layout->SameAs(before) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}
