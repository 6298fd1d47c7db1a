#pragma once

#include "Stratum/DBCatalogMember.h"
#include "Stratum/DBError.h"
#include "Stratum/DBFieldSpec.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Vireo {

class DBFileUser;
class DBSchema;

// One value list of a file's catalogue, edited as a catalogue member. Lists
// of custom values keep their values as one text, written through while
// the list is open and put back by Abort (the catalogue itself must be
// open for editing, or in direct mode). Lists of field values keep where
// their values come from; those settings are kept until Commit.
class DBValueList : public DBCatalogMember {
public:
    enum Type : int16_t { kCustomValues = 0, kFieldValues = 1, kExternal = 2 };
    enum Option : uint16_t { kOnlyRelated = 0x01, kSortBySecond = 0x02, kOnlySecond = 0x04 };
    // A re-sort of the values by the rules of a language.
    struct SortEntry {
        uint8_t order = 0;
        uint32_t language = 0;
        bool operator==(const SortEntry&) const = default;
    };
    using SortSpec = std::vector<SortEntry>;
    // Where a list of field values takes them from; a field of 0 is none.
    struct FieldSource {
        DBFieldSpec primary, secondary;
        uint16_t options = 0;
        uint64_t startAlias = 0; // the occurrence related values start from
        SortSpec sort;
        bool operator==(const FieldSource&) const = default;
        std::vector<uint8_t> Encode(Type type) const;
        // False for a record this engine cannot read.
        static bool Decode(const std::vector<uint8_t>& bytes, Type& type, FieldSource& out);
    };

    DBValueList(DBSchema& schema, uint64_t key);
    DBValueList(DBSchema& schema, const HBAbstractKey& key);
    ~DBValueList() override;

    uint64_t GetListKey() const { return GetKey().GetSerialKeyValue(); }
    DBSchema& GetSchema() const { return m_schema; }
    // One value: what is stored and what is shown for it.
    struct Item {
        unistring value, label;
    };
    // The values as a record sees them (context occurrence and record; 0
    // for none): custom values as they stand; field values from the first
    // field's index in its order, only those of the records related to the
    // record of the start occurrence when the list says so, shown with (or
    // as) the second field where there is one.
    // A list of another file gives that list's values while the file is
    // open (none otherwise); reading never opens a file.
    DBError ReadItems(DBFileUser& user, uint64_t contextAlias, uint64_t rid, std::vector<Item>& out) const;

    // Lists of files before field values were kept hold custom values.
    Type GetType() const;
    DBError SetType(Type type);
    FieldSource GetFieldSource() const;
    DBFieldSpec GetPrimaryField() const { return GetFieldSource().primary; }
    DBFieldSpec GetSecondaryField() const { return GetFieldSource().secondary; }
    bool HasSecondaryField() const { return GetFieldSource().secondary.field != 0; }
    uint16_t GetOptions() const { return GetFieldSource().options; }
    uint64_t GetStartTable() const { return GetFieldSource().startAlias; }
    SortSpec GetSortSpec() const { return GetFieldSource().sort; }
    DBError SetSortSpec(const SortSpec& sort);
    // The type and all the field settings at once.
    DBError SetFieldSource(Type type, const FieldSource& source);

    // A list of another file: the key of the file reference (of this
    // list's file) and of the list in the file it names; 0 when not set.
    uint64_t GetExternalFileReference() const;
    uint64_t GetExternalValueListKey() const;
    // The list then takes the other list's values (type kExternal).
    DBError SetExternal(uint64_t fileReference, uint64_t valueList);

    bool HasCustomListData() const;
    DBError GetCustomListData(unistring& out) const;
    // Error 200 unless the list is open.
    DBError SetCustomListData(const unistring& text);

    // Opens the list for an edit of its values: error 3 when the list is
    // gone, 200 when the catalogue is not open.
    DBError OpenCustomListEdit();
    bool IsCustomListEditOpen() const { return IsOpen(); }
    // Refuses (kValueListCycle) a list of field values whose field takes
    // its values from this same list by its validation, and a list of
    // another file that leads back to itself through the lists of the open
    // files it names (as user reaches them; a file not open ends the check).
    DBError CycleCheck() const;
    DBError CycleCheck(DBFileUser& user) const;
    DBError Commit() override;
    DBError Commit(bool) { return Commit(); }
    // Puts the values back as they were when the edit began.
    void Abort() override;

private:
    DBSchema& m_schema;
    // The values when the first change of this edit was made.
    std::optional<unistring> m_saved;
};

}
