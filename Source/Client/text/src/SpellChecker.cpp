/*
 * Drives a spelling engine through its record structs and turns the answers into marks,
 * suggestions and replacements in document text. LoadSpell opens the engine first, then the main,
 * skip and user dictionaries, since each dictionary record needs the engine's handle. A check
 * picks an object, copies its text into a buffer with one byte per character, and lets the engine
 * fill an error list that GetNextError and FixError walk. The range start, block offset, consumed
 * count and replacement shift together map the engine's offsets back to text that changes during
 * the check.
 */
#include "text/SpellChecker.h"

#include "SpellCheckDialog.h"
#include "text/SpellEditUserDialog.h"
#include "text/SpellCheckHelper.h"
#include "text/SpellCheckTarget.h"
#include "text/SpellRecordWalk.h"
#include "text/XInteractiveText.h"

#include "Plinth/Task.h"
#include "Plinth/TextBuffer.h"

#include "framework/XResString.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int16_t kLanguageList = 331;
constexpr uint16_t kLanguageSwapped = 5;
constexpr uint16_t kMainOption = 128;
constexpr size_t kWordBuffer = 512;
constexpr int kListingBlock = 20;
constexpr uint16_t kSuggestionStatusNone = 501;
constexpr uint16_t kDiscardChanges = 0;

// Mac OS Roman, the kit's 8-bit text, both ways.
struct Roman {
    std::array<char16_t, 256> toUnicode {};
    // An entry stays 0 if its byte does not convert to exactly one UTF-16 unit, and the whole
    // table stays 0 if the converter cannot be opened.
    Roman()
    {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* c = ucnv_open("macintosh", &status);
        for (int b = 1; b < 256; ++b) {
            char in = char(b);
            UChar out[4] = {};
            UErrorCode s = U_ZERO_ERROR;
            if (c && ucnv_toUChars(c, out, 4, &in, 1, &s) == 1 && U_SUCCESS(s))
                toUnicode[b] = out[0];
        }
        if (c)
            ucnv_close(c);
    }
    // 0 when the character has no Mac OS Roman form.
    uint8_t From(char16_t c) const
    {
        if (c > 0 && c < 128)
            return uint8_t(c);
        // The index of the match is the byte itself: U+00E9 sits at index 142, so the result is
        // 0x8E. The search starts at 128 because ASCII was answered above.
        auto it = std::find(toUnicode.begin() + 128, toUnicode.end(), c);
        return it == toUnicode.end() ? 0 : uint8_t(it - toUnicode.begin());
    }
};

const Roman& TheRoman()
{
    static const Roman r;
    return r;
}

// The limit includes room for a terminator, so a max of 512 yields at most 511 bytes. Each UTF-16
// unit gives one byte, with '?' for those that have no Roman form.
std::string ToRoman(const Vireo::unistring& s, size_t max)
{
    std::string out;
    for (size_t i = 0; i < s.size() && out.size() + 1 < max; ++i) {
        uint8_t b = TheRoman().From(s[i]);
        out.push_back(b ? char(b) : '?');
    }
    return out;
}

Vireo::unistring FromRoman(const char* s)
{
    Vireo::unistring out;
    for (; s && *s; ++s)
        out.str().push_back(TheRoman().toUnicode[uint8_t(*s)]);
    return out;
}

bool IsFullWidthLatin(char16_t c) { return (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A); }
bool IsHalfWidthLatin(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Empty parts are kept, so "a", two tabs and "b" give three parts, and an empty string gives one
// empty part.
std::vector<Vireo::unistring> SplitTabs(const Vireo::unistring& s)
{
    std::vector<Vireo::unistring> out(1);
    for (char16_t c : s.str()) {
        if (c == u'\t')
            out.emplace_back();
        else
            out.back().str().push_back(c);
    }
    return out;
}

// Drops the folder and the last extension, so "/d/English.lex" becomes "english".
std::string LowerBaseName(const std::string& path)
{
    std::string base = fs::path(path).stem().string();
    return Vireo::unistring::FromUTF8(base).Lowercase().ToUTF8();
}

}

SpellChecker::SpellChecker() = default;

SpellChecker::~SpellChecker() { UnloadSpell(); }

void SpellChecker::ShowError(const Vireo::Error& e) const
{
    if (e && m_showError)
        m_showError(e);
}

// Does nothing when the engine is already open, whatever the paths say. A failure with the main
// dictionary closes everything again, but a failure with the skip or user dictionary leaves a
// working checker, and only a user dictionary that cannot be opened is reported.
Vireo::Error SpellChecker::LoadSpell(const std::string& mainPath, const std::string& userPath)
{
    if (m_engineOpen)
        return {};
    if (fs::path(mainPath).filename().empty())
        return kErrNoMainDictionary;
    Vireo::Error e = InitSpellEngineInstance();
    if (!e)
        e = LoadMainDictionary(mainPath);
    if (e) {
        UnloadSpell();
        return e;
    }
    LoadSkipDictionary();
    if (fs::path(userPath).filename().empty())
        return {};
    e = LoadUserDictionary(userPath);
    return e == kErrCannotOpen ? Vireo::Error(kErrUserMissing) : Vireo::Error();
}

