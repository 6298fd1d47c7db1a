/*
 * Serves texts and a picture from a resource folder. DBResourceCacher reads all the string files
 * once, at the first query, into a map from list to index to columns, and later queries only look
 * things up there. The DBResource functions work on one shared default cacher and add parameter
 * substitution, selection by category and the table of calculation functions. A missing list,
 * index or column gives an empty text, not an error.
 */
#include "Stratum/DBResource.h"

#include "Stratum/DBBinaryData.h"
#include "Plinth/PercentText.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <unicode/coll.h>
#include <unicode/locid.h>

#ifndef TN_RESOURCE_DIR
// Used when the build sets no folder; the environment variable of the same name goes before
// either.
#define TN_RESOURCE_DIR "Resources"
#endif

namespace Vireo {

struct DBResourceCacher::Data {
    // list → index → columns
    std::map<int16_t, std::map<int16_t, std::vector<unistring>>> lists;
    // One entry for each line that was rejected or repeated an index, led by file name and line
    // number.
    std::vector<std::string> errors;
};

namespace {

// The column of a function or Get parameter row that holds its category.
constexpr int16_t kCategoryColumn = 3;

// Undoes the file's escapes; a malformed escape is kept as written.
unistring Unescape(const unistring& in)
{
    unistring out;
    for (size_t i = 0; i < in.size(); ++i) {
        char16_t c = in[i];
        // A backslash at the very end has nothing to escape and is kept.
        if (c != u'\\' || i + 1 >= in.size()) {
            out.push_back(c);
            continue;
        }
        char16_t n = in[i + 1];
        switch (n) {
        case u'n': out.push_back(u'\n'); ++i; continue;
        case u'r': out.push_back(u'\r'); ++i; continue;
        case u't': out.push_back(u'\t'); ++i; continue;
        case u'\\': out.push_back(u'\\'); ++i; continue;
        case u'u': {
            if (i + 5 < in.size()) {
                int v = 0;
                bool ok = true;
                for (size_t k = 2; k < 6; ++k) {
                    int h = Vireo::PercentText::HexDigit(in[i + k]);
                    if (h < 0) { ok = false; break; }
                    v = v * 16 + h;
                }
                if (ok) {
                    out.push_back(char16_t(v));
                    i += 5;
                    continue;
                }
            }
            out.push_back(c);
            continue;
        }
        // Only the backslash is written here. The character behind it is handled by the next pass.
        default:
            out.push_back(c);
        }
    }
    return out;
}

}

DBResourceCacher& DBResourceCacher::DefaultRef::Get()
{
    // Created at the first use and kept until the program ends, so a later change of the
    // environment variable has no effect. An empty variable counts as unset.
    static DBResourceCacher cacher([] {
        const char* env = std::getenv("TN_RESOURCE_DIR");
        return std::filesystem::path(env && *env ? env : TN_RESOURCE_DIR);
    }());
    return cacher;
}

DBResourceCacher::DBResourceCacher(std::filesystem::path folder) : m_folder(std::move(folder)) {}
DBResourceCacher::~DBResourceCacher() = default;

// Parses the folder at the first call; call_once makes other threads wait until m_data is set.
// Files changed afterwards are not read again.
const DBResourceCacher::Data& DBResourceCacher::Loaded() const
{
    std::call_once(m_once, [this] {
        auto data = std::make_unique<Data>();
        // Accepts names such as 229.txt or 229-Area.txt. At most five digits keep stol within
        // range, and numbers above 32767 are dropped below because lists are int16_t.
        static const std::regex name(R"(^(\d{1,5})(-[A-Za-z0-9_]+)?\.txt$)");
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        // With the error code given, a missing folder yields no entries instead of an exception,
        // and every lookup then finds nothing.
        for (const auto& entry : std::filesystem::directory_iterator(m_folder / "strings", ec)) {
            if (entry.is_regular_file(ec))
                files.push_back(entry.path());
        }
        // <list>.txt before its area files, so the base list wins a duplicate.
        std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
            return a.stem().string() < b.stem().string();
        });
        for (const auto& file : files) {
            std::smatch m;
            std::string base = file.filename().string();
            if (!std::regex_match(base, m, name))
                continue;
            long listNo = std::stol(m[1].str());
            if (listNo > 32767)
                continue;
            // Files with the same number fill the same list.
            auto& list = data->lists[int16_t(listNo)];
            std::ifstream in(file, std::ios::binary);
            std::string line;
            int lineNo = 0;
            while (std::getline(in, line)) {
                ++lineNo;
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                if (line.empty() || line[0] == '#')
                    continue;
                size_t tab = line.find('\t');
                std::string indexText = line.substr(0, tab);
                char* end = nullptr;
                long index = std::strtol(indexText.c_str(), &end, 10);
                // The index must fill the whole text before the first tab, so 12x is rejected, as
                // is a line without a tab.
                if (tab == std::string::npos || indexText.empty() || *end || index < -32768 || index > 32767) {
                    data->errors.push_back(base + ":" + std::to_string(lineNo) + ": not index<TAB>text");
                    continue;
                }
                std::vector<unistring> columns;
                size_t pos = tab + 1;
                while (true) {
                    size_t next = line.find('\t', pos);
                    // Splitting comes before unescaping, so an escaped tab stays inside its
                    // column. At the last column next is npos, and the length then reaches to the
                    // end of the line.
                    columns.push_back(Unescape(unistring::FromUTF8(line.substr(pos, next - pos))));
                    if (next == std::string::npos)
                        break;
                    pos = next + 1;
                }
                // emplace leaves an existing entry alone, so the first text for an index stays and
                // the repeat is only reported.
                if (!list.emplace(int16_t(index), std::move(columns)).second)
                    data->errors.push_back(base + ":" + std::to_string(lineNo) + ": index " + std::to_string(index)
                        + " of list " + std::to_string(listNo) + " given twice");
            }
        }
        m_data = std::move(data);
    });
    return *m_data;
}

