#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Vireo {

class DBBinaryData;

// One row of the engine's calculation-function catalogue.
struct DBCalcFunctStrings {
    unistring name;
    unistring prototype;
    int16_t category = 0;
    unistring description;
};

// The string lists of one resource folder: strings/<list>.txt and
// strings/<list>-<area>.txt, "index<TAB>column1[<TAB>column2...]" per line.
// Loaded on first use, once; safe to read from several threads.
class DBResourceCacher {
public:
    explicit DBResourceCacher(std::filesystem::path folder);
    // The resource folder (strings, nibs, images below it).
    const std::filesystem::path& GetFolder() const { return m_folder; }
    ~DBResourceCacher();
    DBResourceCacher(const DBResourceCacher&) = delete;
    DBResourceCacher& operator=(const DBResourceCacher&) = delete;

    // Column 1 is the first text after the index; a missing text is empty.
    unistring GetResourceString(int16_t list, int16_t index, int16_t column = 1) const;
    bool HasResourceString(int16_t list, int16_t index) const;
    // Rows of a list used as a table: one past its highest index (rows are
    // numbered from 0; an index without a line is an empty row).
    int32_t GetStringCount(int16_t list) const;
    std::vector<int16_t> GetIndexes(int16_t list) const;

    // Problems found while loading (unreadable line, an index given twice),
    // one text each; the first of two duplicate indexes is kept.
    std::vector<std::string> GetLoadErrors() const;

    // The folder named by TN_RESOURCE_DIR when set, else the build's own;
    // made on first use, so it is safe from other static initialisers.
    class DefaultRef {
    public:
        DBResourceCacher* operator->() const { return &Get(); }
        DBResourceCacher& operator*() const { return Get(); }
        static DBResourceCacher& Get();
    };
    static constexpr DefaultRef sDefaultResourceCacher {};

private:
    struct Data;
    const Data& Loaded() const;
    std::filesystem::path m_folder;
    mutable std::unique_ptr<Data> m_data;
    mutable std::once_flag m_once;
};

class DBResource {
public:
    static unistring GetResourceString(int16_t list, int16_t index, int16_t column = 1);
    static int32_t GetStringCount(int16_t list);

    // Puts param in place of the marker U+007F followed by the digit
    // paramIndex (0 to 3).
    static unistring SetParamText(const unistring& text, const unistring& param, int paramIndex);
    // The resource text with the four parameter texts put in.
    static unistring SetParamText(int16_t list, int16_t index, int16_t column, const unistring& p0,
        const unistring& p1 = {}, const unistring& p2 = {}, const unistring& p3 = {});

    // The solution's closing picture: images/RuntimeClosingSplash.png (or
    // .jpg) of the resource folder, as one stream of its type; empty data
    // and 0 when there is none, an error code when it cannot be read.
    static int16_t GetRuntimeClosingSplashImage(DBBinaryData& out);

    // Locale type of the loaded texts (resource 229/6; 0 when absent).
    static int16_t GetLocaleTypeOfResources();

    // Category names of the function catalogue: list, column, index.
    static unistring GetCategoryName(int16_t list, int16_t column, int16_t index);
    // Texts of column `column` of the rows of `list` whose category (column
    // 3) is `category`, at most maxCount of them (0: all), sorted when asked.
    static void GetSortedStringsByCategory(int16_t list, int16_t category, int16_t column, int32_t maxCount,
        std::vector<unistring>& out, bool sorted);
    // Every built-in calculation function the evaluator implements.
    static void GetAllCalcFunctStrings(std::vector<DBCalcFunctStrings>& out);

    // Tables of the built-in functions (name, prototype, category,
    // description), in the order the function lists read them.
    static constexpr int16_t kCalcFunctionTables[] = { 130, 139, 140, 142, 143, 144, 145, 141, 134, 156 };
    static constexpr int16_t kGetParameterTable = 131;
    static constexpr int16_t kGetFunctionRow = 155; // in table 130
    static constexpr int16_t kCalcCategoryList = 135;
    static constexpr const char* kResourceFileName = "StratumResources";
};

}