// The error pointers refer to the engine's buffer record, so they are cleared together with its
// release; reading them afterwards would be invalid.
void SpellChecker::ReleaseKitLists()
{
    if (m_wordCallMade)
        PRword(&m_data.word, kPRFunctionRelease, 0);
    if (m_bufferCallMade)
        PRbuf(&m_data.buffer, kPRFunctionRelease, 0);
    m_wordCallMade = m_bufferCallMade = false;
    m_errorList = m_currentError = nullptr;
}

// Dictionaries close before the engine that they were opened with, and the records are reset last
// because the close calls still need their handles. The flags make a second call skip the engine
// calls.
Vireo::Error SpellChecker::UnloadSpell()
{
    ReleaseKitLists();
    if (m_mainLoaded)
        PRdb(&m_data.mainDict, kPRFunctionClose, 0);
    if (m_skipLoaded)
        PRpd(&m_data.skipDict, kPRFunctionClose, 0);
    if (m_userLoaded)
        PRpd(&m_data.userDict, kPRFunctionClose, kPRKeepChanges);
    if (m_engineOpen)
        PRapp(&m_data.app, kPRFunctionClose, 0);
    m_mainLoaded = m_skipLoaded = m_userLoaded = m_engineOpen = false;
    m_data.initStructs();
    return {};
}

Vireo::Error SpellChecker::InitSpellEngineInstance()
{
    if (PRapp(&m_data.app, kPRFunctionOpen, 0) != 0)
        return kErrNoEngine;
    m_engineOpen = true;
    return {};
}

Vireo::Error SpellChecker::LoadMainDictionary(const std::string& path)
{
    if (m_mainLoaded) {
        PRdb(&m_data.mainDict, kPRFunctionClose, 0);
        m_mainLoaded = false;
    }
    FormatDictionaryPaths(path, kMainDict);
    if (!SetupLanguageConstants(path))
        return kErrNoMainDictionary;
    PRdbRec& db = m_data.mainDict;
    db.app = m_data.app.handle;
    db.language = m_language;
    // The two options trade places for one language: there kMainOption comes first, for the others
    // m_languageSecond does.
    db.options[0] = m_language == kLanguageSwapped ? kMainOption : m_languageSecond;
    db.options[1] = m_language == kLanguageSwapped ? m_languageSecond : kMainOption;
    // Status 4 counts as success along with 0, because its bit is masked out: 4 becomes 0, while 5
    // becomes 1 and fails. A failure here closes the engine as well.
    if ((PRdb(&db, kPRFunctionOpen, 0) & ~uint16_t(4)) != 0) {
        UnloadSpell();
        return kErrCannotOpen;
    }
    m_mainLoaded = true;
    return {};
}

Vireo::Error SpellChecker::LoadSkipDictionary()
{
    if (m_skipLoaded) {
        PRpd(&m_data.skipDict, kPRFunctionClose, 0);
        m_skipLoaded = false;
    }
    m_data.skipDict.app = m_data.app.handle;
    m_data.skipDict.language = m_language;
    if ((PRpd(&m_data.skipDict, kPRFunctionOpen, 0) & ~uint16_t(4)) != 0)
        return kErrCannotOpen;
    // The flag must be set before the call below, since IgnoreWord refuses to add words while it
    // is clear.
    m_skipLoaded = true;
    IgnoreWord(u"Tablinum");
    return {};
}

// The path and file type must be in the record before the engine opens it. Opening is a separate
// method so that EditUserDictionary can reopen the same file from the stored record.
Vireo::Error SpellChecker::LoadUserDictionary(const std::string& path)
{
    UnloadUserDictionary(kPRKeepChanges);
    SetUserDictReadOnlyFlag(path);
    FormatDictionaryPaths(path, kUserDict);
    SetUserDictType(path);
    return LoadUserDictionaryInEngine();
}

Vireo::Error SpellChecker::LoadUserDictionaryInEngine()
{
    if (!m_engineOpen || !m_mainLoaded)
        return kErrUserMissing;
    m_data.userDict.app = m_data.app.handle;
    m_data.userDict.language = m_language;
    if ((PRpd(&m_data.userDict, kPRFunctionOpen, kPRUserDictionary) & ~uint16_t(4)) != 0)
        return kErrCannotOpen;
    m_userLoaded = true;
    return {};
}

void SpellChecker::UnloadUserDictionary(uint16_t option)
{
    if (!m_userLoaded)
        return;
    PRpd(&m_data.userDict, kPRFunctionClose, option);
    m_userLoaded = false;
}