unistring DBResourceCacher::GetResourceString(int16_t list, int16_t index, int16_t column) const
{
    const Data& d = Loaded();
    auto l = d.lists.find(list);
    if (l == d.lists.end())
        return {};
    auto e = l->second.find(index);
    if (e == l->second.end())
        return {};
    // Columns count from 1, and anything below that also means the first: 0 and 1 give position 0,
    // 3 gives position 2.
    size_t col = column <= 1 ? 0 : size_t(column - 1);
    return col < e->second.size() ? e->second[col] : unistring();
}

bool DBResourceCacher::HasResourceString(int16_t list, int16_t index) const
{
    const Data& d = Loaded();
    auto l = d.lists.find(list);
    return l != d.lists.end() && l->second.count(index);
}

// This is the highest index plus one, not the number of entries: the indexes 1, 2 and 7 give 8.
// Use GetIndexes to walk a list with gaps.
int32_t DBResourceCacher::GetStringCount(int16_t list) const
{
    const Data& d = Loaded();
    auto l = d.lists.find(list);
    if (l == d.lists.end() || l->second.empty())
        return 0;
    return int32_t(l->second.rbegin()->first) + 1;
}

// The indexes come in ascending order, as the map keeps them.
std::vector<int16_t> DBResourceCacher::GetIndexes(int16_t list) const
{
    std::vector<int16_t> out;
    const Data& d = Loaded();
    auto l = d.lists.find(list);
    if (l != d.lists.end())
        for (const auto& [index, cols] : l->second)
            out.push_back(index);
    return out;
}

std::vector<std::string> DBResourceCacher::GetLoadErrors() const
{
    return Loaded().errors;
}

unistring DBResource::GetResourceString(int16_t list, int16_t index, int16_t column)
{
    return DBResourceCacher::sDefaultResourceCacher->GetResourceString(list, index, column);
}

// Puts the first picture found into out. Having no picture is no error: the result is 0 and out
// stays empty.
int16_t DBResource::GetRuntimeClosingSplashImage(DBBinaryData& out)
{
    constexpr int16_t kErrorReading = -36; // I/O error
    out.Clear();
    const std::filesystem::path images = DBResourceCacher::sDefaultResourceCacher->GetFolder() / "images";
    static constexpr struct {
        const char* name;
        const char type[5];
    } kCandidates[] = { { "RuntimeClosingSplash.png", "PNGf" }, { "RuntimeClosingSplash.jpg", "JPEG" } };
    // This is 16 MiB, tested before the buffer is allocated.
    constexpr std::uintmax_t kMaxPicture = 16u << 20;
    // The PNG goes before the JPEG. A PNG that exists but is too large or cannot be read ends the
    // search with an error; the JPEG is not tried instead.
    for (const auto& c : kCandidates) {
        std::error_code ec;
        const std::filesystem::path path = images / c.name;
        if (!std::filesystem::is_regular_file(path, ec))
            continue;
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (ec || size > kMaxPicture)
            return kErrorReading;
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
            return kErrorReading;
        out.SetStream(DBBinaryData::Type(c.type), std::move(bytes));
        return 0;
    }
    return 0;
}

int32_t DBResource::GetStringCount(int16_t list)
{
    return DBResourceCacher::sDefaultResourceCacher->GetStringCount(list);
}

