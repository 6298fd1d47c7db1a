/*
 * Answers the spelling calls from one process-wide Kit that maps handles to application instances,
 * Hunspell dictionaries and personal word lists. A client opens an instance first, then
 * dictionaries under its handle, and then verifies, suggests or checks. Words arrive as Mac OS
 * Roman and are converted to UTF-8 for Hunspell, which is asked only when no personal list accepts
 * the word. Word lists and errors are stored by the address of the client's record, so a record
 * must stay in place until it releases them. The Kit has no lock, so calls must not overlap.
 */
#include "Spelling/ProofReader.h"

#include <hunspell/hunspell.hxx>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSystemFolder = "/usr/share/hunspell";
constexpr const char kHeaderEnd[] = "#HEADER END#";
constexpr const char kHeaderStart[] = "#HEADER START#";

// Mac OS Roman to Unicode, and what counts as a letter of a word.
struct RomanTable {
    std::array<char16_t, 256> unicode {};
    std::array<bool, 256> wordChar {};
    RomanTable()
    {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* c = ucnv_open("macintosh", &status);
        for (int b = 0; b < 256; ++b) {
            char in = char(b);
            UChar out[4] = {};
            UErrorCode s = U_ZERO_ERROR;
            if (c && ucnv_toUChars(c, out, 4, &in, 1, &s) == 1 && U_SUCCESS(s))
                unicode[b] = out[0];
            // The apostrophe counts as a letter so that don't is scanned as one word. A byte that
            // could not be converted stays 0 and is no letter.
            wordChar[b] = b == '\'' || u_isalnum(unicode[b]);
        }
        if (c)
            ucnv_close(c);
    }
};

const RomanTable& Roman()
{
    static const RomanTable table;
    return table;
}

std::string RomanToUTF8(std::string_view bytes)
{
    std::u16string u;
    // Reading the bytes as unsigned keeps those above 127 valid as table indexes.
    for (unsigned char b : bytes)
        u.push_back(Roman().unicode[b]);
    std::string out;
    icu::UnicodeString(u.data(), int32_t(u.size())).toUTF8String(out);
    return out;
}

// Empty when a character has no Mac OS Roman form.
std::string UTF8ToRoman(const std::string& utf8)
{
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(utf8);
    std::string out;
    for (int32_t i = 0; i < u.length(); ++i) {
        const auto& t = Roman().unicode;
        // The position in the table is the byte itself: é (U+00E9) is found at index 142 and gives
        // 0x8E. Characters beyond 16 bits appear as two surrogates, which match nothing.
        auto it = std::find(t.begin() + 1, t.end(), char16_t(u.charAt(i)));
        if (it == t.end())
            return {};
        out.push_back(char(it - t.begin()));
    }
    return out;
}

// ICU lowers accented letters too, by the rules of the default locale.
std::string Lower(const std::string& utf8)
{
    std::string out;
    icu::UnicodeString::fromUTF8(utf8).toLower().toUTF8String(out);
    return out;
}

// The size excludes the terminating zero, so the longest word has 63 bytes. A line break inside a
// word would split it in two at the next read of the file.
bool ValidWord(std::string_view w)
{
    if (w.empty() || w.size() >= size_t(kPRWordMax))
        return false;
    return std::none_of(w.begin(), w.end(), [](char c) { return c == '#' || (unsigned char)c < 32; });
}

// The name must be a single path component, so that it can only pick a file directly in one of the
// folders OpenMain searches.
bool SafeName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || (unsigned char)c < 32; });
}

// A user or skip dictionary. The words vector keeps the order for listing and saving, while the
// two sets answer lookups; Add and Remove keep the three in step.
struct Personal {
    uint32_t instance = 0;
    bool user = false;
    std::string path;
    uint16_t fileType = kPRUserWithHeader;
    std::string header;
    std::vector<std::string> words; // Mac OS Roman, in file order
    bool changed = false;
    // For lookups: the words, and the lower-case ones in UTF-8, which also
    // accept their capitalised forms.
    std::set<std::string> exact, lowered;

