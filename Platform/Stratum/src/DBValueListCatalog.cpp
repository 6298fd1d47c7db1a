/*
 * Ties the value list catalog to a file and schema; editing is allowed unless the file is
 * read-only.
 */
#include "Stratum/DBValueListCatalog.h"

#include "Stratum/DBFile.h"

namespace Vireo {

DBValueListCatalog::DBValueListCatalog(DBFile& file, DBSchema& schema)
    : DBCatalog(file, DBCatalogKeys::kValueLists)
    , m_schema(&schema)
{
}

bool DBValueListCatalog::AnyValueListEditable() const { return !GetFile().IsReadOnly(); }

}
