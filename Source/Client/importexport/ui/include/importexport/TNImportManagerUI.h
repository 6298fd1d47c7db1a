#pragma once

#include "Plinth/Error.h"
#include "Plinth/QuadChar.h"
#include "Trellis/TNImportManager.h"

#include <filesystem>

class TNDocWindow;

namespace Vireo {
class TNImportNativeTranslator;
struct DBFieldDefinition;
}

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
    Vireo::unistring GetNameForNewTargetTableAlias() { return GetNameForNewTargetTable(true); }

    // Names that formulas can write: attempt 0 turns every character a name
    // cannot hold into "_" (the name is final when it is then valid);
    // attempt 1 also puts "_" in front; later attempts give "_".
    static void ConvertToValidAndCalcFriendlyName(Vireo::unistring& name, unsigned attempt);
    // "Field" and the column's number from 1 (329/1303).
    static Vireo::unistring DefaultFieldName(int column);
    // The source's base name (329/1310 without one), made a valid name and,
    // with unique, one that no table or occurrence of the file has.
    Vireo::unistring GetNameForNewTargetTable(bool unique);

protected:
    Vireo::Error SpecifyMapping() override;
    // The new table from the source: named after it, a field per column;
    // from a file of this program, a copy of its table's fields.
    Vireo::Error ImportAsNewTable() override;
    bool SpecifyFirstRowIsNames(bool& names) override;

private:
    Vireo::Error ImportNativeSchema(Vireo::TNImportNativeTranslator& source);
    Vireo::Error CreateNewField(uint64_t table, int column, Vireo::unistring name, const Vireo::DBFieldDefinition& def,
        uint64_t& field);

    TNDocWindow& m_window;
};
