/*
 * Sets the field of a field object through LAY_SpecifyField, and reports success only when the
 * call succeeds and the layout really differs afterwards. The arguments are just stored at
 * construction and used when the command manager runs the command.
 */
#include "LMU_LAY_SpecifyFieldCommand.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LAY_SpecifyField.h"

#include "Trellis/TNLayout.h"
#include "Stratum/DBError.h"

LMU_LAY_SpecifyFieldCommand::LMU_LAY_SpecifyFieldCommand(
    TNDocWindow& window, Vireo::LayoutObject::Key field, bool isNew, uint8_t toolMode, bool duplicate)
    : LMU_Command(window, Vireo::kUndoFormat, Vireo::kSnapshotPlain, true, true), m_field(field), m_new(isNew),
      m_toolMode(toolMode), m_duplicate(duplicate)
{
}

Vireo::Error LMU_LAY_SpecifyFieldCommand::LAY_SpecifyField(
    TNDocWindow& window, Vireo::LayoutObject::Key field, bool isNew, uint8_t toolMode, bool duplicate)
{
    return window.GetCommandManager().DoCommand(
        std::make_unique<LMU_LAY_SpecifyFieldCommand>(window, field, isNew, toolMode, duplicate));
}

Vireo::Error LMU_LAY_SpecifyFieldCommand::ExecuteCommand()
{
    const auto& layout = GetWindow().GetLayout();
    if (!layout)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    // Copied first, as a confirmed dialog can still leave everything as it was.
    const Vireo::TNLayout before = *layout;
    // The :: picks the free function over the static member of this name.
    const bool confirmed = ::LAY_SpecifyField(GetWindow(), m_field, m_new, m_toolMode, m_duplicate);
    // Nothing changed leaves no undo step.
    return confirmed && !layout->SameAs(before) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}
