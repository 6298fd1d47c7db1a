#pragma once

#include "Stratum/DBCatalogMember.h"
#include "Stratum/DBError.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <optional>

namespace Vireo {

class DBSchema;

// One value list of a file's catalogue, edited as a catalogue member. Lists
// of custom values keep their values as one text, written through while
// the list is open and put back by Abort (the catalogue itself must be
// open for editing, or in direct mode).
class DBValueList : public DBCatalogMember {
public:
    enum Type : int16_t { kCustomValues = 0, kFieldValues = 1, kExternal = 2 };

    DBValueList(DBSchema& schema, uint64_t key);
    DBValueList(DBSchema& schema, const HBAbstractKey& key);
    ~DBValueList() override;

    uint64_t GetListKey() const { return GetKey().GetSerialKeyValue(); }
    DBSchema& GetSchema() const { return m_schema; }
    Type GetType() const { return kCustomValues; }

    bool HasCustomListData() const;
    DBError GetCustomListData(unistring& out) const;
    // Error 200 unless the list is open.
    DBError SetCustomListData(const unistring& text);

    // Opens the list for an edit of its values: error 3 when the list is
    // gone, 200 when the catalogue is not open.
    DBError OpenCustomListEdit();
    bool IsCustomListEditOpen() const { return IsOpen(); }
    // Refuses a list that through other lists takes its values from
    // itself; lists of custom values or of field values refer to none.
    DBError CycleCheck() const { return {}; }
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
