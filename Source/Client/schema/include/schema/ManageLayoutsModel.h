#pragma once

#include "schema/ManageFoldersModel.h"

#include "Plinth/Error.h"

#include <cstdint>
#include <vector>

class LayoutCatalogTree;
class TNDocWindow;
namespace Vireo {
class TNLayoutCatalog;
}

// The model of the Manage Layouts window over one file's layouts and
// their folder tree: it creates layouts, edits a layout's setup or a
// folder's name, opens layouts in windows, and names each layout's table
// occurrence and menu set.
class ManageLayoutsModel : public ManageFoldersModel {
public:
    explicit ManageLayoutsModel(DSFileUser& file);
    ~ManageLayoutsModel() override;

    LayoutCatalogTree* GetLayoutTree() const;
    Vireo::TNLayoutCatalog& GetLayoutCatalog() const;
    // The file's name, as the window's title shows it.
    Vireo::unistring GetFileTitle() const;

    // The file's default document window; null when it has none.
    TNDocWindow* GetDefaultDocWindow() const;
    // The layout that window shows; 0 without one.
    uint32_t GetCurrentLayoutKey() const;
    bool IsNewLayoutMenuItemAvailable() const;
    // The new-layout command may run in the default window now.
    bool CanCreateLayout() const;
    static bool IsPauseActive();
    bool IsModalWindowActive() const;
    void SetShiftCount(int count);

    // Runs the new-layout command in the default window; error 9 when the
    // command is not enabled, nothing without a window.
    Vireo::Error CreateNewLayout(bool includeInMenu);
    // Layout Setup for the layout: over the window that shows it in layout
    // mode (its edits committed first), else over a copy stored on OK.
    // Cancel is error 1. An edit a trigger script interrupts (error 3000)
    // runs again when the script has ended.
    Vireo::Error EditLayout(uint32_t key);
    // The folder-name dialog for the folder of the row; Cancel is error 1.
    Vireo::Error EditFolder(size_t row);
    Vireo::Error CommitLayout(TNDocWindow& window);
    // Brings forward a window on each layout, opening one where none shows it.
    void OpenItems(const std::vector<uint32_t>& keys);
    // The window closed: the file's manager forgets it.
    void CloseWindow();

    Vireo::unistring GetAssociatedTableName(uint32_t key) const;
    Vireo::unistring GetMenuSetName(uint32_t key) const;

private:
    Vireo::Error RunLayoutSetup(uint32_t key);
};