// Looks for the dictionary's base name in a list of tab-separated entries and takes the language
// numbers from the third and fourth parts. The name in the entry must be lower case to match.
// Entries with fewer than four parts are passed over, and the first empty entry ends the search.
bool SpellChecker::SetupLanguageConstants(const std::string& path)
{
    const std::string base = LowerBaseName(path);
    for (int16_t i = 1; i < 100; ++i) {
        Vireo::unistring entry = XGetResString(kLanguageList, i);
        if (entry.empty())
            break;
        std::vector<Vireo::unistring> parts = SplitTabs(entry);
        if (parts.size() < 4 || parts[0].ToUTF8() != base)
            continue;
        m_language = uint8_t(std::atoi(parts[2].ToUTF8().c_str()));
        m_languageSecond = uint16_t(std::atoi(parts[3].ToUTF8().c_str()));
        return true;
    }
    return false;
}

// The engine record gets a pointer into m_data's own buffer, so the caller's string need not live
// on. Paths are cut at 1023 bytes. The folder keeps its last separator, so "/d/main.lex" gives
// "/d/"; a path without a separator leaves it empty.
void SpellChecker::FormatDictionaryPaths(const std::string& path, DictType type)
{
    char* buffer = type == kMainDict ? m_data.mainPath : m_data.userPath;
    const size_t n = std::min(path.size(), size_t(1023));
    std::memcpy(buffer, path.data(), n);
    buffer[n] = 0;
    (type == kMainDict ? m_data.app.mainPath : m_data.app.userPath) = buffer;
    char* folder = type == kMainDict ? m_data.mainDict.folder : m_data.userDict.folder;
    std::memset(folder, 0, kPRFolderSize);
    size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos)
        return;
    std::memcpy(folder, path.data(), std::min(cut + 1, size_t(kPRFolderSize - 1)));
}

Vireo::Error SpellChecker::SetUserDictType(const std::string& path)
{
    m_data.userDict.fileType = kPRUserWithHeader;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return kErrUserMissing;
    char head[14] = {};
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // The marker fills all 14 bytes with no terminator, hence the memcmp. A file shorter than that
    // is treated as plain.
    if (n < sizeof head || std::memcmp(head, "#HEADER START#", sizeof head) != 0)
        m_data.userDict.fileType = kPRUserPlain;
    return {};
}

void SpellChecker::SetUserDictReadOnlyFlag(const std::string& path)
{
    // A file that does not exist also fails this test and so counts as read-only.
    m_userReadOnly = access(path.c_str(), W_OK) != 0;
}

// Returns true for a word that passes, and also when no main dictionary is loaded. For a
// questionable word it collects suggestions in m_data.word, where GetNextSuggestion reads them, so
// the next CheckWord call replaces them.
bool SpellChecker::CheckWord(const Vireo::unistring& word, bool count)
{
    if (!m_mainLoaded)
        return true;
    // The record keeps a pointer to these bytes and the suggestion calls below use the same
    // record, so they live in a member and not in a local.
    m_roman = ToRoman(word, kWordBuffer);
    PRwordRec& w = m_data.word;
    PRword(&w, kPRFunctionRelease, 0);
    w.word = m_roman.c_str();
    w.app = m_data.app.handle;
    w.mainDict = m_data.mainDict.handle;
    w.userDict = m_userLoaded ? m_data.userDict.handle : 0;
    w.language = m_language;
    w.error = nullptr;
    w.flag = 0;
    m_wordCallMade = true;
    if (PRword(&w, kPRFunctionVerify, 0) != kPRStatusQuestionable)
        return true;
    if (count)
        ++m_questionableWords;
    m_suggestionCount = 0;
    m_suggestionIndex = -1;
    // The engine hands out suggestions in portions and is asked again while it reports more. The
    // user dictionary and phonetic passes then work on the same list, so each successful pass
    // takes the list's new total instead of adding to the old one.
    uint16_t first = PRword(&w, kPRFunctionSuggest, 0), status = first;
    while (status == kPRStatusMoreSuggestions)
        status = PRword(&w, kPRFunctionSuggest, kPRSuggestMore);
    if (!(first == kPRStatusWarning && w.status == kSuggestionStatusNone))
        m_suggestionCount = w.list.count;
    if (m_userLoaded && PRword(&w, kPRFunctionSuggest, kPRSuggestFromUser) == 0)
        m_suggestionCount = w.list.count;
    if (PRword(&w, kPRFunctionSuggest, kPRSuggestPhonetic) == 0)
        m_suggestionCount = w.list.count;
    return false;
}

Vireo::unistring SpellChecker::GetNextSuggestion()
{
    if (!HasMoreSuggestions())
        return {};
    ++m_suggestionIndex;
    const PRList& list = m_data.word.list;
    // Entry 0 of the engine's list is never handed out: the first call moves the index from -1 to
    // 0 and reads entry 1.
    const int32_t entry = m_suggestionIndex + 1;
    if (entry >= list.count)
        return {};
    return FromRoman(list.chars + list.offsets[entry]);
}

bool SpellChecker::IgnoreWord(const Vireo::unistring& word)
{
    if (!m_skipLoaded)
        return false;
    std::string roman = ToRoman(word, kWordBuffer);
    // A separate record leaves m_data.word, and the suggestions held there, untouched.
    PRwordRec w;
    w.word = roman.c_str();
    w.dict = m_data.skipDict.handle;
    w.language = m_language;
    return PRword(&w, kPRFunctionAddWord, 0) == 0;
}