    bool Has(const std::string& roman) const { return exact.count(roman) != 0; }
    // Callers test Has first: a duplicate in words would outlive one Remove although exact had
    // already lost it.
    void Add(const std::string& roman)
    {
        words.push_back(roman);
        exact.insert(roman);
        const std::string utf8 = RomanToUTF8(roman);
        // Adding plinth also accepts Plinth and PLINTH, because Accepted lowers the text before it
        // looks here; adding Plinth accepts that spelling alone.
        if (Lower(utf8) == utf8)
            lowered.insert(utf8);
    }
    bool Remove(const std::string& roman)
    {
        auto it = std::find(words.begin(), words.end(), roman);
        if (it == words.end())
            return false;
        words.erase(it);
        exact.erase(roman);
        lowered.erase(RomanToUTF8(roman));
        return true;
    }
};

struct Instance {
    // Borrowed from the client. PRdb and PRpd read the paths through it when they open a
    // dictionary, so the record and its strings must still exist then.
    PRappRec* rec = nullptr;
};

struct Kit {
    // Handles of every kind come from this one counter, which starts at 1 because a closed record
    // holds 0.
    uint32_t next = 1;
    std::map<uint32_t, Instance> instances;
    std::map<uint32_t, std::unique_ptr<Hunspell>> mains;
    // The instance that opened each main dictionary, so that closing the instance can drop it.
    // Entries come and go together with those in mains.
    std::map<uint32_t, uint32_t> mainOwner;
    std::map<uint32_t, Personal> personals;
    // Lists handed out, by the record that holds them.
    struct WordList {
        std::vector<uint16_t> offsets;
        std::string chars;
    };
    // Client records point into these buffers. Map entries do not move when others are added, so
    // the pointers hold until the same record's entry is rebuilt or erased.
    std::map<const void*, WordList> lists;
    std::map<const void*, std::vector<PRerr>> errors;

    Hunspell* Main(uint32_t handle)
    {
        auto it = mains.find(handle);
        return it == mains.end() ? nullptr : it->second.get();
    }
    Personal* Pers(uint32_t handle)
    {
        auto it = personals.find(handle);
        return it == personals.end() ? nullptr : &it->second;
    }
};

Kit& TheKit()
{
    static Kit kit;
    return kit;
}

// Takes the first matching line: dictionary=en_GB gives en_GB, the text after 11 characters. A
// trailing carriage return is dropped so that it does not become part of the name. An unreadable
// file or a missing line gives an empty name, which SafeName refuses.
std::string ManifestDictionary(const fs::path& manifest)
{
    std::ifstream in(manifest);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("dictionary=", 0) == 0)
            return line.substr(11);
    }
    return {};
}

std::unique_ptr<Hunspell> OpenMain(const char* path)
{
    if (!path || !*path)
        return nullptr;
    std::error_code ec;
    fs::path manifest(path);
    if (!fs::is_regular_file(manifest, ec))
        return nullptr;
    const std::string name = ManifestDictionary(manifest);
    if (!SafeName(name))
        return nullptr;
    // A pair beside the manifest wins over the system's. Both files must be in the same folder; an
    // .aff in one and a .dic in the other do not make a pair.
    for (const fs::path& folder : { manifest.parent_path(), fs::path(kSystemFolder) }) {
        fs::path aff = folder / (name + ".aff"), dic = folder / (name + ".dic");
        if (fs::is_regular_file(aff, ec) && fs::is_regular_file(dic, ec))
            return std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
    }
    return nullptr;
}

bool ReadUser(Personal& p)
{
    std::ifstream in(p.path, std::ios::binary);
    if (!in)
        return false;
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header is kept byte for byte, with its end marker and zero byte, for WriteUser to put
    // back. Without a complete header p.header stays empty, and the file is never rewritten.
    if (p.fileType == kPRUserWithHeader && body.rfind(kHeaderStart, 0) == 0) {
        size_t end = body.find(kHeaderEnd);
        if (end != std::string::npos) {
            end += std::strlen(kHeaderEnd);
            if (end < body.size() && body[end] == '\0')
                ++end;
            p.header = body.substr(0, end);
            body.erase(0, end);
        }
    }
    size_t at = 0;
    while (at < body.size()) {
        // Splitting at either character handles all common line ends: CR LF leaves an empty piece
        // between the two, which ValidWord drops.
        size_t nl = body.find_first_of("\r\n", at);
        std::string w = body.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        // Loading does not set changed, so a list that is merely opened and closed causes no
        // write.
        if (ValidWord(w) && !p.Has(w))
            p.Add(w);
        if (nl == std::string::npos)
            break;
        at = nl + 1;
    }
    return true;
}

