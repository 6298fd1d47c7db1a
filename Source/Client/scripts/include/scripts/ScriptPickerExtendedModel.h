#pragma once

#include "scripts/ScriptPickerModel.h"

#include "schema/DataSourceUIModel.h"

#include "Plinth/unistring.h"
#include "Stratum/DBError.h"

#include <cstdint>
#include <memory>

namespace Vireo {
class DBCatalog;
class TNScriptCatalog;
}

// Choosing a script of the current file or of a file the current file
// references (data source key 0 is the current file), with a parameter
// calculation. The parameter text is written whenever it is checked.
class ScriptPickerExtendedModel : public ScriptPickerModel {
public:
    ScriptPickerExtendedModel(TNAppFileUser& file, Vireo::TNScript::Key& scriptKey, uint64_t& dataSourceKey,
        Vireo::unistring& parameterText, bool allowManage);
    ~ScriptPickerExtendedModel() override;

    // A tree over the scripts of the data source now chosen.
    void NewTree();
    bool IsFolder(size_t row) const override;
    // Null when the chosen data source is not an open file.
    const Vireo::TNScriptCatalog* GetScriptCatalog() const;
    DataSourceUIModel& GetDataSources() { return m_dataSources; }
    void SetDataSourceKey(uint64_t key) { m_dataSourceKey = key; }
    const Vireo::unistring& GetParameterText() const { return m_parameterText; }
    void SetParameterText(const Vireo::unistring& text) { m_parameterText = text; }
    // Checks a parameter formula; on success text takes its normal form.
    Vireo::DBError CheckParameter(Vireo::unistring& text) const;
    // Stores the text as the parameter and edits it in the calculation
    // dialog; true after OK, the text then holding the new formula.
    bool EditCalculation(Vireo::unistring& text);

private:
    uint64_t& m_dataSourceKey;
    std::unique_ptr<Vireo::DBCatalog> m_fileReferences;
    DataSourceUIModel m_dataSources;
    Vireo::unistring& m_parameterText;
};
