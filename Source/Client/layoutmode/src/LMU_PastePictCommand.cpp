/*
 * Makes pasting a picture an undoable command. The picture is moved from the caller through the
 * static entry point into a member, so the data is still there when the command manager executes
 * the command.
 */
#include "layoutmode/LMU_PastePictCommand.h"

#include "layoutmode/LAY_Paste.h"

#include "docwindow/TNDocWindow.h"

#include <memory>
#include <utility>

LMU_PastePictCommand::LMU_PastePictCommand(TNDocWindow& window, Vireo::DBBinaryData picture)
    : LMU_Command(window, Vireo::kUndoPastePicture, Vireo::kSnapshotPlain, true, true), m_picture(std::move(picture))
{
}

Vireo::Error LMU_PastePictCommand::PastePict(TNDocWindow& window, Vireo::DBBinaryData picture)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_PastePictCommand>(window, std::move(picture)));
}

Vireo::Error LMU_PastePictCommand::ExecuteCommand()
{
    return LAY_PastePict(GetWindow(), m_picture);
}