bool SpellChecker::ContainsInvalidUserDictChars(const Vireo::unistring& word) { return word.find(u'#') != Vireo::unistring::npos; }

bool SpellChecker::ModifyUserDict(const Vireo::unistring& word, bool add)
{
    // The character test applies only to adding, so a word that contains '#' can still be removed.
    if (!m_userLoaded || (add && ContainsInvalidUserDictChars(word)))
        return false;
    std::string roman = ToRoman(word, kWordBuffer);
    PRwordRec w;
    w.word = roman.c_str();
    w.dict = w.userDict = m_data.userDict.handle;
    w.language = m_language;
    return PRword(&w, add ? kPRFunctionAddWord : kPRFunctionRemoveWord, 0) == 0;
}

void SpellChecker::GetUserDictionaryWords()
{
    m_userWords.clear();
    if (!m_userLoaded)
        return;
    // The engine continues the listing from this record on each call, so the record and its parse
    // area must survive the whole loop. Being static they are shared by all checkers, and two
    // listings must not overlap.
    static PRwordRec listing;
    static uint32_t parseArea;
    listing = {};
    parseArea = 0;
    listing.app = m_data.app.handle;
    listing.mainDict = m_data.mainDict.handle;
    listing.userDict = m_data.userDict.handle;
    listing.language = m_language;
    listing.blockSize = kListingBlock;
    listing.parseArea = &parseArea;
    for (;;) {
        uint16_t status = PRword(&listing, kPRFunctionListWords, kPRListAll);
        if (status == kPRStatusListEnd || status == kPRStatusListDone || listing.list.count == 0)
            break;
        for (uint16_t i = 0; i < listing.list.count; ++i)
            m_userWords.push_back({ FromRoman(listing.list.chars + listing.list.offsets[i]), 0, 0 });
        // A block that is not full is the last one: 45 words arrive as 20, 20 and 5. With 40 words
        // the end shows only on the third call, through its status or an empty list.
        if (listing.list.count < kListingBlock)
            break;
    }
    PRword(&listing, kPRFunctionEndListing, 0);
}

// Edits are kept or dropped by the way the dictionary is closed: result 1 keeps them, any other
// result discards them. It is then reopened for further checks; if that fails the error is shown,
// the method still returns no error, and the user dictionary stays unloaded.
Vireo::Error SpellChecker::EditUserDictionary()
{
    if (!m_engineOpen)
        return Vireo::Error(kErrNoMainDictionary);
    if (!m_userLoaded)
        return Vireo::Error(kErrCannotOpen);
    GetUserDictionaryWords();
    if (m_userReadOnly)
        ShowError(Vireo::Error(kErrReadOnlyUser));
    long result = 0;
    {
        SpellEditUserDialog dialog(*this, m_userReadOnly);
        result = dialog.DoModal();
    }
    UnloadUserDictionary(result == 1 ? uint16_t(kPRKeepChanges) : kDiscardChanges);
    const Vireo::Error e = LoadUserDictionaryInEngine();
    if (e)
        ShowError(e);
    m_userWords.clear();
    return {};
}

std::string SpellChecker::ToMacRoman(const Vireo::unistring& text) { return ToRoman(text, text.size() + 1); }

Vireo::unistring SpellChecker::FromMacRoman(const std::string& bytes)
{
    Vireo::unistring out;
    // The string is read by its length, so a zero byte inside it becomes '?' and does not end the
    // text.
    for (char c : bytes)
        out.str().push_back(c ? TheRoman().toUnicode[uint8_t(c)] : u'?');
    return out;
}

void SpellChecker::ConvertFullWidthToHalfWidthLatin(Vireo::unistring& text)
{
    for (char16_t& c : text.str())
        if (IsFullWidthLatin(c))
            c = char16_t(c - 0xFEE0);
}

void SpellChecker::ConvertHalfWidthToFullWidthLatin(Vireo::unistring& text)
{
    for (char16_t& c : text.str())
        if (IsHalfWidthLatin(c))
            c = char16_t(c + 0xFEE0);
}

// Gives exactly one byte for each character, which keeps engine offsets equal to text offsets.
// Excluded characters and those without a Roman form become spaces and so separate words, while
// curly single quotes become plain apostrophes.
char SpellChecker::ConvertToCheckable(char16_t c)
{
    if ((c >= 1 && c <= 255 && !SpellCheckHelper::IsExcludedSpellingChar(c)) || c == 0x152 || c == 0x153) {
        uint8_t b = TheRoman().From(c);
        return b ? char(b) : ' ';
    }
    if (IsFullWidthLatin(c))
        return char(c - 0xFEE0);
    if (c == 0x2018 || c == 0x2019)
        return '\'';
    return ' ';
}

