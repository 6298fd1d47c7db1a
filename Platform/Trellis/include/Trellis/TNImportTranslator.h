#pragma once

#include "Plinth/Error.h"
#include "Plinth/QuadChar.h"
#include "Plinth/unistring.h"
#include "Stratum/DBData.h"
#include "Stratum/DBField.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vireo {

// Reads the records of one source file, one at a time.
class TNImportTranslator {
public:
    // The source cannot be read as its type: the error detail names the file and line.
    static constexpr int16_t kBadSource = 1450;
    static constexpr int16_t kUnreadable = 100;

    virtual ~TNImportTranslator() = default;
    virtual QuadChar GetFileType() const = 0;
    // Opens the file and reads what the mapping needs: the column count
    // and, when the source has them, the column names.
    virtual Error Open(const std::filesystem::path& path) = 0;
    // The next record's values; end is true (and values empty) after the last.
    virtual Error NextRecord(std::vector<unistring>& values, bool& end) = 0;
    // Reading starts again from the first record.
    virtual Error RestartFile() = 0;
    // As RestartFile, reading the file's bytes again in the current
    // character set.
    virtual Error Reread() { return RestartFile(); }

    size_t GetColumnCount() const { return m_columnCount; }
    const std::vector<unistring>& GetColumnNames() const { return m_columnNames; }
    // Whether the first row holds field names (then it is not a record).
    bool GetFirstRowIsNames() const { return m_firstRowNames; }
    virtual void SetFirstRowIsNames(bool names) { m_firstRowNames = names; }
    // The character-set code the source is read in (-1: worked out from it).
    int16_t GetCharacterSet() const { return m_characterSet; }
    void SetCharacterSet(int16_t code) { m_characterSet = code; }
    // The line (or row) in the source where the last record read began.
    int64_t GetLine() const { return m_line; }
    // Progress through the source, in units of GetProgressEnd.
    virtual int64_t GetProgress() const = 0;
    virtual int64_t GetProgressEnd() const = 0;
    // The data type of each column, when the source knows them (empty: none).
    virtual std::vector<DBDataType> GetColumnTypes() const { return {}; }
    // What went wrong, naming the file and the line.
    const unistring& GetErrorDetail() const { return m_errorDetail; }

    // A source whose values are not all texts (pictures, files) answers
    // them through NextRecordData; the others' values are their texts.
    virtual bool HasDataValues() const { return false; }
    virtual Error NextRecordData(std::vector<DBData>& values, bool& end);
    // While set (the mapping is being chosen), a value that would read a
    // further file is a placeholder text.
    void SetDisplayMode(bool on) { m_displayMode = on; }
    bool IsDisplayMode() const { return m_displayMode; }
    // Set when the import runs without asking (a script step's stored
    // options): the source asks no question of its own.
    void SetExecutionMode(bool on) { m_executionMode = on; }
    bool IsExecutionMode() const { return m_executionMode; }
    // The name the source is shown by (empty: the file's name).
    virtual unistring GetDataSourceName() const { return {}; }
    // After every record was stored.
    virtual void CloseTranslator() {}

protected:
    // The bytes of a source file no larger than maxSize.
    Error ReadSource(const std::filesystem::path& path, size_t maxSize, std::string& bytes);
    Error Fail(int16_t code, const std::filesystem::path& path, int64_t line, const char* what);

    size_t m_columnCount = 0;
    std::vector<unistring> m_columnNames;
    bool m_firstRowNames = false;
    int16_t m_characterSet = -1;
    int64_t m_line = 0;
    unistring m_errorDetail;
    bool m_displayMode = false;
    bool m_executionMode = false;
};

}