// Replaces every marker, the character 0x7F followed by the digit of paramIndex. An index outside
// 0 to 9 cannot be a single digit, so the text comes back unchanged.
unistring DBResource::SetParamText(const unistring& text, const unistring& param, int paramIndex)
{
    if (paramIndex < 0 || paramIndex > 9)
        return text;
    const char16_t marker[2] = { u'\x7F', char16_t(u'0' + paramIndex) };
    unistring out;
    std::u16string_view s(text);
    size_t pos = 0;
    while (true) {
        size_t hit = s.find(std::u16string_view(marker, 2), pos);
        if (hit == std::u16string_view::npos) {
            out.append(s.substr(pos));
            return out;
        }
        out.append(s.substr(pos, hit - pos));
        out.append(param);
        // The search goes on in the original text behind the marker, so a marker inside param is
        // not replaced.
        pos = hit + 2;
    }
}

unistring DBResource::SetParamText(int16_t list, int16_t index, int16_t column, const unistring& p0,
    const unistring& p1, const unistring& p2, const unistring& p3)
{
    // All four at once, so a parameter text holding a marker is not substituted again.
    unistring text = GetResourceString(list, index, column);
    const unistring* params[4] = { &p0, &p1, &p2, &p3 };
    unistring out;
    for (size_t i = 0; i < text.size(); ++i) {
        // With p1 as Name, the marker 0x7F 1 becomes Name. Markers with the digits 4 to 9 are left
        // in the text, where the single version of SetParamText can still fill them.
        if (text[i] == u'\x7F' && i + 1 < text.size() && text[i + 1] >= u'0' && text[i + 1] <= u'3') {
            out.append(*params[text[i + 1] - u'0']);
            ++i;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

// Reads the number from entry 6 of list 229; a missing entry gives 0.
int16_t DBResource::GetLocaleTypeOfResources()
{
    std::string s = GetResourceString(229, 6).ToUTF8();
    return s.empty() ? 0 : int16_t(std::atoi(s.c_str()));
}

// Takes column before index, the reverse of GetResourceString.
unistring DBResource::GetCategoryName(int16_t list, int16_t column, int16_t index)
{
    return GetResourceString(list, index, column);
}

// Collects one column of the rows whose category column holds the given number. Rows with an empty
// category are passed over, so they do not count as category 0.
void DBResource::GetSortedStringsByCategory(int16_t list, int16_t category, int16_t column, int32_t maxCount,
    std::vector<unistring>& out, bool sorted)
{
    out.clear();
    const DBResourceCacher* cacher = &DBResourceCacher::sDefaultResourceCacher.Get();
    for (int16_t index : cacher->GetIndexes(list)) {
        const unistring text = cacher->GetResourceString(list, index, kCategoryColumn);
        if (!text.empty() && std::atoi(text.ToUTF8().c_str()) == category)
            out.push_back(cacher->GetResourceString(list, index, column));
        // The limit applies before sorting: the result holds the first matches by index, not the
        // first by alphabet. A maxCount of 0 or less means no limit.
        if (maxCount > 0 && int32_t(out.size()) >= maxCount)
            break;
    }
    if (!sorted)
        return;
    // The root locale gives the same language-neutral order whatever the user's settings. Without
    // a collator the strings are sorted by their own comparison.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> coll(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return std::sort(out.begin(), out.end());
    std::sort(out.begin(), out.end(), [&](const unistring& a, const unistring& b) {
        UErrorCode st = U_ZERO_ERROR;
        return coll->compare(reinterpret_cast<const UChar*>(a.data()), int32_t(a.size()),
                   reinterpret_cast<const UChar*>(b.data()), int32_t(b.size()), st) == UCOL_LESS;
    });
}

void DBResource::GetAllCalcFunctStrings(std::vector<DBCalcFunctStrings>& out)
{
    out.clear();
    const DBResourceCacher* cacher = &DBResourceCacher::sDefaultResourceCacher.Get();
    // Reads one row: name, prototype, category number and description from columns 1 to 4. A row
    // without a name is left out.
    auto row = [&](int16_t list, int16_t index) {
        DBCalcFunctStrings r;
        r.name = cacher->GetResourceString(list, index, 1);
        r.prototype = cacher->GetResourceString(list, index, 2);
        r.category = int16_t(std::atoi(cacher->GetResourceString(list, index, 3).ToUTF8().c_str()));
        r.description = cacher->GetResourceString(list, index, 4);
        if (!r.name.empty())
            out.push_back(std::move(r));
    };
    // The result follows the order of the tables, and within each table the order of the indexes.
    for (int16_t list : kCalcFunctionTables)
        for (int16_t index : cacher->GetIndexes(list))
            row(list, index);
}

}