void SpellChecker::PadWithSpaces(char* buffer, uint32_t first, uint32_t count)
{
    if (count == 0)
        return;
    // Blanks a stretch but breaks up very long ones with a single 'a' at buffer indexes divisible
    // by 10000, away from the edges. With first 0 and count 25000, indexes 10000 and 20000 get the
    // letter.
    const uint32_t last = first + count - 1;
    for (uint32_t i = first; i <= last; ++i)
        buffer[i] = (i % 10000 == 0 && i > first + 1 && i < last) ? 'a' : ' ';
}

// The buffer needs length + 1 bytes for the terminator. Positions past the end of the text are
// filled as spaces.
void SpellChecker::FillBuffer(char* buffer, const Vireo::unistring& text, uint32_t start, uint32_t length)
{
    for (uint32_t i = 0; i < length; ++i) {
        const size_t at = size_t(start) + i;
        buffer[i] = ConvertToCheckable(at < text.size() ? text[at] : 0);
    }
    buffer[length] = 0;
    uint32_t i = 0;
    while (i < length) {
        const uint32_t from = i;
        const bool space = buffer[i] == ' ';
        while (i < length && (buffer[i] == ' ') == space)
            ++i;
        // Words of kLongWord characters or more are blanked, so the engine never reports them;
        // their length stays the same, so later offsets still fit.
        if (space || i - from >= kLongWord)
            PadWithSpaces(buffer, from, i - from);
    }
}

uint32_t SpellChecker::FindBlockEnd(const char* buffer, uint32_t offset, uint32_t length)
{
    if (length - offset < kPRBlockMax)
        return length;
    // Cuts at the last space within the limit so that no word is split between blocks. Only a
    // stretch without any space is cut at the limit itself.
    for (uint32_t p = offset + kPRBlockMax; p > offset; --p)
        if (buffer[p] == ' ')
            return p;
    return offset + kPRBlockMax;
}

// Marks misspellings in the given range without a dialog; start and end may come in either order.
// The target is borrowed, and both pointers to it are dropped before returning.
void SpellChecker::DoSpellCheckRange(TNDocWindow* window, uint32_t start, uint32_t end, SpellCheckTarget& target, bool redraw)
{
    m_done = false;
    m_window = window;
    m_checkType = kCheckRange;
    m_autoReplace.clear();
    if (!m_engineOpen || !m_mainLoaded)
        return;
    m_activeObject = &target;
    m_activeText = target.GetText();
    m_wordsChecked = m_questionableWords = 0;
    m_replaced = false;
    m_rangeStart = std::min(start, end);
    m_rangeLength = std::max(start, end) - m_rangeStart;
    if (m_activeText)
        CheckNextObject(redraw);
    m_activeText = nullptr;
    m_activeObject = nullptr;
}

namespace {

// The hook lives in a function-level static, so all checkers share one freezer, and it is
// constructed on first use.
SpellChecker::UpdatingFreezer& Freezer()
{
    static SpellChecker::UpdatingFreezer freezer;
    return freezer;
}

Vireo::TaskHandler*& Tasks()
{
    static Vireo::TaskHandler* tasks = nullptr;
    return tasks;
}

}

void SpellChecker::SetWindowHooks(UpdatingFreezer freezer, Vireo::TaskHandler* tasks)
{
    Freezer() = std::move(freezer);
    Tasks() = tasks;
}

Vireo::TaskHandler* SpellChecker::GetTaskHandler()
{
    return Tasks();
}

// Keeps the hook's answer so that the destructor unfreezes only if the window was not frozen
// before. An inner scope therefore leaves the freeze of an outer one in place.
SpellChecker::FreezeScope::FreezeScope(const SpellChecker& checker)
    : m_window(checker.GetDocWindow())
{
    if (Freezer() && m_window)
        m_wasFrozen = Freezer()(m_window, true);
}

SpellChecker::FreezeScope::~FreezeScope()
{
    if (!m_wasFrozen && Freezer())
        Freezer()(m_window, false);
}

long SpellChecker::DoSpellDialog(TNDocWindow* window, TCheckTypes type, bool singleWord, SpellCheckTarget& target)
{
    BeginSelectionCheck(window, target);
    // Must follow BeginSelectionCheck, which sets the type to kCheckSelection.
    m_checkType = type;
    if (!m_engineOpen || !m_mainLoaded || !m_activeText)
        return 0;
    // Long checks show progress and can be cancelled.
    std::unique_ptr<Vireo::Task> task;
    if (Tasks()) {
        task = std::make_unique<Vireo::Task>(Tasks(), kSpellingTask, true);
        task->Begin();
    }
    SpellCheckDialog dialog(*this, singleWord);
    const long result = dialog.DoModal();
    task.reset();
    // The lists are released after the dialog has ended, because its handlers walk them until
    // then. The target pointers are dropped last, as the target belongs to the caller.
    ReleaseKitLists();
    m_activeText = nullptr;
    m_activeObject = nullptr;
    return result;
}

