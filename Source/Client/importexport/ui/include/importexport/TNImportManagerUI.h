#pragma once

#include "Plinth/Error.h"
#include "Plinth/QuadChar.h"
#include "Trellis/TNImportManager.h"

#include <filesystem>

class TNDocWindow;

// One import of records into the window's table, asking the user: the
// source file, whether its first row names the fields, the mapping; and
// telling what was done.
class TNImportManagerUI : public Vireo::TNImportManager {
public:
    explicit TNImportManagerUI(TNDocWindow& window);

    // From the source's panel to the summary; error 1 when the user cancels.
    Vireo::Error Run(Vireo::QuadChar fileType);

    // The panel for the source; error 1 when cancelled.
    Vireo::Error SpecifyImportFile(std::filesystem::path& path, Vireo::QuadChar& fileType, bool& chosen);
    void DoSummary(const Vireo::unistring& sourceText);

    // The mapping dialog's new table: made in the import's transaction from
    // the source's columns, and the name it gets.
    Vireo::Error MakeNewTable() { return ImportAsNewTable(); }
    Vireo::unistring GetNameForNewTargetTableAlias() const { return NewTableName(GetSource()); }

protected:
    Vireo::Error SpecifyMapping() override;
    bool SpecifyFirstRowIsNames(bool& names) override;

private:
    TNDocWindow& m_window;
};
