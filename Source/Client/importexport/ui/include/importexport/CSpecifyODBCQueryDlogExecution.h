#pragma once

#include "importexport/CSpecifyODBCQueryDlogBase.h"

// The statement of an ODBC import as it runs: the text, or the stored
// calculation shown; the query builder opens for a text.
class CSpecifyODBCQueryDlogExecution : public CSpecifyODBCQueryDlogBase {
public:
    static constexpr unsigned kTemplate = 5507;
    explicit CSpecifyODBCQueryDlogExecution(Vireo::TNImportODBC& translator)
        : CSpecifyODBCQueryDlogBase(kTemplate, translator)
    {
    }
};
