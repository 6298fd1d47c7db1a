#pragma once

#include "Stratum/DBCatalog.h"

namespace Vireo {

class DBSchema;

// The value lists of a file.
class DBValueListCatalog : public DBCatalog {
public:
    DBValueListCatalog(DBFile& file, DBSchema& schema);

    DBSchema& GetSchema() const { return *m_schema; }
    // True when this user may change the file's value lists.
    bool AnyValueListEditable() const;

private:
    DBSchema* m_schema;
};

}
