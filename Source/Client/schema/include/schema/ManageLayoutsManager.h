#pragma once

#include <map>
#include <memory>

class ManageLayoutsModel;
class ManageLayoutsUI;
class DSFileUser;

// One Manage Layouts window per file: the window and its model, kept until
// the window closes or the file goes.
class ManageLayoutsManager {
public:
    static ManageLayoutsManager& TheManager();

    // Shows the file's window, making it first; false when it cannot be made.
    bool ShowDialog(DSFileUser& file);
    // Closes the file's window; nothing when it has none.
    void DestroyDialog(const DSFileUser& file);
    ManageLayoutsUI* GetDialog(const DSFileUser& file) const;
    ManageLayoutsModel* GetModel(const DSFileUser& file) const;

private:
    struct Entry {
        std::unique_ptr<ManageLayoutsModel> model;
        std::unique_ptr<ManageLayoutsUI> ui;
        Entry() = default;
        Entry(Entry&&) = default;
        ~Entry();
    };
    std::map<const DSFileUser*, Entry> m_dialogs;
    std::unique_ptr<Entry> m_retired;
    static ManageLayoutsManager* _manager;
};