// Accepts only the two record types. No object is active at the start: the walk supplies the
// fields one after another through CheckNextObject, and it must live until the dialog has closed.
long SpellChecker::DoRecordDialog(TNDocWindow* window, TCheckTypes type, SpellRecordWalk& walk)
{
    m_done = false;
    m_window = window;
    m_checkType = type;
    m_autoReplace.clear();
    if (!m_engineOpen || !m_mainLoaded || (type != kCheckRecord && type != kCheckAllRecords))
        return 0;
    m_walk = &walk;
    m_walkStarted = false;
    m_activeObject = nullptr;
    m_activeText = nullptr;
    m_wordsChecked = m_questionableWords = 0;
    m_replaced = false;
    // CheckBuffer counts from the start of a field's text, so the range start must be 0 for
    // ReadCurrentWord to find the right place.
    m_rangeStart = m_rangeLength = 0;
    long result = 0;
    {
        SpellCheckDialog dialog(*this, false);
        result = dialog.DoModal();
    }
    ReleaseKitLists();
    m_walk = nullptr;
    m_walkStarted = false;
    m_activeText = nullptr;
    m_activeObject = nullptr;
    return result;
}

void SpellChecker::BeginSelectionCheck(TNDocWindow* window, SpellCheckTarget& target)
{
    m_done = false;
    m_window = window;
    m_checkType = kCheckSelection;
    m_autoReplace.clear();
    m_activeObject = &target;
    m_activeText = target.GetText();
    m_wordsChecked = m_questionableWords = 0;
    m_replaced = false;
}

// The offsets belong to the previous object and are cleared first. A range check does all its work
// here and returns false. A selection check returns true until m_done is set, which is what ends
// the dialog's search loop.
bool SpellChecker::CheckNextObject(bool redraw)
{
    m_replacementShift = m_consumed = m_blockOffset = 0;
    if (m_checkType == kCheckRange)
        return !m_done && HasMoreErrors(redraw);
    if (m_checkType == kCheckSelection && !m_done && m_activeText) {
        // A selection may run backwards: an anchor at 12 and an end at 5 give start 5 and length
        // 7.
        m_rangeStart = std::min(m_activeText->GetSelectionStart(), m_activeText->GetSelectionEnd());
        m_rangeLength = std::max(m_activeText->GetSelectionStart(), m_activeText->GetSelectionEnd()) - m_rangeStart;
        return true;
    }
    if (m_checkType == kCheckRecord || m_checkType == kCheckAllRecords)
        return CheckNextField();
    return false;
}

// Uses up the fields of the current record before moving to another, and passes over records that
// offer no field. Continue is asked again for each record, so the walk can stop in the middle.
bool SpellChecker::GetNextObject()
{
    if (!m_walk->Continue())
        return false;
    if (m_walk->NextField())
        return true;
    while (m_walk->NextRecord()) {
        if (!m_walk->Continue())
            return false;
        if (m_walk->NextField())
            return true;
    }
    return false;
}

// Finds the next field holding a questionable word and enters it; its
// text is checked again from the start once it is active.
bool SpellChecker::CheckNextField()
{
    if (!m_walk)
        return false;
    // The walk is started once per check; later calls go on from the field reached last.
    if (!m_walkStarted) {
        m_walkStarted = true;
        if (!m_walk->Start(m_checkType == kCheckAllRecords))
            return false;
    }
    for (;;) {
        m_activeObject = nullptr;
        m_activeText = nullptr;
        bool found = false;
        while (!found) {
            if (!GetNextObject()) {
                m_walk->ExitActive();
                return false;
            }
            const Vireo::unistring text = m_walk->LoadData();
            if (text.empty() || Vireo::TextBuffer(text).FindNextWordBegin(0) >= text.size())
                continue;
            // This is a trial pass and the field is checked again after it is entered, so the
            // count goes back to its old value; otherwise its words would count twice.
            const int32_t checked = m_wordsChecked;
            found = !CheckBuffer(text);
            if (found)
                m_wordsChecked = checked;
            m_errorList = m_currentError = nullptr;
            m_replacementShift = m_consumed = m_blockOffset = 0;
        }
        const Vireo::Error e = m_walk->ActivateField();
        // A field that cannot be entered is passed over, while any other error ends the search.
        if (e.Code() == kErrCannotEnter)
            continue;
        if (e)
            return false;
        m_activeObject = m_walk->ActiveTarget();
        m_activeText = m_activeObject ? m_activeObject->GetText() : nullptr;
        if (m_activeText)
            return true;
    }
}

