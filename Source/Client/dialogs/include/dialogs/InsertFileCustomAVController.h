/*
 * Holds the accessory's choices in fields of its own while the panel runs; by the base class's
 * contract they go into the model at commitChanges, after the run ended with OK, and nothing
 * reaches the model or the panel once disconnectFromModel has run.
 */
#pragma once

#include "dialogs/CustomSelectFileAccessoryViewBase.h"

#include "AppKit/NSOpenSavePanelDelegate.h"

class InsertFileSelectOptions;

// The insert-file accessory: a file-type filter menu and the store-as-
// reference and compress options, as the model's file filter allows them.
class InsertFileCustomAVController : public CustomSelectFileAccessoryViewBase, public NSOpenSavePanelDelegate {
    NS_DECLARE_CLASS(InsertFileCustomAVController)
public:
    // Tags to look up with the base's control(), which answers null while no view is loaded, so a
    // result has to be tested before use.
    enum : int { kFilterMenuTag = 301, kStoreAsReferenceTag = 302, kCompressTag = 303 };

    bool initWithNibNamedWithModelWithParent(const std::string& nibName, CustomSelectFileModel* model,
        NSOpenPanel* panel) override;
    void commitChanges() override;
    void disconnectFromModel() override;

    void OnFilterMenu(NSObject* sender);
    void OnStoreAsReference(NSObject* sender);
    void OnCompress(NSObject* sender);
    bool panelShouldEnableURL(NSSavePanel& panel, const std::filesystem::path& item) override;

    bool storeAsReference() const { return m_storeAsReferenceValue; }
    bool compress() const { return m_compressValue; }
    bool compressEnabled() const { return m_compressEnabled; }

private:
    void ApplyFilter(int index);
    void ApplyCompressRule();
    void ShowValues();

    // Borrowed: the interface's destructor is protected, so the model cannot be deleted through
    // this pointer.
    InsertFileSelectOptions* m_dataModel = nullptr;
    bool m_filterMenuVisible = false;
    bool m_storeAsReferenceValue = false;
    bool m_storeAsReferenceVisible = false;
    bool m_compressValue = false;
    bool m_compressEnabled = false;
    bool m_compressHidden = false;
};
