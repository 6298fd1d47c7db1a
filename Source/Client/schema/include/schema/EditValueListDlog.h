#pragma once

#include "dialogs/CTNDialog.h"

namespace Vireo {
class DBTableAliasCatalog;
class DBValueList;
}

// Edits one value list: its name and its values. It opens the value-list
// catalogue when nobody has; the Manage Value Lists dialog keeps or drops
// the catalogue's changes.
class EditValueListDlog : public CTNDialog {
public:
    static constexpr uint32_t kTemplate = 8210;
    enum : int {
        kNameEdit = 101,
        kFieldRadio = 102,
        kExternalRadio = 103,
        kCustomRadio = 104,
        kValuesEdit = 105,
        kSpecifyFields = 106,
        kFieldsText = 107,
        kFileReference = 108,
        kExternalList = 109,
        kExternalLabel = 112,
    };
    static constexpr long kMaxName = 100, kMaxValues = 30000;

    EditValueListDlog(Vireo::DBValueList& list, Vireo::DBTableAliasCatalog* aliases);
    ~EditValueListDlog() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool IsWPF() const override { return false; }
    // Handed on to the dialog of field-based lists.
    Vireo::DBTableAliasCatalog* GetTableAliasCatalog() const { return m_aliases; }

private:
    void AbleItems();
    void ReadTextItems();
    Vireo::DBError SaveTextItems();

    Vireo::DBValueList& m_list;
    bool m_listOpen = false;
    Vireo::DBTableAliasCatalog* m_aliases;
};
