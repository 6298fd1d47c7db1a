#pragma once

#include "Plinth/Error.h"
#include "Plinth/Geometry.h"
#include "Plinth/QuadChar.h"
#include "Trellis/TNBatchFileProfile.h"
#include "Trellis/TNExcelProfile.h"
#include "Trellis/TNImportLinkToInfo.h"
#include "Trellis/TNImportManager.h"
#include "Trellis/TNODBCConnProfile.h"
#include "Trellis/TNXMLImportProfile.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class TNDocWindow;
class TSelectionAttrs;

namespace Vireo {
class TNFileUser;
class TNLayout;
struct TNScriptStep;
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
    // A file the user chose to import again later goes to DoLinkToImport.
    Vireo::Error Run(Vireo::QuadChar fileType);

    // A recurring import of the link's source: after the automatic-import
    // dialog, its records into a new table, then a script that deletes and
    // imports them again, run when the new table's layout is entered and
    // from a button in its header. Cancel in the dialog makes nothing.
    virtual Vireo::Error DoLinkToImport(Vireo::QuadChar fileType);
    Vireo::TNImportLinkToInfo& GetLinkToInfo() { return m_link; }
    // A text source's Unicode header decides its character set; other
    // sources keep the one set (-1: found from the source).
    int16_t GetRecommendedCharacterSet(Vireo::QuadChar fileType);
    // The new table's fields are marked as filled by a recurring import.
    Vireo::Error LinkToModifyTable();
    // Error 1 while the window still shows the starting layout.
    Vireo::Error CreateLinkToScript(uint32_t startingLayout, uint32_t& newScript);
    Vireo::Error LinkToModifyLayout(uint32_t script, uint32_t startingLayout);
    // The extent of a text in the attributes' normal style, with room
    // for its frame: (0, 0, w + w / length, size + size / 4).
    Vireo::XRect LinkToModifyLayout_TextRect(const TSelectionAttrs& attrs, const Vireo::unistring& text);
    // The button's place for a text extent: at the grid point nearest the
    // layout's origin, with a margin.
    Vireo::XRect LinkToModifyLayout_ButtonRect(Vireo::XRect& rect) const;
    void LinkToModifyLayout_AddButton(Vireo::TNLayout& layout, uint32_t script, const Vireo::XRect& button,
        const TSelectionAttrs& attrs);
    // The global variable a recurring import's script sets once it ran.
    static Vireo::unistring LinkToVariableName(uint64_t occurrence);

    // Settings of an Import Records step: its file type (with the bit that
    // says it has one), its import options as text and whether the source's
    // first row names the fields.
    static constexpr uint16_t kStepFileType = 44;
    static constexpr uint32_t kStepHasFileType = 0x20;
    static constexpr uint16_t kStepImportOptions = 45;
    static constexpr uint16_t kStepFirstRowNames = 46;
    // Text: the options of a folder source ("enclosed=0;pictures=1;reference=0").
    static constexpr uint16_t kStepSourceOptions = 47;
    // An XML source: its kind (1 files, 2 a web address, 3 a calculation
    // giving the file's path), the style sheet's kind (0 none, then as the
    // source's), the style sheets tried in turn, the two calculations and
    // the two web addresses.
    static constexpr uint16_t kStepXMLSource = 48, kStepXSLSource = 49, kStepXSLPaths = 50, kStepXMLCalc = 51,
                              kStepXSLCalc = 52, kStepXMLAddress = 59, kStepXSLAddress = 60;
    // An ODBC source: the data source, the statement as text or, with kind
    // 1, the calculation giving it. No login is kept.
    static constexpr uint16_t kStepDataSource = 53, kStepQuery = 54, kStepQueryKind = 55, kStepQueryCalc = 56;
    // A workbook's worksheet or named range: its index (a name's with
    // TNExcelProfile::kNamedRange) and its name.
    static constexpr uint16_t kStepWorksheetIndex = 57, kStepWorksheetName = 58;
    // The source options of an Import Records step of the file type in its
    // translator's options dialog: the step's own when it reads that type,
    // else the defaults; the profile flags are added to an ODBC source's.
    // On OK the step keeps the paths, the type and the options; 1 when
    // cancelled, 700 for a type without such options.
    static Vireo::Error EditProfile(Vireo::DBFileUser& file, Vireo::QuadChar fileType, Vireo::TNScriptStep& step,
        uint16_t profileFlags = 0);
    // An Import Records step into the window's table: the first of the
    // step's files that exists, with the options it keeps (an XML source
    // through the style sheet given); the mapping dialog only when the step
    // shows dialogs.
    static Vireo::Error PerformScriptImport(TNDocWindow& window, const Vireo::TNScriptStep& step,
        const std::vector<std::filesystem::path>& files, const std::filesystem::path& styleSheet = {});
    // The XML source options an Import Records step keeps.
    static Vireo::TNXMLImportProfile GetStepXMLProfile(const Vireo::TNScriptStep& step);
    // The ODBC source a step keeps; false when it keeps none.
    static bool GetStepODBCProfile(const Vireo::TNScriptStep& step, Vireo::TNODBCConnProfile& profile);
    static void SetStepODBCProfile(Vireo::TNScriptStep& step, const Vireo::TNODBCConnProfile& profile);
    // The worksheet or range a step keeps; false when it keeps none.
    static bool GetStepWorksheet(const Vireo::TNScriptStep& step, Vireo::TNExcelProfile& profile);
    static void SetStepWorksheet(Vireo::TNScriptStep& step, const Vireo::TNExcelProfile& profile);
    // The statement a running step's query calculation gives, each
    // paragraph separator a carriage return; empty when it cannot be solved.
    static Vireo::unistring SolveStepQuery();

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

    std::vector<Vireo::TNScriptStep> LinkToScriptSteps(const Vireo::unistring& context);

    TNDocWindow* m_window = nullptr;
    bool m_askMapping = true;
    Vireo::TNImportLinkToInfo m_link;
    // A script step's folder options: its folder import asks nothing.
    std::optional<Vireo::TNBatchFileProfile> m_stepBatchProfile;
    // A script step's XML source: its import asks nothing.
    std::optional<Vireo::TNXMLImportProfile> m_stepXMLProfile;
    // A script step's ODBC source: its import asks nothing.
    std::unique_ptr<Vireo::TNODBCConnProfile> m_stepODBCProfile;
    Vireo::QuadChar m_linkType;
};
