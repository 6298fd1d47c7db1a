/*
 * Runs the dialog that edits a spell checker's user words by typing, removing, importing or
 * exporting them. Typed and imported words both pass through AddWord, which filters them, teaches
 * them to the checker and updates the word entries. Removal only flags an entry, so the list
 * control is rebuilt from the unflagged entries after a change, and the buttons are then enabled
 * to match. The checker is told of additions and removals as they happen, not when the dialog
 * closes.
 */
#include "text/SpellEditUserDialog.h"

#include "text/FileSelectDialog.h"
#include "text/FileSpecifyDialog.h"
#include "text/MiscFileFilter.h"
#include "text/SPELL.h"
#include "text/SpellChecker.h"

#include "framework/CMacEdit.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XListDataSpec.h"
#include "framework/XResString.h"
#include "Plinth/ReplacingFile.h"
#include "Plinth/Task.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <fstream>

namespace {

constexpr int16_t kStrings = 329;
constexpr int kTextChanged = 0x300;
constexpr int16_t kImportTitle = 1818, kExportTitle = 1819, kCancelTitle = 904, kMainExtension = 1824,
                  kDefaultName = 1837;
constexpr long kListWidth = 240;
// A text file's first bytes: none below a tab.
constexpr size_t kSniffedBytes = 48;

// Orders words by folded case, so "Bear" sorts between "apple" and "cat". Lengths are passed
// explicitly, so the strings need no terminator.
bool Less(const Vireo::unistring& a, const Vireo::unistring& b)
{
    UErrorCode status = U_ZERO_ERROR;
    return u_strCaseCompare(reinterpret_cast<const UChar*>(a.str().data()), int32_t(a.size()),
               reinterpret_cast<const UChar*>(b.str().data()), int32_t(b.size()), U_FOLD_CASE_DEFAULT, &status)
        < 0;
}

// Decides where imported words split, working on raw bytes before decoding. Bytes from 128 up
// count as word bytes because accented Mac Roman letters lie there. An apostrophe splits: "don't"
// yields "don" and "t".
bool IsWordByte(unsigned char c)
{
    return c == '-' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 128;
}

}

MAC_BEGIN_MESSAGE_MAP(SpellEditUserDialog, XDialog)
    MAC_ON_COMMAND(SpellEditUserDialog::kAdd, OnAdd)
    MAC_ON_COMMAND(SpellEditUserDialog::kRemove, OnRemove)
    MAC_ON_COMMAND(SpellEditUserDialog::kImport, OnImport)
    MAC_ON_COMMAND(SpellEditUserDialog::kExport, OnExport)
    MAC_ON_CONTROL(kTextChanged, SpellEditUserDialog::kWordField, OnChanged)
    MAC_ON_LIST_SELCHANGE(SpellEditUserDialog::kWordList, OnChanged)
MAC_END_MESSAGE_MAP()

SpellEditUserDialog::SpellEditUserDialog(SpellChecker& checker, bool readOnly)
    : XDialog(kTemplate, nullptr, nullptr)
    , m_checker(checker)
    , m_words(checker.GetUserWords())
    , m_readOnly(readOnly)
{
    // The count covers live words only; AddWord and OnRemove must keep it in step with the removed
    // flags.
    m_count = int16_t(std::count_if(m_words.begin(), m_words.end(), [](const SpellEditUserWord& w) { return !w.removed; }));
}

SpellEditUserDialog::~SpellEditUserDialog() = default;

// The list and edit controls are added before the base class runs the dialog. If either can't be
// added, the result is 2, the same value OnCancel ends with.
long SpellEditUserDialog::DoModal()
{
    if (!AddCtlDynamic(kWordList, MAC_RUNTIME_CLASS(CMacListCtrl)) || !AddCtlDynamic(kWordField, MAC_RUNTIME_CLASS(CMacEdit)))
        return 2;
    return XDialog::DoModal();
}

