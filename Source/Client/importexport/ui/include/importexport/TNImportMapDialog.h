#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "Trellis/TNImportOptions.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CMacListCtrl;
class TNImpUserFieldListData;
class TNImportManagerUI;
class XMenu;
struct MacNMHDR;

// Pairs the source's columns with the target table's fields: the user
// arranges the fields, sets each place imported, not imported or matched,
// chooses the import action and the text's character set, and browses the
// source's records. The manager's options are edited in place; OK checks
// them, Cancel gives up the import.
class TNImportMapDialog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 5039;
    enum Arrangement { kMatchingNames = 1, kLastOrder = 2, kCreation = 3, kNames = 4, kTypes = 5, kCustom = 6 };
    enum Action { kNoAction = 0, kAdd = 1, kUpdateExisting = 2, kUpdateMatching = 3 };

    explicit TNImportMapDialog(TNImportManagerUI& manager);
    ~TNImportMapDialog() override;

    bool OnInitDialog() override;
    void OnOK() override;
    Vireo::unistring GetHelpContextID() const override { return u"HID_IMPORTMAPPING"; }

    int GetArrangement() const { return m_arrangement; }
    int64_t GetRecordShown() const { return m_record; }
    TNImpUserFieldListData& GetListData() { return *m_data; }

private:
    void OnListClick(MacNMHDR* header, int64_t* result);
    void OnListKeydown(MacNMHDR* header, int64_t* result);
    void OnImportActionMenu(unsigned id);
    void OnPrevRecordButton();
    void OnNextRecordButton();
    void OnCharacterSetMenu();
    void OnImportMapViewMenu();
    void OnToggleAddNonMatching();
    void OnToggleDataHasHeaders();

    void OnListReorder();
    // The target pop-up: the table the import started with, or a new table
    // made from the source's columns (dropped again when the first is chosen).
    void OnTargetTableMenu();
    void SetupTargetTable();
    Vireo::Error MakeNewTable();
    void DropNewTable();
    void TargetTableChanged();
    void RemakeNewTable();
    bool ConfirmImportOptions();
    void RefreshFieldList();
    void UpdateFieldMapping();
    void ToggleColumnImportType(int row);
    void ToggleSelectedItems();
    bool CanToggle(int row) const;
    void SetImportAction(Action action);
    void SetupImportActionMenu();
    void SetupCharacterSet();
    Vireo::Error SetCharacterSet(int16_t code);
    Vireo::Error ReloadSource();
    void LoadSourceData(int64_t record);
    void UpdateRecordText();
    void EnableMatchingNames();
    bool FirstRowIsData() const;
    bool FirstRowChoiceAvailable() const;
    CMacListCtrl* List() const;

    TNImportManagerUI& m_manager;
    Vireo::TNImportOptions& m_options;
    std::unique_ptr<TNImpUserFieldListData> m_data;
    std::vector<Vireo::TNImportFieldMapEntry> m_lastOrder;
    std::vector<Vireo::TNImportFieldMapEntry> m_customOrder;
    int m_arrangement = kCreation;
    Action m_action = kNoAction;
    // Source records read so far, by number from 1; 0 is the field names.
    std::map<int64_t, std::vector<Vireo::unistring>> m_cache;
    int64_t m_record = 0;
    int64_t m_read = 0;
    int64_t m_count = -1;
    bool m_mayCreate = false;
    bool m_mayEdit = false;
    XMenu* m_arrangeMenu = nullptr;
    XMenu* m_charsetMenu = nullptr;
    uint64_t m_initialTable = 0;
    std::vector<Vireo::TNImportFieldMapEntry> m_initialMap;
    // The occurrence of the new table while it is chosen, else 0.
    uint64_t m_newTable = 0;
};
