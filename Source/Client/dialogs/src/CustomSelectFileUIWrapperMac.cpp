/*
 * Fills an open panel from a CustomSelectFileModel, runs it modally and, on OK, puts the chosen
 * paths into the model. DisplayCustomSelectFile makes the UI through Create and reduces its answer
 * to true for OK. An accessory is made by class name before the run and disconnected from the
 * model after it, whatever the answer.
 */
#include "CustomSelectFileUIWrapperMac.h"

#include "dialogs/CustomSelectFileAccessoryViewBase.h"
#include "dialogs/CustomSelectFileModel.h"
#include "dialogs/InsertFileCustomAVController.h"

#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSSavePanel.h"

std::unique_ptr<CustomSelectFileUI> CustomSelectFileUI::Create(CustomSelectFileModel& model)
{
    return std::make_unique<CustomSelectFileUIWrapperMac>(model);
}

bool DisplayCustomSelectFile(CustomSelectFileModel& model)
{
    std::unique_ptr<CustomSelectFileUI> ui = CustomSelectFileUI::Create(model);
    return ui && ui->DoModal() == 1;
}

namespace {

NSRef<CustomSelectFileAccessoryViewBase> MakeAccessory(CustomSelectFileModel& model, NSOpenPanel& panel)
{
    // The accessories models name are linked in and registered here.
    static const NSClass& insertFile = InsertFileCustomAVController::Class();
    (void)insertFile;
    const std::string name = model.GetAccessoryViewControllerName();
    const NSClass* cls = name.empty() ? nullptr : NSClassFromString(name);
    NSRef<NSObject> instance = cls ? cls->createInstance() : nullptr;
    // An empty or unknown name, or a class of another type, leaves this null, and the panel then
    // runs without an accessory.
    auto* accessory = NSDynamicCast<CustomSelectFileAccessoryViewBase>(instance.get());
    if (!accessory || !accessory->initWithNibNamedWithModelWithParent(model.GetAccessoryViewNibName(), &model, &panel))
        return {};
    return NSRef<CustomSelectFileAccessoryViewBase>(accessory);
}

}

long CustomSelectFileUIWrapperMac::DoModal()
{
    NSRef<NSOpenPanel> panel = NSMake<NSOpenPanel>();
    if (!panel)
        return -1;
    panel->setAllowsMultipleSelection(m_model.GetCanMultipleSelect());
    panel->setCanChooseFiles(m_model.GetCanChooseFiles());
    panel->setCanChooseDirectories(m_model.GetCanChooseFolders());
    panel->setCanCreateDirectories(m_model.GetCanCreateFolders());
    // An empty text is not passed on, so the panel keeps its own title, message or prompt.
    if (const Vireo::unistring title = m_model.GetDialogTitle(); !title.empty())
        panel->setTitle(title.ToUTF8());
    if (const Vireo::unistring banner = m_model.GetDialogBannerText(); !banner.empty())
        panel->setMessage(banner.ToUTF8());
    if (const Vireo::unistring prompt = m_model.GetOpenActionButtonTitle(); !prompt.empty())
        panel->setPrompt(prompt.ToUTF8());
    if (std::optional<std::vector<std::string>> types = m_model.GetAllowedFileTypes())
        panel->setAllowedFileTypes(std::move(*types));
    NSRef<CustomSelectFileAccessoryViewBase> accessory = MakeAccessory(m_model, *panel);
    if (accessory)
        panel->setAccessoryView(NSRef<NSView>(accessory->accessoryView()));
    const NSModalResponse result = panel->runModal();
    if (result == NSModalResponseOK) {
        // Cleared first, so that files of an earlier run do not mix with this choice. The
        // accessory commits once the new files are in the model.
        m_model.ClearSelectedFiles();
        for (const std::filesystem::path& url : panel->URLs())
            m_model.AddSelectedFile(url.string());
        if (accessory)
            accessory->commitChanges();
    }
    if (accessory) {
        // The panel gives up the view before the accessory lets go of the model, on Cancel as well
        // as on OK.
        panel->setAccessoryView(nullptr);
        accessory->disconnectFromModel();
    }
    return result == NSModalResponseOK ? 1 : 0;
}
