#pragma once

#include "Stratum/DBError.h"
#include "Plinth/unistring.h"

#include <cstdint>

namespace Vireo {

class DBCatalog;
class DBSchema;

// One value list of a file's catalogue. Lists of custom values keep their
// values as one text; an edit of that text is started, then committed or
// aborted (the catalogue itself must be open for editing).
class DBValueList {
public:
    enum Type : int16_t { kCustomValues = 0, kFieldValues = 1, kExternal = 2 };

    DBValueList(DBSchema& schema, uint64_t key);
    ~DBValueList();

    uint64_t GetKey() const { return m_key; }
    DBSchema& GetSchema() const { return m_schema; }
    DBCatalog& GetCatalog() const;
    bool Exists() const;
    Type GetType() const { return kCustomValues; }
    unistring GetName() const;

    bool HasCustomListData() const;
    DBError GetCustomListData(unistring& out) const;
    DBError SetCustomListData(const unistring& text);

    // Error 3 when the list is gone, 200 when the catalogue is not open.
    DBError OpenCustomListEdit();
    bool IsCustomListEditOpen() const { return m_editOpen; }
    DBError Commit(bool validate = false);
    // Puts the text back as it was when the edit began.
    void Abort();

private:
    DBSchema& m_schema;
    uint64_t m_key;
    bool m_editOpen = false;
    unistring m_saved;
};

}