// Only a file that already carries the user dictionary header is rewritten;
// the words go to a new file that then takes the old one's place.
bool WriteUser(const Personal& p)
{
    if (!p.changed || p.header.empty())
        return true;
    fs::path target(p.path), temp = target;
    temp += ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << p.header;
        for (const std::string& w : p.words)
            out << w << '\n';
        // Buffered output may fail only when it is flushed, so the stream is tested afterwards; a
        // full disk then leaves the old file in place.
        out.flush();
        if (!out)
            return false;
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec)
        fs::remove(temp, ec);
    return !ec;
}

// Personal words match by exact bytes or in lower case, and only lists of the same instance count.
// Hunspell gets the word with its capitals, since it applies its own rules to them.
bool Accepted(Kit& kit, uint32_t app, Hunspell* main, const std::string& roman)
{
    const std::string utf8 = RomanToUTF8(roman), lower = Lower(utf8);
    for (auto& [handle, p] : kit.personals)
        if (p.instance == app && (p.exact.count(roman) || p.lowered.count(lower)))
            return true;
    return main && main->spell(utf8);
}

// Packs the words into one buffer: cat and horse give offsets 0 and 4 and a count of 2. The
// record's previous list is destroyed first, so callers must pass copies, not pointers into it.
void PutList(Kit& kit, PRwordRec* rec, const std::vector<std::string>& words)
{
    Kit::WordList& list = kit.lists[rec];
    list.offsets.clear();
    list.chars.clear();
    for (const std::string& w : words) {
        list.offsets.push_back(uint16_t(list.chars.size()));
        list.chars += w;
        list.chars.push_back('\0');
    }
    // The pointers are taken last, because appending may move the buffers.
    rec->list = { list.offsets.data(), list.chars.data(), uint16_t(words.size()) };
}

// Levenshtein distance in bytes, kept in a single row. Before pass i the row holds the distances
// for the first i - 1 bytes of a, and diag saves the upper-left value that writing row[j]
// overwrites. From cat to cart is 1; two swapped letters, as in form and from, cost 2.
size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t keep = row[j];
            row[j] = std::min({ row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1) });
            diag = keep;
        }
    }
    return row[b.size()];
}

uint16_t Suggest(Kit& kit, PRwordRec* rec, uint16_t option)
{
    rec->status = 0;
    const std::string word = rec->word ? rec->word : "";
    std::vector<std::string> out;
    if (option == kPRSuggestFromUser) {
        Personal* user = kit.Pers(rec->userDict);
        if (!user)
            return kPRStatusNotFound;
        // The record's present list is copied and stays in front, so a client can ask the main
        // dictionary first and then add near matches from the user's words.
        for (uint16_t i = 0; i < rec->list.count; ++i)
            out.emplace_back(rec->list.chars + rec->list.offsets[i]);
        for (const std::string& w : user->words)
            if (EditDistance(w, word) <= 1 && std::find(out.begin(), out.end(), w) == out.end())
                out.push_back(w);
        PutList(kit, rec, out);
        return kPRStatusOK;
    }
    if (option == kPRSuggestPhonetic)
        return kPRStatusOK;
    if (option == kPRSuggestMore)
        return kPRStatusOK;
    Hunspell* main = kit.Main(rec->mainDict);
    if (!main)
        return kPRStatusBadRecord;
    // The word itself leads the list, so Hunspell's suggestions start at index 1, and the
    // duplicate test drops the word if Hunspell repeats it.
    out.push_back(word);
    for (const std::string& s : main->suggest(RomanToUTF8(word))) {
        // A suggestion with a letter outside Mac OS Roman comes back empty and is left out.
        std::string r = UTF8ToRoman(s);
        if (!r.empty() && std::find(out.begin(), out.end(), r) == out.end())
            out.push_back(r);
    }
    PutList(kit, rec, out);
    return kPRStatusOK;
}