// Returns true when the rest of the text has no errors. Each call resumes behind the last chunk,
// moved by the edits made there: with block offset 10, 4 bytes consumed and a word that grew by 5,
// the check goes on at 19.
bool SpellChecker::CheckBuffer(const Vireo::unistring& text)
{
    m_errorList = m_currentError = nullptr;
    m_blockOffset += m_replacementShift + m_consumed;
    m_replacementShift = m_consumed = 0;
    const uint32_t length = uint32_t(text.size());
    std::vector<char> buffer(size_t(length) + 32);
    PRbufRec& b = m_data.buffer;
    m_bufferCallMade = true;
    bool stopped = false;
    while (m_blockOffset < length && !stopped && !m_errorList) {
        FillBuffer(buffer.data(), text, 0, length);
        const uint32_t blockEnd = FindBlockEnd(buffer.data(), m_blockOffset, length);
        m_blockLength = blockEnd - m_blockOffset;
        uint16_t status = 0;
        while (status == 0 && !m_errorList && !stopped) {
            m_blockOffset += m_replacementShift + m_consumed;
            m_replacementShift = m_consumed = 0;
            if (m_blockOffset >= blockEnd)
                break;
            status = CheckBlock(buffer.data(), m_blockOffset, blockEnd - m_blockOffset);
            if (!std::all_of(buffer.begin() + m_blockOffset, buffer.begin() + blockEnd, [](char c) { return c == ' '; }))
                ++m_wordsChecked;
            if (status != 0)
                break;
            m_errorList = b.errors;
            m_consumed = b.counters[0];
            // A chunk that consumes nothing would repeat without end, so it stops the loop.
            stopped = m_consumed == 0;
        }
        if (status == 0 || stopped)
            continue;
        // The kit refused this word: go on after it.
        const char* from = buffer.data() + m_blockOffset + 1;
        const char* space = m_blockOffset + 1 < blockEnd
            ? static_cast<const char*>(std::memchr(from, ' ', blockEnd - m_blockOffset - 1))
            : nullptr;
        // The offset below is absolute, so the consumed count is cleared to keep it from being
        // added on the next call. With no space left, the rest of the block is passed over.
        m_consumed = 0;
        m_blockOffset = space ? uint32_t(space - buffer.data()) : blockEnd;
    }
    return !m_errorList;
}

bool SpellChecker::HasMoreErrors(bool redraw)
{
    if (m_checkType == kCheckNone || !m_activeText)
        return false;
    if (m_done && (m_checkType == kCheckSelection || m_checkType == kCheckRange))
        return false;
    if (m_checkType == kCheckRange) {
        // This marks the whole range at once, so there is no error left for a caller to step
        // through and the answer is false.
        CheckBufferSilent(redraw);
        return false;
    }
    if (m_checkType == kCheckSelection)
        return !CheckBufferSelection();
    return !CheckBuffer(m_activeText->GetString());
}

uint16_t SpellChecker::CheckBlock(char* buffer, uint32_t position, uint32_t length)
{
    PRbufRec& b = m_data.buffer;
    b.buffer = buffer;
    b.position = position;
    b.length = length;
    b.app = m_data.app.handle;
    b.mainDict = m_data.mainDict.handle;
    b.value = 32;
    // Callers take 0 as no progress, so counts from an earlier call must not remain here.
    b.counters[0] = b.counters[1] = 0;
    m_bufferCallMade = true;
    return PRbuf(&b, kPRFunctionCheckBuffer, kPRCheckBlock);
}

// Marks each error at range start plus chunk position plus offset: 100, 20 and 3 give 123. A
// refused chunk is resumed at its next space, or behind the chunk when it has none.
bool SpellChecker::CheckBufferSilent(bool redraw)
{
    const Vireo::unistring& text = m_activeText->GetString();
    std::vector<char> buffer(size_t(m_rangeLength) + 32);
    FillBuffer(buffer.data(), text, m_rangeStart, m_rangeLength);
    uint32_t pos = 0;
    while (pos < m_rangeLength && buffer[pos] == ' ')
        ++pos;
    PRbufRec& b = m_data.buffer;
    m_bufferCallMade = true;
    while (pos < m_rangeLength) {
        const uint16_t status = CheckBlock(buffer.data(), pos, std::min(m_rangeLength - pos, kPRBlockMax));
        if (status != 0) {
            const char* space = static_cast<const char*>(std::memchr(buffer.data() + pos + 1, ' ', b.length > 1 ? b.length - 1 : 0));
            pos = space ? uint32_t(space - buffer.data()) : pos + b.length;
            continue;
        }
        for (PRerr* e = b.errors; e; e = e->next)
            m_activeText->MarkMisspelling(m_rangeStart + pos + e->offset, e->length, redraw);
        if (b.counters[0] == 0)
            break;
        pos += b.counters[0];
    }
    m_errorList = nullptr;
    m_done = true;
    return true;
}

