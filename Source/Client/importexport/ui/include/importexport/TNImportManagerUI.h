#pragma once

#include "Plinth/Error.h"
#include "Plinth/QuadChar.h"
#include "Trellis/TNImportManager.h"

#include <filesystem>

class TNDocWindow;

namespace Vireo {
class TNFileUser;
class TNImportNativeTranslator;
struct DBFieldDefinition;
}

// One import of records into the window's table, asking the user: the
// source file, whether its first row names the fields, the mapping; and
// telling what was done.
class TNImportManagerUI : public Vireo::TNImportManager {
public:
    explicit TNImportManagerUI(TNDocWindow& window);
    // An import into a file without a window yet, with no mapping to ask:
    // every column of the source goes into a new table.
    explicit TNImportManagerUI(Vireo::TNFileUser& file);

    // A file of another kind opened as a database: a new file beside it
    // (confirmed in the save panel) or at target's place under a free name,
    // holding a table of the source's columns with its records, a form and
    // a list; its window shows the list, or closes when done. 1 when the
    // panel is cancelled, 711 for a type without a translator, 817 for XML,
    // 2022 when new files are not allowed; a failed import removes the file.
    static Vireo::Error PerformOpenFileImport(const std::filesystem::path& source, Vireo::QuadChar fileType,
        const std::filesystem::path* target, bool closeWhenDone);
    // The new file's path: the source's with the database extension, free
    // in the target's folder when one is given.
    static bool CreateConversionFileSpec(const std::filesystem::path& source, std::filesystem::path& newFile,
        const std::filesystem::path* target);

    // From the source's panel to the summary; error 1 when the user cancels.
    Vireo::Error Run(Vireo::QuadChar fileType);

    // The panel for the source (none for a folder or an XML source, which
    // their imports ask for); error 1 when cancelled.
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
    // A folder's files are read by the folder import, an XML source by the
    // XML import: each asks for its source and options itself.
    std::unique_ptr<Vireo::TNImportTranslator> CreateTranslator(Vireo::QuadChar fileType) override;
    Vireo::Error SpecifyMapping() override;
    // The new table from the source: named after it, a field per column;
    // from a file of this program, a copy of its table's fields.
    Vireo::Error ImportAsNewTable() override;
    bool SpecifyFirstRowIsNames(bool& names) override;

private:
    Vireo::Error ImportNativeSchema(Vireo::TNImportNativeTranslator& source);
    Vireo::Error CreateNewField(uint64_t table, int column, Vireo::unistring name, const Vireo::DBFieldDefinition& def,
        uint64_t& field);

    TNDocWindow* m_window = nullptr;
    bool m_askMapping = true;
};
