#pragma once

#include "scripts/ScriptPickerModel.h"

#include "schema/DataSourceUIModel.h"

#include "Plinth/unistring.h"
#include "Stratum/DBError.h"
#include "Stratum/DBFileUser.h"

#include <cstdint>
#include <memory>

namespace Vireo {
class DBFileRefCatalog;
class DBFileReference;
class TNScriptCatalog;
}

// Choosing a script of the current file or of a file the current file
// references (data source key 0 is the current file), with a parameter
// calculation. The parameter text is written whenever it is checked.
class ScriptPickerExtendedModel : public ScriptPickerModel {
public:
    ScriptPickerExtendedModel(DSFileUser& file, Vireo::TNScript::Key& scriptKey, uint64_t& dataSourceKey,
        Vireo::unistring& parameterText, bool allowManage);
    ~ScriptPickerExtendedModel() override;

    // A tree over the scripts of the data source now chosen.
    void NewTree();
    bool IsFolder(size_t row) const override;
    // Null when the chosen data source is not an open file: showing the
    // list never opens one.
    const Vireo::TNScriptCatalog* GetScriptCatalog() const;
    // Opens the file of the chosen data source when it is not open, with
    // its login (1 when the login is cancelled).
    Vireo::DBError OpenChosenSource();
    DataSourceUIModel& GetDataSources() { return m_dataSources; }
    // Manage Data Sources over the file's references, from the pop-up's
    // define item: after OK the reference it left selected is chosen when
    // the pop-up offers it, else the choice before stays. True when the
    // choice changed.
    bool ManageDataSources();
    void SetDataSourceKey(uint64_t key) { m_dataSourceKey = key; }
    const Vireo::unistring& GetParameterText() const { return m_parameterText; }
    void SetParameterText(const Vireo::unistring& text) { m_parameterText = text; }
    // Checks a parameter formula; on success text takes its normal form.
    Vireo::DBError CheckParameter(Vireo::unistring& text) const;
    // Stores the text as the parameter and edits it in the calculation
    // dialog; true after OK, the text then holding the new formula.
    bool EditCalculation(Vireo::unistring& text);

private:
    // The chosen file reference; null for the current file.
    std::unique_ptr<Vireo::DBFileReference> ChosenReference() const;

    uint64_t& m_dataSourceKey;
    std::unique_ptr<Vireo::DBFileRefCatalog> m_fileReferences;
    // The other file whose scripts are shown, held while they are.
    mutable Vireo::DBFileUserPtr m_source;
    DataSourceUIModel m_dataSources;
    Vireo::unistring& m_parameterText;
};
