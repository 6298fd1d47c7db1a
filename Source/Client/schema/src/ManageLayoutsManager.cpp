/*
 * Keeps at most one layout management window per file, in a map keyed by the file's address.
 * ShowDialog makes the model and its UI, or finds the existing pair, and brings the window up;
 * DestroyDialog takes the pair out of the map and closes it. The file is told of the window on the
 * way in and out.
 */
#include "schema/ManageLayoutsManager.h"

#include "schema/ManageLayoutsModel.h"
#include "schema/ManageLayoutsUI.h"

#include "DesignSurface/DSFileUser.h"

#include "Stratum/HBAbstractKey.h"

ManageLayoutsManager* ManageLayoutsManager::_manager = nullptr;

ManageLayoutsManager::Entry::~Entry()
{
    // The window lets go of its model before the model goes.
    ui.reset();
    model.reset();
}

ManageLayoutsManager& ManageLayoutsManager::TheManager()
{
    if (!_manager)
        _manager = new ManageLayoutsManager;
    return *_manager;
}

bool ManageLayoutsManager::ShowDialog(DSFileUser& file)
{
    m_retired.reset();
    auto it = m_dialogs.find(&file);
    if (it == m_dialogs.end()) {
        Entry entry;
        entry.model = std::make_unique<ManageLayoutsModel>(file);
        entry.ui = ManageLayoutsUI::Create(*entry.model);
        // Nothing has been added to the map or registered with the file yet, so a failure leaves
        // no trace and the next call starts afresh.
        if (!entry.ui)
            return false;
        it = m_dialogs.emplace(&file, std::move(entry)).first;
        file.AddCatalogWindow(Vireo::KLayoutDefs, it->second.ui->GetWindow());
    }
    it->second.ui->Show();
    return true;
}

void ManageLayoutsManager::DestroyDialog(const DSFileUser& file)
{
    auto it = m_dialogs.find(&file);
    if (it == m_dialogs.end())
        return;
    // The window may be closing from one of its own actions: it closes now
    // and is freed at the next call.
    m_retired = std::make_unique<Entry>(std::move(it->second));
    // The entry is out of the map before the window closes, so a DestroyDialog call set off by
    // closing finds nothing and returns, and GetDialog and GetModel already answer null.
    m_dialogs.erase(it);
    m_retired->model->GetFile().RemoveCatalogWindow(Vireo::KLayoutDefs);
    if (m_retired->ui)
        m_retired->ui->Close();
}

ManageLayoutsUI* ManageLayoutsManager::GetDialog(const DSFileUser& file) const
{
    auto it = m_dialogs.find(&file);
    return it == m_dialogs.end() ? nullptr : it->second.ui.get();
}

ManageLayoutsModel* ManageLayoutsManager::GetModel(const DSFileUser& file) const
{
    auto it = m_dialogs.find(&file);
    return it == m_dialogs.end() ? nullptr : it->second.model.get();
}