bool SpellEditUserDialog::OnInitDialog()
{
    XDialog::OnInitDialog();
    if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kWordList))) {
        list->SingleColumn({}, kListAlignLeft, kListWidth, 0, false);
        // FillList does nothing until this wrapper exists, so it is made before the first fill.
        m_list = std::make_unique<XListData>(list);
    }
    FillList();
    SetCtlEnable(kExport, true);
    SetCtlEnable(kImport, true);
    AbleItems();
    SetCtlFocus(kWordField);
    return true;
}

// Rebuilds the whole list. Rows are numbered over live words only, in entry order, and OnRemove
// depends on that same numbering to get from a row back to its entry.
void SpellEditUserDialog::FillList()
{
    if (!m_list)
        return;
    m_list->DeleteAllItems();
    int row = 0;
    for (const SpellEditUserWord& w : m_words)
        if (!w.removed)
            m_list->InsertItem(row++, w.word, -1, {}, false);
}

// Gives the first selected row, or -1 when nothing is selected or the control is missing.
long SpellEditUserDialog::SelectedRow() const
{
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kWordList));
    return list ? list->GetNextSelection(-1) : -1;
}

// Recomputes the button states from the typed text, selection, word count and read-only flag, so
// it has to run after any of them changes. Export stays enabled even when read-only, since it
// alters no words.
void SpellEditUserDialog::AbleItems()
{
    Vireo::unistring typed;
    GetCtlText(kWordField, typed);
    const bool room = m_count <= kMostWordsBeforeAdding;
    if (m_readOnly) {
        SetCtlEnable(kAdd, false);
        SetCtlEnable(kRemove, false);
        SetCtlEnable(kWordField, false);
        SetCtlEnable(kImport, false);
    } else {
        const bool adds = !typed.empty() && room;
        SetCtlEnable(kAdd, adds);
        // The default button is Add only while Add can work; otherwise it goes back to item 1.
        SetDefCtl(adds ? kAdd : 1);
        SetCtlEnable(kRemove, SelectedRow() >= 0);
        SetCtlEnable(kImport, room);
    }
    SetCtlEnable(kExport, true);
}

void SpellEditUserDialog::OnChanged() { AbleItems(); }

// Adds one word or says why not. On success it updates the count, sets the changed flag and clears
// the word field, but leaves refreshing the list to the caller, so an import doesn't rebuild it
// for each word.
Vireo::Error SpellEditUserDialog::AddWord(const Vireo::unistring& typed)
{
    if (m_count > kMostWordsBeforeAdding)
        return Vireo::Error(kErrNotAdded);
    Vireo::unistring word = typed;
    while (!word.empty() && word[word.size() - 1] == u' ')
        word = word.substr(0, word.size() - 1);
    // Tested after trailing spaces are trimmed, so "a " becomes "a" and is refused as shorter than
    // two characters.
    if (SpellChecker::ContainsInvalidUserDictChars(word) || word.size() < 2)
        return Vireo::Error(kErrNotAdded);
    // The match is exact, case included, and also finds removed entries. Such an entry is revived
    // in place, which avoids a second entry for the same word.
    auto same = std::find_if(m_words.begin(), m_words.end(), [&](const SpellEditUserWord& w) { return w.word == word; });
    if (same != m_words.end()) {
        if (!same->removed || !m_checker.LearnUserWord(word))
            return Vireo::Error(kErrAlreadyKnown);
        same->removed = 0;
        ++m_count;
        m_changed = true;
        SetCtlText(kWordField, {});
        return {};
    }
    // A word the checker already accepts is not stored as a user word.
    if (m_checker.CheckWord(word, false))
        return Vireo::Error(kErrAlreadyKnown);
    if (!m_checker.LearnUserWord(word))
        return Vireo::Error(kErrNotAdded);
    // Inserting before the first entry that doesn't sort lower keeps a sorted list sorted: "bear"
    // goes to index 1 in "apple", "cat".
    auto at = std::find_if(m_words.begin(), m_words.end(), [&](const SpellEditUserWord& w) { return !Less(w.word, word); });
    m_words.insert(at, SpellEditUserWord { word, 1, 0 });
    ++m_count;
    m_changed = true;
    SetCtlText(kWordField, {});
    return {};
}

