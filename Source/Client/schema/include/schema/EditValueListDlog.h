#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/unistring.h"

#include "Stratum/DBFileUser.h"

#include <cstdint>
#include <memory>

namespace Vireo {
class DBFileRefCatalog;
class DBTableAliasCatalog;
class DBValueList;
struct DBFieldSpec;
}

// The name of a value list's field as its texts show it; "<unknown>"
// for none.
Vireo::unistring GetFieldName(const Vireo::DBTableAliasCatalog* aliases, const Vireo::DBFieldSpec& spec);
// The file a file reference of the catalogue names, when it is open. Only
// a user's choice passes open, and only the outermost of nested calls
// opens the file (through its login): opening it can lead back here.
bool GetReferencedFileUserByKey(Vireo::DBFileUserPtr& out, Vireo::DBFileRefCatalog& references, uint64_t key,
    bool open = false);
// For a list of another file that is open: the name of the list there
// ("<unknown>" when it has none) and the file's name. False otherwise,
// the texts left as they are.
bool GetExternalValueListNames(const Vireo::DBValueList& list, Vireo::unistring& listName,
    Vireo::unistring& fileName);

// Edits one value list: its name and where its values come from, custom
// values typed here, the values of fields, or a value list of another file
// that is open (or that the user opens by choosing its file reference). It opens the value-list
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
    // Shows the value lists of the file the reference names; OK waits for
    // one while the list is of another file.
    void ReadExternalSpec(uint64_t reference, bool open = false);
    void OnExternalListRadio();
    void OnExternalFileRefMenu();
    void OnExternalValueListMenu();
    void ReadFieldSpec();
    void OnCustomRadio();
    void OnFieldRadio();
    void OnSpecifyFieldButton();
    void ReadTextItems();
    Vireo::DBError SaveTextItems();

    Vireo::DBValueList& m_list;
    bool m_listOpen = false;
    Vireo::DBTableAliasCatalog* m_aliases;
    std::unique_ptr<Vireo::DBFileRefCatalog> m_references;
    uint64_t m_shownReference = 0;
    Vireo::DBFileUserPtr m_referenced;
    bool m_externalShown = false;
};
