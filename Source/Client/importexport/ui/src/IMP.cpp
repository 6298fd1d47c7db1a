/*
 * Asks for one folder in an open panel that starts at the folder passed in, if there is one.
 */
#include "importexport/IMP.h"

#include "framework/XResString.h"

#include "AppKit/NSSavePanel.h"

namespace {

constexpr int16_t kFolderPrompt = 1194;

}

bool IMP_ChooseFolder(std::filesystem::path& folder, NSWindow*)
{
    NSRef<NSOpenPanel> panel = NSMake<NSOpenPanel>();
    panel->setCanChooseFiles(false);
    panel->setCanChooseDirectories(true);
    panel->setAllowsMultipleSelection(false);
    panel->setMessage(XGetResString(329, kFolderPrompt).ToUTF8());
    if (!folder.empty())
        panel->setDirectoryURL(folder.string());
    // A cancel leaves the caller's folder as it was.
    if (panel->runModal() != NSModalResponseOK || panel->URLs().empty())
        return false;
    folder = panel->URLs().front();
    return true;
}
