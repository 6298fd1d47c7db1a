#pragma once

#include "importexport/SpecifySQLModel.h"

#include "Plinth/Error.h"

#include <cstdint>

class TNDocWindow;

namespace Vireo {
class TNODBCConnProfile;
struct TNScriptStep;
}

// The statement of an Execute SQL step. In step mode it is the step's own
// (its data source chosen as an import step's is); in run-time mode, with
// the running step's connection profile, the text confirmed goes into the
// profile and the data source is asked for on OK.
class NovaSpecifySQLModel : public SpecifySQLModel {
public:
    NovaSpecifySQLModel(TNDocWindow& window, Vireo::TNScriptStep& step, Vireo::TNODBCConnProfile* profile);

    bool IsRuntimeMode() const override { return m_runtimeMode; }
    bool GetSQLQuery(int& type, Vireo::unistring& dataSourceName, Vireo::unistring& query) override;
    bool SetSQLQuery(int type, const Vireo::unistring& dataSourceName, const Vireo::unistring& query) override;
    bool SpecifyDSN(Vireo::unistring& dataSourceName) override;
    bool SpecifyCalc(Vireo::unistring& text) override;
    virtual bool SaveSettings();

    const Vireo::unistring& GetResultText() const { return m_resultText; }

private:
    // Run-time mode: the data source (and login) of the profile.
    Vireo::Error GetDSN(Vireo::unistring& dataSourceName);

    TNDocWindow& m_window;
    Vireo::TNScriptStep& m_step;
    bool m_runtimeMode;
    uint64_t m_contextKey = 0;
    Vireo::unistring m_calcText;
    Vireo::unistring m_resultText;
    Vireo::TNODBCConnProfile* m_profile;
};
