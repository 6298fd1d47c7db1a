#pragma once

#include "dialogs/CTNDialog.h"
#include "framework/XWndObserver.h"

#include "Stratum/DBPrivileges.h"

#include <cstdint>
#include <memory>
#include <vector>

class ExtensionsByPrivilegeListData;
class CMacListCtrl;
class XMenu;

// Gives a new privilege set its default name (made unique) and option bits
// and edits it; true when the dialog was confirmed.
bool InitNewPrivileges(Vireo::DBPrivileges& set, Vireo::DBPrivilegeExtensionsCatalog& extensions);
// Makes sure the built-in extended privileges exist in the file.
void AddBuildtInPrivilegeExtensions(Vireo::DBPrivilegeExtensionsCatalog& extensions);

// One privilege set: its name and description, its access to records,
// layouts, value lists and scripts (a preset, or the custom entry that
// opens the access dialog), its extended privileges, other rights held in
// its file options and its password settings.
class EditPrivilegesDialog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 14149;
    enum Result : long { kOK = 1, kCancel = 2 };
    enum Control : short {
        kName = 101, kDescription = 102, kRecordsPopup = 103, kLayoutsPopup = 104, kValueListsPopup = 105,
        kScriptsPopup = 106, kExtensionsList = 107, kOption0008 = 108, kOption0100 = 109, kOption0200 = 110,
        kOption0400 = 111, kOption0002Inverted = 112, kAllowChangePassword = 113, kSetting12Check = 114,
        kSetting12Value = 115, kSetting12Label = 116, kSetting13Check = 117, kSetting13Value = 118,
        kSetting13Label = 119, kThreeWay = 120
    };
    enum PresetKind : int32_t { kSeparator = 0, kCustom = 1, kRecordPreset = 2, kLayoutPreset = 3, kLevelPreset = 4 };

    struct AccessPopupSpecEntry {
        int32_t kind = kSeparator;
        int32_t create = 0, view = 0, edit = 0, del = 0;
        int32_t layoutLevel = 0;
        int32_t level = 0;
        bool flag = false;
    };
    using PresetList = std::vector<AccessPopupSpecEntry>;

    EditPrivilegesDialog(Vireo::DBPrivileges& set, Vireo::DBPrivilegeExtensionsCatalog& extensions);
    ~EditPrivilegesDialog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    bool IsWPF() const override { return false; }

    void ReadItems();
    Vireo::DBError WriteItems();
    int32_t CurrentRecordRestrictionsSelection() const;
    int32_t CurrentLayoutRestrictionsSelection() const;
    int32_t CurrentValuelistRestrictionsSelection() const;
    int32_t CurrentScriptRestrictionsSelection() const;
    const PresetList& GetRecordPresets() const { return m_recordPresets; }
    bool IsOpened() const { return m_opened; }

private:
    void SetupRestrictions(short popup, short menuID, XMenu*& menu, PresetList& presets);
    void SetFieldAccessForRecords();
    static int32_t FirstCustom(const PresetList& presets);
    int PopupPosition(short popup) const;
    void ShowPopup(short popup, int32_t item);
    void OnRestrictionsMenu(short popup, const PresetList& presets, int32_t& current);

    void OnRecordRestrictionsMenu() { OnRestrictionsMenu(kRecordsPopup, m_recordPresets, m_currentRecords); }
    void OnLayoutRestrictionsMenu() { OnRestrictionsMenu(kLayoutsPopup, m_layoutPresets, m_currentLayouts); }
    void OnValuelistRestrictionsMenu() { OnRestrictionsMenu(kValueListsPopup, m_valueListPresets, m_currentValueLists); }
    void OnScriptRestrictionsMenu() { OnRestrictionsMenu(kScriptsPopup, m_scriptPresets, m_currentScripts); }
    void OnBnClickedAllowChangePassword();
    void DisableUnenforcedOptions();
    // The first error of the commits.
    Vireo::DBError CloseCatalogues();

    Vireo::DBPrivileges& m_set;
    bool m_opened = false;
    bool m_closeSets = false;
    bool m_closeExtensions = false;
    bool m_allowChangePassword = false;
    PresetList m_recordPresets, m_layoutPresets, m_valueListPresets, m_scriptPresets;
    XMenu* m_recordMenu = nullptr;
    XMenu* m_layoutMenu = nullptr;
    XMenu* m_valueListMenu = nullptr;
    XMenu* m_scriptMenu = nullptr;
    int32_t m_currentRecords = -1, m_currentLayouts = -1, m_currentValueLists = -1, m_currentScripts = -1;
    XCheckObserver m_setting12Observer;
    XCheckObserver m_setting13Observer;
    Vireo::DBPrivilegeExtensionsCatalog& m_extensions;
    std::unique_ptr<ExtensionsByPrivilegeListData> m_extensionList;
};