uint16_t ListWords(Kit& kit, PRwordRec* rec)
{
    Personal* user = kit.Pers(rec->userDict);
    if (!user || !rec->parseArea || rec->blockSize == 0)
        return kPRStatusBadRecord;
    // The client's parseArea is the cursor and must be 0 before the first call. Five words in
    // blocks of 2 come as 2, 2 and 1; the fourth call gives an empty list and kPRStatusListEnd.
    // The cursor is an index into words, so removing a word during a listing shifts those after
    // it.
    uint32_t& at = *rec->parseArea;
    if (at >= user->words.size()) {
        PutList(kit, rec, {});
        return kPRStatusListEnd;
    }
    size_t end = std::min(user->words.size(), size_t(at) + rec->blockSize);
    PutList(kit, rec, { user->words.begin() + at, user->words.begin() + long(end) });
    at = uint32_t(end);
    return kPRStatusOK;
}

// The client adds counters[0] to position before the next call, and error offsets count from
// position. For " it's teh" the first call consumes 5 bytes without an error; the second consumes
// 4 and reports offset 1, length 3.
uint16_t CheckBuffer(Kit& kit, PRbufRec* rec)
{
    rec->errors = nullptr;
    rec->counters[0] = rec->counters[1] = 0;
    Hunspell* main = kit.Main(rec->mainDict);
    if (!main || !rec->buffer || !kit.instances.count(rec->app))
        return kPRStatusBadRecord;
    const char* text = rec->buffer + rec->position;
    // The cap also keeps the offsets and the consumed count within 16 bits.
    const uint32_t length = std::min<uint32_t>(rec->length, kPRBlockMax);
    std::vector<PRerr>& found = kit.errors[rec];
    found.clear();
    const auto& wordChar = Roman().wordChar;
    // One word a call: the bytes up to its end are consumed.
    uint32_t i = 0;
    while (i < length) {
        while (i < length && !wordChar[(unsigned char)text[i]])
            ++i;
        uint32_t start = i;
        while (i < length && wordChar[(unsigned char)text[i]])
            ++i;
        // Quote marks around a word are trimmed while the one inside don't stays. Because i is
        // already past them, they still count as consumed; a run of nothing but apostrophes is
        // skipped and the scan goes on.
        uint32_t s = start, e = i;
        while (s < e && text[s] == '\'')
            ++s;
        while (e > s && text[e - 1] == '\'')
            --e;
        if (s == e)
            continue;
        std::string w(text + s, e - s);
        // A word with a digit, such as 4th, is never reported.
        bool digits = std::any_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits && !Accepted(kit, rec->app, main, w)) {
            found.push_back({ uint16_t(s), uint16_t(e - s), nullptr });
            // The record points into the vector, which must not grow afterwards; the break below
            // keeps it at one error.
            rec->errors = found.data();
        }
        break;
    }
    rec->counters[0] = uint16_t(i);
    return kPRStatusOK;
}

}

uint16_t PRapp(PRappRec* rec, uint16_t code, uint16_t)
{
    if (!rec)
        return kPRStatusBadRecord;
    Kit& kit = TheKit();
    if (code == kPRFunctionOpen) {
        rec->handle = kit.next++;
        kit.instances[rec->handle].rec = rec;
        return kPRStatusOK;
    }
    if (code != kPRFunctionClose)
        return kPRStatusBadRecord;
    // Closing an instance also drops its main and personal dictionaries. Nothing is saved here, so
    // a client that wants to keep changes must close the user dictionary first, with
    // kPRKeepChanges.
    for (auto it = kit.mainOwner.begin(); it != kit.mainOwner.end();) {
        if (it->second != rec->handle) {
            ++it;
            continue;
        }
        kit.mains.erase(it->first);
        it = kit.mainOwner.erase(it);
    }
    std::erase_if(kit.personals, [&](const auto& p) { return p.second.instance == rec->handle; });
    kit.instances.erase(rec->handle);
    rec->handle = 0;
    return kPRStatusOK;
}

uint16_t PRdb(PRdbRec* rec, uint16_t code, uint16_t)
{
    Kit& kit = TheKit();
    if (!rec)
        return kPRStatusBadRecord;
    if (code == kPRFunctionClose) {
        // Erasing an unknown handle does nothing, so closing twice succeeds here, whereas PRpd
        // answers kPRStatusNotFound.
        kit.mains.erase(rec->handle);
        kit.mainOwner.erase(rec->handle);
        rec->handle = 0;
        return kPRStatusOK;
    }
    auto inst = kit.instances.find(rec->app);
    if (code != kPRFunctionOpen || inst == kit.instances.end())
        return kPRStatusBadRecord;
    std::unique_ptr<Hunspell> h = OpenMain(inst->second.rec->mainPath);
    if (!h)
        return kPRStatusNotFound;
    rec->handle = kit.next++;
    kit.mains[rec->handle] = std::move(h);
    kit.mainOwner[rec->handle] = rec->app;
    return kPRStatusOK;
}