bool SpellChecker::CheckBufferSelection()
{
    m_errorList = m_currentError = nullptr;
    // An edit changes the length of the selection, so the range grows or shrinks with it; without
    // this the last words could fall outside or text behind the selection could be checked.
    m_rangeLength += m_replacementShift;
    m_blockOffset += m_replacementShift + m_consumed;
    m_replacementShift = m_consumed = 0;
    const Vireo::unistring& text = m_activeText->GetString();
    std::vector<char> buffer(size_t(m_rangeLength) + 32);
    FillBuffer(buffer.data(), text, m_rangeStart, m_rangeLength);
    if (std::all_of(buffer.begin(), buffer.begin() + m_rangeLength, [](char c) { return c == ' '; })) {
        m_done = true;
        return true;
    }
    PRbufRec& b = m_data.buffer;
    m_bufferCallMade = true;
    while (m_blockOffset < m_rangeLength && !m_errorList) {
        const uint16_t status = CheckBlock(buffer.data(), m_blockOffset, m_rangeLength - m_blockOffset);
        if (status != 0 || b.counters[0] == 0)
            break;
        const bool atEnd = std::all_of(buffer.begin() + m_blockOffset, buffer.begin() + m_rangeLength, [](char c) { return c == ' '; });
        if (!atEnd)
            ++m_wordsChecked;
        m_errorList = b.errors;
        // With errors found, the offset stays at the start of the chunk, because ReadCurrentWord
        // adds error offsets to it. The consumed count waits for the next call, which adds it
        // then.
        if (!m_errorList)
            m_blockOffset += b.counters[0];
        else
            m_consumed = b.counters[0];
    }
    // No errors means the selection is finished, also when the loop stopped because the engine
    // refused a chunk or consumed nothing.
    if (!m_errorList)
        m_done = true;
    return !m_errorList;
}

// Needs a current error and an active text. The sum gives the place in the text as it is now:
// start 50, shift 2, block offset 10 and error offset 4 make 66. A position past the end gives an
// empty word.
Vireo::unistring SpellChecker::ReadCurrentWord(uint32_t& position) const
{
    position = m_rangeStart + m_replacementShift + m_blockOffset + m_currentError->offset;
    const Vireo::unistring& text = m_activeText->GetString();
    if (position >= text.size())
        return {};
    return text.substr(position, m_currentError->length);
}

// Steps through the error list, replaces words that already have an automatic replacement without
// asking, and returns the first other word. False means that the list is used up.
bool SpellChecker::GetNextError(Vireo::unistring& word)
{
    word.clear();
    if (!m_errorList || !m_activeText)
        return false;
    for (;;) {
        m_currentError = m_currentError ? m_currentError->next : m_errorList;
        if (!m_currentError) {
            m_errorList = nullptr;
            return false;
        }
        uint32_t position = 0;
        Vireo::unistring found = ReadCurrentWord(position);
        // The conversion changes characters one for one, so the length still fits the selection
        // made below.
        ConvertFullWidthToHalfWidthLatin(found);
        Vireo::unistring replacement;
        if (GetAutoReplacement(found, replacement)) {
            FixError(replacement, true);
            continue;
        }
        m_activeText->SetSelection(position, position + uint32_t(found.size()));
        // The result is not needed: the call counts the word as questionable and loads its
        // suggestions for the dialog.
        CheckWord(found, true);
        word = found;
        return true;
    }
}

bool SpellChecker::UserHasWritePrivileges() const { return m_activeObject && !m_activeObject->IsReadOnly(); }

// Replaces the current error's word in the text. A silent call comes from an automatic replacement
// and is not recorded again. Read-only targets are left unchanged, with a message only for
// protected layout text.
void SpellChecker::FixError(const Vireo::unistring& replacement, bool silent)
{
    if (!m_activeObject || !m_activeText || !m_currentError)
        return;
    if (m_activeObject->IsReadOnly()) {
        if (m_activeObject->IsProtectedLayoutText())
            ShowError(kErrProtectedText);
        return;
    }
    uint32_t position = 0;
    Vireo::unistring word = ReadCurrentWord(position);
    Vireo::unistring half = word;
    ConvertFullWidthToHalfWidthLatin(half);
    if (!silent)
        AddToAutoReplaceList(half, replacement);
    Vireo::unistring with = replacement;
    // The first character decides the width, so a word written in full-width letters gets its
    // replacement in the same form.
    if (!word.empty() && IsFullWidthLatin(word[0]))
        ConvertHalfWidthToFullWidthLatin(with);
    if (Vireo::Error e = m_activeObject->BeginModification(kUndoSpelling)) {
        ShowError(e);
        return;
    }
    m_activeText->Replace(position, uint32_t(word.size()), with);
    m_activeObject->EndModification();
    m_replaced = true;
    if (m_checkType == kCheckSelection)
        m_activeText->SetSelection(position, position + uint32_t(with.size()));
    // Later errors in the same list move by the difference in length. The subtraction is unsigned:
    // 3 minus 5 wraps to 2^32 - 2, and adding that takes 2 off as long as the sums stay 32 bits
    // wide.
    m_replacementShift += uint32_t(with.size()) - uint32_t(word.size());
}

void SpellChecker::AddToAutoReplaceList(const Vireo::unistring& misspelled, const Vireo::unistring& replacement)
{
    m_autoReplace.emplace_back(misspelled, replacement);
}

bool SpellChecker::GetAutoReplacement(const Vireo::unistring& word, Vireo::unistring& out) const
{
    // The search runs from the front, so if a word was recorded twice, the earlier replacement is
    // used.
    auto it = std::find_if(m_autoReplace.begin(), m_autoReplace.end(), [&](const auto& a) { return a.misspelled == word; });
    if (it == m_autoReplace.end())
        return false;
    out = it->replacement;
    return true;
}