void SpellEditUserDialog::OnAdd()
{
    Vireo::unistring typed;
    GetCtlText(kWordField, typed);
    // Overlong text is refused before AddWord sees it. After any failure the field keeps its text,
    // so the user can correct it.
    const Vireo::Error e = typed.size() >= SpellChecker::kLongWord ? Vireo::Error(kErrNotAdded) : AddWord(typed);
    if (e) {
        SPELL_ShowError(e, false);
    } else {
        FillList();
        AbleItems();
    }
    SetCtlFocus(kWordField);
}

void SpellEditUserDialog::OnRemove()
{
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kWordList));
    if (!list || m_readOnly)
        return;
    // The selection is copied first because FillList later deletes the rows it refers to.
    std::vector<long> rows;
    for (long row = list->GetNextSelection(-1); row >= 0; row = list->GetNextSelection(row))
        rows.push_back(row);
    if (rows.empty())
        return;
    // Rows count only the words shown; the entries behind them are found first.
    std::vector<SpellEditUserWord*> shown;
    // These pointers stay valid because the loop below only flags entries and never resizes the
    // vector.
    for (SpellEditUserWord& w : m_words)
        if (!w.removed)
            shown.push_back(&w);
    for (long row : rows) {
        if (row >= long(shown.size()))
            continue;
        SpellEditUserWord& w = *shown[size_t(row)];
        m_checker.RemoveUserWord(w.word);
        w.removed = 1;
        --m_count;
        m_changed = true;
    }
    FillList();
    if (m_count <= 0) {
        SetCtlFocus(kWordField);
    } else {
        // Selects the row that moved into the first removed place, clamped to the new end.
        // Removing rows 2 and 4 of five leaves three words, so row min(2, 2) = 2 is selected.
        list->SelectItem(std::min<long>(rows.front(), m_count - 1), true, false, 1);
    }
    AbleItems();
}

// Checks the file, then feeds each run of word bytes to AddWord. Success is also returned when the
// user cancels, so the caller shows no error then.
Vireo::Error SpellEditUserDialog::ImportFrom(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return Vireo::Error(kErrImportMissing);
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return Vireo::Error(kErrImportUnreadable);
    if (size == 0)
        return Vireo::Error(kErrImportEmpty);
    const std::string mainExtension = XGetResString(kStrings, kMainExtension).ToUTF8();
    // The empty test matters: an empty string is found in any extension, so every file would be
    // refused.
    if (!mainExtension.empty() && path.extension().string().find(mainExtension) != std::string::npos)
        return Vireo::Error(kErrNotAWordList);
    std::ifstream in(path, std::ios::binary);
    std::string bytes(size_t(size), '\0');
    if (!in.read(bytes.data(), std::streamsize(size)) || in.gcount() <= 0)
        return Vireo::Error(kErrImportUnreadable);
    // A file under 48 bytes is checked except for its last byte: 20 bytes give 19 checked, and one
    // byte gives none.
    const size_t sniffed = std::min(kSniffedBytes, bytes.size() < kSniffedBytes ? bytes.size() - 1 : kSniffedBytes);
    if (std::any_of(bytes.begin(), bytes.begin() + long(sniffed), [](char c) { return (unsigned char)c < 9; }))
        return Vireo::Error(kErrNotAWordList);

    // A long list shows progress and can be cancelled; the words read so far stay.
    std::unique_ptr<Vireo::Task> task;
    // Without a handler the import still runs, but with no progress or cancelling. Progress is
    // measured in bytes, not words.
    if (Vireo::TaskHandler* handler = SpellChecker::GetTaskHandler()) {
        task = std::make_unique<Vireo::Task>(handler, SpellChecker::kSpellingTask, true, 0, int64_t(bytes.size()));
        task->Begin();
    }
    size_t i = 0;
    while (i < bytes.size() && !IsWordByte((unsigned char)bytes[i]))
        ++i;
    while (i < bytes.size()) {
        if (task && !task->Step(int64_t(i))) {
            FillList();
            AbleItems();
            return {};
        }
        // Checked before each word so that a full dictionary stops the import with one message,
        // instead of AddWord silently refusing all the rest.
        if (m_count > kMostWordsBeforeAdding) {
            SPELL_ShowCountError(Vireo::Error(kErrDictionaryFull), kMostWordsBeforeAdding + 1);
            FillList();
            AbleItems();
            return Vireo::Error(kErrDictionaryFull);
        }
        const size_t start = i;
        while (i < bytes.size() && IsWordByte((unsigned char)bytes[i]))
            ++i;
        // Only the stored word is clipped; the index has already passed the whole run, so the tail
        // of a long run is not read as another word.
        const std::string word = bytes.substr(start, std::min(i - start, kImportedWordLength));
        // The result is ignored on purpose of the loop: short, invalid or already known words are
        // skipped and the import goes on.
        AddWord(SpellChecker::FromMacRoman(word));
        while (i < bytes.size() && !IsWordByte((unsigned char)bytes[i]))
            ++i;
    }
    FillList();
    AbleItems();
    SPELL_ShowError(Vireo::Error(kImportDone), true);
    return {};
}