uint16_t PRpd(PRpdRec* rec, uint16_t code, uint16_t option)
{
    Kit& kit = TheKit();
    if (!rec)
        return kPRStatusBadRecord;
    if (code == kPRFunctionClose) {
        Personal* p = kit.Pers(rec->handle);
        if (!p)
            return kPRStatusNotFound;
        // Only a user dictionary closed with kPRKeepChanges is written; otherwise its changes are
        // lost. The handle is closed even if the write fails.
        bool written = !(p->user && (option & kPRKeepChanges)) || WriteUser(*p);
        kit.personals.erase(rec->handle);
        rec->handle = 0;
        return written ? kPRStatusOK : kPRStatusBadFile;
    }
    auto inst = kit.instances.find(rec->app);
    if (code != kPRFunctionOpen || inst == kit.instances.end())
        return kPRStatusBadRecord;
    Personal p;
    p.instance = rec->app;
    // Without this option the list starts empty and has no path, which makes it a skip dictionary.
    // A user dictionary's file must already exist; it is not created.
    if (option & kPRUserDictionary) {
        const char* path = inst->second.rec->userPath;
        if (!path || !*path)
            return kPRStatusNotFound;
        p.user = true;
        p.path = path;
        p.fileType = rec->fileType;
        if (!ReadUser(p))
            return kPRStatusNotFound;
    }
    rec->handle = kit.next++;
    kit.personals[rec->handle] = std::move(p);
    return kPRStatusOK;
}

uint16_t PRword(PRwordRec* rec, uint16_t code, uint16_t option)
{
    Kit& kit = TheKit();
    if (!rec)
        return kPRStatusBadRecord;
    switch (code) {
    case kPRFunctionVerify: {
        Hunspell* main = kit.Main(rec->mainDict);
        if (!main || !rec->word)
            return kPRStatusBadRecord;
        return Accepted(kit, rec->app, main, rec->word) ? kPRStatusOK : kPRStatusQuestionable;
    }
    case kPRFunctionSuggest:
        return Suggest(kit, rec, option);
    case kPRFunctionAddWord: {
        // Adding goes by rec->dict, so one call serves skip and user dictionaries; removing and
        // listing go by rec->userDict.
        Personal* p = kit.Pers(rec->dict);
        if (!p || !rec->word || !ValidWord(rec->word))
            return kPRStatusRefused;
        // A word already present succeeds without setting changed, so it causes no rewrite.
        if (!p->Has(rec->word)) {
            p->Add(rec->word);
            p->changed = true;
        }
        return kPRStatusOK;
    }
    case kPRFunctionRemoveWord: {
        Personal* p = kit.Pers(rec->userDict);
        if (!p || !rec->word)
            return kPRStatusRefused;
        if (!p->Remove(rec->word))
            return kPRStatusNotFound;
        p->changed = true;
        return kPRStatusOK;
    }
    case kPRFunctionListWords:
        return ListWords(kit, rec);
    case kPRFunctionEndListing:
    case kPRFunctionRelease:
        // This frees the buffers that rec->list points into, so the record's pointers are cleared
        // along with it. Releasing twice is harmless.
        kit.lists.erase(rec);
        rec->list = {};
        return kPRStatusOK;
    default:
        return kPRStatusBadRecord;
    }
}

uint16_t PRbuf(PRbufRec* rec, uint16_t code, uint16_t)
{
    if (!rec)
        return kPRStatusBadRecord;
    Kit& kit = TheKit();
    if (code == kPRFunctionRelease) {
        // One release after the last check is enough, as each check reuses the record's entry.
        kit.errors.erase(rec);
        rec->errors = nullptr;
        return kPRStatusOK;
    }
    if (code != kPRFunctionCheckBuffer)
        return kPRStatusBadRecord;
    return CheckBuffer(kit, rec);
}
