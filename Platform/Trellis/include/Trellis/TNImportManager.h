#pragma once

#include "Plinth/Error.h"
#include "Plinth/QuadChar.h"
#include "Plinth/unistring.h"
#include "Stratum/DBAuthenticationInfo.h"
#include "Trellis/TNExcelProfile.h"
#include "Trellis/TNImportOptions.h"
#include "Trellis/TNImportTranslator.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Vireo {

class DBFileUser;

// Runs one import: builds the translator of the source, maps its columns
// to fields, and stores its records in one transaction. The subclass of the
// user interface answers the questions; this base answers them without one.
class TNImportManager {
public:
    static constexpr int16_t kCancelled = 1;
    // An import mode this engine does not carry out.
    static constexpr int16_t kModeUnavailable = 4;
    // Records between two progress reports.
    static constexpr int64_t kProgressStride = 1000;

    explicit TNImportManager(DBFileUser& user);
    virtual ~TNImportManager();
    TNImportManager(const TNImportManager&) = delete;
    TNImportManager& operator=(const TNImportManager&) = delete;

    // Imports the file (of a type from TNTranslationData; FTAllAvailable is
    // guessed from the name) into the options' table. On any error nothing
    // of the import remains and GetErrorDetail tells what and where.
    Error PerformImport(const std::filesystem::path& source, QuadChar fileType);

    // A new translator for a type, or null for a type without one.
    static std::unique_ptr<TNImportTranslator> Construct(QuadChar fileType);
    static QuadChar GuessFileType(const std::filesystem::path& path);

    TNImportOptions& GetImportOptions() { return m_options; }
    // Whether a text source's first row holds field names; unset, it does
    // when one of its values names a field of the target table (of a new
    // table: when none of them reads as a number).
    void SetFirstRowIsNames(bool names) { m_firstRowNames = names; }
    // The account a database file of this product is read with.
    void SetSourceAuthentication(const DBAuthenticationInfo& info) { m_sourceInfo = info; }
    // The worksheet or range a workbook is read from: without asking, or
    // offered as the stored choice when ask is set.
    void SetWorksheetChoice(const TNExcelProfile& profile, bool ask = false)
    {
        m_worksheet = profile;
        m_askWorksheet = ask;
    }
    TNImportTranslator* GetTranslator() { return m_translator.get(); }
    DBFileUser& GetFileUser() { return *m_user; }
    // Called every kProgressStride records with the progress so far and its
    // end; false cancels the import.
    void SetProgress(std::function<bool(int64_t done, int64_t end)> progress) { m_progress = std::move(progress); }

    int64_t GetAddedCount() const { return m_added; }
    int64_t GetUpdatedCount() const { return m_updated; }
    // The records the last import added or updated, each once.
    const std::vector<uint64_t>& GetStoredRecords() const { return m_stored; }
    // Records with values beyond the mapped columns (their extra values are
    // not stored), and the lines they begin at.
    int64_t GetLongRecordCount() const { return int64_t(m_longLines.size()); }
    const std::vector<int64_t>& GetLongRecordLines() const { return m_longLines; }
    const unistring& GetErrorDetail() const { return m_errorDetail; }
    const std::filesystem::path& GetSource() const { return m_source; }

    // The orders the map can be rebuilt in: fields that take data come
    // first, then calculations and summaries.
    enum FieldOrder { kCreationOrder = 1, kNameOrder = 2, kTypeOrder = 3 };
    // The map lists every field of the target table once, the field at
    // position j receiving source column j.
    Error RebuildOrder(FieldOrder order);
    // Each field named by a column goes to that column's place; the other
    // fields fill the places left, not imported.
    Error ReorderByNameMatching();
    // The entry a field gets at a place: imported when it takes data and
    // the place has a source column.
    TNImportFieldMapEntry GetDefaultMapping(size_t place, uint64_t field) const;
    // Whether the field stores what is imported (not a calculation or summary).
    bool CanReceiveData(uint64_t field) const;

protected:
    // The translator of a source type; the user interface's answers for
    // the types whose reading asks the user.
    virtual std::unique_ptr<TNImportTranslator> CreateTranslator(QuadChar fileType) { return Construct(fileType); }
    // Asked when the first row's role was not set, with the guess; false
    // cancels the import.
    virtual bool SpecifyFirstRowIsNames(bool&) { return true; }
    // The map of columns to fields; the default pairs columns with fields
    // by name when the source names them, else in creation order.
    virtual Error SpecifyMapping() { return GenerateDefaultMapping(); }
    Error GenerateDefaultMapping();
    // Makes the options' new table from the source's columns.
    virtual Error ImportAsNewTable();
    // The name of a new table made from a source, unique in the file.
    unistring NewTableName(const std::filesystem::path& source) const;

private:
    Error StoreRecords();
    std::vector<uint64_t> TargetFields(FieldOrder order) const;
    bool GuessFirstRowIsNames();
    Error Failed(Error e, const char* what);
    // A record the engine refused, naming the field.
    Error ValueFailed(Error e);

    DBFileUser* m_user;
    TNImportOptions m_options;
    std::unique_ptr<TNImportTranslator> m_translator;
    std::filesystem::path m_source;
    std::function<bool(int64_t, int64_t)> m_progress;
    std::optional<bool> m_firstRowNames;
    DBAuthenticationInfo m_sourceInfo;
    std::optional<TNExcelProfile> m_worksheet;
    bool m_askWorksheet = false;
    int64_t m_added = 0;
    int64_t m_updated = 0;
    std::vector<uint64_t> m_stored;
    std::vector<int64_t> m_longLines;
    unistring m_errorDetail;
};

}