// Writes live words in Mac Roman, one per line. The CR and LF are not word bytes, so ImportFrom
// treats them as separators.
Vireo::Error SpellEditUserDialog::ExportTo(const std::filesystem::path& path)
{
    std::string text;
    for (const SpellEditUserWord& w : m_words)
        if (!w.removed)
            text += SpellChecker::ToMacRoman(w.word) + "\r\n";
    Vireo::ReplacingFile out(path);
    if (!out.Open() || !out.Write(text.data(), text.size()) || !out.Commit())
        return Vireo::Error(kErrExportNotWritable);
    SPELL_ShowError(Vireo::Error(kExportDone), true);
    return {};
}

void SpellEditUserDialog::OnImport()
{
    MiscFileFilter filter;
    filter.SetAllowedFormats(MiscFileFilter::kTextFormat | MiscFileFilter::kAnyFormat, true);
    FileSelectDialog panel(nullptr, kTemplate);
    panel.SetDialogWindowTitle(XGetResString(kStrings, kImportTitle));
    panel.SetStandardButtonTitles(XGetResString(kStrings, kImportTitle), XGetResString(kStrings, kCancelTitle));
    panel.SetAllowMultipleSelections(false);
    panel.SetFileFilter(&filter);
    std::vector<std::filesystem::path> chosen;
    if (!panel.GetFileSelections(chosen) || chosen.empty())
        return;
    const Vireo::Error e = ImportFrom(chosen.front());
    // A full dictionary has already been reported by ImportFrom, so it is not shown twice.
    if (e && e.Code() != kErrDictionaryFull)
        SPELL_ShowError(e, false);
}

void SpellEditUserDialog::OnExport()
{
    MiscFileFilter filter;
    filter.SetAllowedFormats(MiscFileFilter::kTextFormat | MiscFileFilter::kAnyFormat, true);
    FileSpecifyDialog panel(nullptr, kTemplate);
    panel.SetDefaultFilename(XGetResString(kStrings, kDefaultName).str() + u".txt");
    panel.SetDialogWindowTitle(XGetResString(kStrings, kExportTitle));
    panel.SetStandardButtonTitles(XGetResString(kStrings, kExportTitle), XGetResString(kStrings, kCancelTitle));
    panel.SetFileFilter(&filter);
    std::vector<std::filesystem::path> chosen;
    if (!panel.GetFileSelections(chosen) || chosen.empty())
        return;
    if (const Vireo::Error e = ExportTo(chosen.front()))
        SPELL_ShowError(e, false);
}

void SpellEditUserDialog::OnOK() { EndDialog(1); }

// Asks for confirmation only if something was added or removed; any answer but 1 keeps the dialog
// open. Removing a word and adding it back still counts as a change.
void SpellEditUserDialog::OnCancel()
{
    if (m_changed && SPELL_Confirm(Vireo::Error(kConfirmDiscard)) != 1)
        return;
    EndDialog(2);
}
