#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/unistring.h"

namespace Vireo {
class DBTableAliasCatalog;
class DBValueList;
struct DBFieldSpec;
}

// The name of a value list's field as its texts show it; "<unknown>"
// for none.
Vireo::unistring GetFieldName(const Vireo::DBTableAliasCatalog* aliases, const Vireo::DBFieldSpec& spec);

// Edits one value list: its name and where its values come from, custom
// values typed here or the values of fields. It opens the value-list
// catalogue when nobody has; the Manage Value Lists dialog keeps or drops
// the catalogue's changes.
class EditValueListDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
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
    void ReadFieldSpec();
    void OnCustomRadio();
    void OnFieldRadio();
    void OnSpecifyFieldButton();
    void ReadTextItems();
    Vireo::DBError SaveTextItems();

    Vireo::DBValueList& m_list;
    bool m_listOpen = false;
    Vireo::DBTableAliasCatalog* m_aliases;
};
