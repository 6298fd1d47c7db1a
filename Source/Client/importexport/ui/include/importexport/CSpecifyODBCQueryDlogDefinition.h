#pragma once

#include "importexport/CSpecifyODBCQueryDlogBase.h"

#include "framework/XWndObserver.h"

namespace Vireo {
class DBFileUser;
}

// The statement of an ODBC import as it is defined: literal text, checked
// on the source and open to the query builder, or a calculation in the
// imported-into file.
class CSpecifyODBCQueryDlogDefinition : public CSpecifyODBCQueryDlogBase {
public:
    static constexpr unsigned kTemplate = 5506;
    CSpecifyODBCQueryDlogDefinition(Vireo::TNImportODBC& translator, Vireo::DBFileUser& fileUser);
    ~CSpecifyODBCQueryDlogDefinition() override;

protected:
    void On_ODBCCalcButtonHit() override;
    void On_ODBCCalcRadioHit() override;
    void OnUseTextRadioHit() override;

private:
    XRadioObserver m_calcObserver;
    XRadioObserver m_textObserver;
    Vireo::DBFileUser& m_fileUser;
};
