#pragma once

#include "Plinth/Error.h"
#include "Plinth/QuadChar.h"
#include "Plinth/unistring.h"
#include "Stratum/DBField.h"
#include "Trellis/TNExportOptions.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Vireo {

class DBRowSet;
class DBTableProxy;
class TNFileUser;
class TNLayout;
struct BaseExtendedAttrs;

// Writes the records of a set to a file: tab-separated, comma-separated,
// merge or HTML text, a dBASE table, an Excel 2007 workbook, XML in the records
// grammar (Resources/xml/records.rng), optionally through a style sheet, or a
// new database file with one table. The file is written beside its place under a
// temporary name and takes its place only when complete, so a failed or
// cancelled export leaves no partial file and keeps the one it was to
// replace.
class TNExportManager {
public:
    static constexpr int16_t kCancelled = 1;
    static constexpr int16_t kUnwritable = 100;
    static constexpr int16_t kUnknownType = 3;
    static constexpr int16_t kBadSheetName = 4;
    static constexpr int16_t kTooManyRows = 5;
    // The records or fields exceed the workbook's limits: as many as fit
    // are written and the file is kept.
    static constexpr int16_t kOverLimits = 736;
    static constexpr int16_t kBadStyleSheet = 6;
    // A new database file needs the exporter's own account to give it.
    static constexpr int16_t kNoAccountToGive = 7;
    static constexpr int64_t kProgressStride = 1000;

    TNExportOptions& GetExportOptions() { return m_options; }
    // Called every kProgressStride records; false cancels.
    void SetProgress(std::function<bool(int64_t done, int64_t end)> progress) { m_progress = std::move(progress); }

    // The layout whose field objects format the values when the options ask.
    void SetFormatLayout(const TNLayout* layout) { m_layout = layout; }

    // Called on a new database file once its records are in, with its
    // table's occurrence (its first layout is made there); an error stops
    // the export.
    using NewFileSetUp = std::function<Error(TNFileUser& file, uint64_t alias)>;
    void SetNewFileSetUp(NewFileSetUp setUp) { m_newFileSetUp = std::move(setUp); }

    Error PerformExport(DBRowSet& rows, const std::filesystem::path& path, QuadChar fileType);
    const unistring& GetErrorDetail() const { return m_errorDetail; }
    int64_t GetExportedCount() const { return m_exported; }

private:
    Error Write(DBRowSet& rows, QuadChar fileType, const std::vector<unistring>& names, std::string& out);
    Error WriteText(DBRowSet& rows, QuadChar type, const std::vector<unistring>& names, const std::string& temp);
    Error WriteWorkbook(DBRowSet& rows, const std::vector<unistring>& names, const std::string& temp);
    Error WriteDBase(DBRowSet& rows, const std::vector<unistring>& names, std::string& bytes);
    Error WriteXML(DBRowSet& rows, const std::vector<unistring>& names, std::string& bytes);
    Error WriteNative(DBRowSet& rows, const std::vector<unistring>& names, const std::filesystem::path& path);
    Error ExportNative(DBRowSet& rows, const std::vector<unistring>& names, const std::filesystem::path& path);
    Error Transform(std::string& bytes);
    Error Failed(Error e, const std::filesystem::path& path, const char* what);
    void FindFormats(DBTableProxy& proxy);
    // The type of an entry's field, of whichever occurrence it names.
    DBDataType EntryType(DBTableProxy& proxy, size_t entry) const;

    TNExportOptions m_options;
    const TNLayout* m_layout = nullptr;
    std::vector<const BaseExtendedAttrs*> m_formats;
    std::function<bool(int64_t, int64_t)> m_progress;
    NewFileSetUp m_newFileSetUp;
    unistring m_errorDetail;
    int64_t m_exported = 0;
};

}
