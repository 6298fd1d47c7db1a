/*
 * Connects document windows and their text fields to one shared spell checker, covering dictionary
 * setup, marking while typing, the dialogs and the context menu. Settings, the active field and
 * error display come from SpellHost callbacks, which are tested before use because they may be
 * unset. vscState serves visual marking and the clicked word, while the gMisspelled variables
 * serve the separate as-you-type check. SPELL_Init creates the checker and has to run before any
 * checking. gDoingSpellCheck is raised during a check, which makes both typing modes report
 * themselves as off.
 */
#include "text/SPELL.h"

#include "text/SpellCheckHelper.h"
#include "text/SpellInstallDictDialog.h"
#include "text/SpellCheckTarget.h"
#include "text/SpellRecordWalk.h"
#include "text/XInteractiveText.h"

#include "framework/XKeyState.h"
#include "framework/XResString.h"
#include "framework/XSound.h"

#include "Plinth/ReplacingFile.h"
#include "Plinth/UnicodeCategory.h"
#include "Plinth/CommandIds.h"

#include <unicode/uloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include "Stratum/DBError.h"

namespace fs = std::filesystem;

// Holds 45 characters and the terminating zero. SPELL_WriteUserDictionaryHeader writes sizeof
// bytes, so the zero goes into the file too.
const char kSpellUserDictionaryHeader[46] = "#HEADER START#2#0#0#0#=#0#0#0#0#0#HEADER END#";

namespace {

constexpr int16_t kStrings = 329;
constexpr int16_t kMainName = 1821, kMainNameUK = 1822, kUserName = 1823, kMainExtension = 1824,
                  kExtensionsFolder = 485, kDictionariesFolder = 1827;
constexpr int16_t kErrNoMainDictionary = 901, kErrUserNotLoaded = 921;

SpellHost gHost;
std::unique_ptr<SpellChecker> gSpellChecker;
SpellManager gSpellDefaults;
bool gDoingSpellCheck = false;

struct VSCStateStruct {
    // -1 means there is no position waiting to be checked.
    int64_t editPosition = -1;
    Vireo::unistring word;
    uint32_t start = 0;
    // One past the clicked word, unlike gMisspelledWordEnd, which is the word's last character.
    uint32_t end = 0;
    bool fullWidth = false;
    std::vector<Vireo::unistring> suggestions;
};
VSCStateStruct vscState;

bool gHasMisspelledWord = false;
Vireo::unistring gMisspelledWord;
uint32_t gMisspelledWordStart = 0, gMisspelledWordEnd = 0;
// gIsDirty says a key has been typed since the last misspelling was reported. gActivatedOnLastKey
// keeps a run of separators from starting the same check again.
bool gIsDirty = false, gActivatedOnLastKey = false;

// A text checked on its own: marking never changes it.
class TextOnlyTarget : public SpellCheckTarget {
public:
    explicit TextOnlyTarget(XInteractiveText& t) : m_text(t) {}
    XInteractiveText* GetText() override { return &m_text; }
    bool IsReadOnly() const override { return true; }
    Vireo::Error BeginModification(int) override { return Vireo::Error(Vireo::DBErr::kCancelled); }
    void EndModification() override {}

private:
    XInteractiveText& m_text;
};

// Null when the host has no settings callback, so callers test the result.
SpellManager* SettingsOf(TNDocWindow* window) { return gHost.settings ? gHost.settings(window) : nullptr; }

void ShowError(const Vireo::Error& e, bool alert)
{
    if (e && gHost.showError)
        gHost.showError(e, alert);
}

void ClearAsYouTypeState()
{
    gHasMisspelledWord = false;
    gMisspelledWord.clear();
    gMisspelledWordStart = gMisspelledWordEnd = 0;
    gIsDirty = gActivatedOnLastKey = false;
}

std::string UserDataHome()
{
    // An empty XDG_DATA_HOME counts as unset, and the path then falls back to .local/share under
    // HOME.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return x;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share";
}

bool MainLoaded() { return gSpellChecker && gSpellChecker->IsMainDictionaryLoaded(); }

// Loads the kit with the window's dictionaries when it is not open yet.
bool LoadSpellEngine(TNDocWindow* window, bool quiet)
{
    if (!gSpellChecker)
        return false;
    // An open engine is left alone, so new dictionary paths take effect only after an unload.
    if (!gSpellChecker->IsEngineOpen()) {
        SpellManager* s = SettingsOf(window);
        if (!s)
            return false;
        // These are copies, because SPELL_IsFileInPath rewrites the volume and folder of the path
        // it is given.
        SpellManager::DictPath main = s->MainPath(), user = s->UserPath();
        SPELL_IsFileInPath(main, kMainDict);
        if (user.NamesFile())
            SPELL_IsFileInPath(user, kUserDict);
        Vireo::Error e = gSpellChecker->LoadSpell(main.FullPath(), user.NamesFile() ? user.FullPath() : std::string());
        // Quiet mode holds back only the missing user dictionary, which otherwise raises an alert.
        // Other errors are reported without one, and a result without an error also comes this way
        // and is ignored by ShowError.
        if (e != SpellChecker::kErrUserMissing)
            ShowError(e, false);
        else if (!quiet)
            ShowError(e, true);
    }
    return gSpellChecker->IsEngineOpen();
}

// Step 1 of the silent checks: false when nothing can be checked.
bool EnsureMainDictionary(TNDocWindow* window)
{
    if (MainLoaded())
        return true;
    SpellManager* s = SettingsOf(window);
    if (!s || !s->MainPath().NamesFile())
        return false;
    LoadSpellEngine(window, false);
    // Asked again, because the engine can be open without a main dictionary.
    return MainLoaded();
}

bool IsSeparator(char16_t c)
{
    using namespace Vireo::Unicode;
    // Besides the Unicode separators, the control characters 9 to 13 count, which takes in tab,
    // line feed and carriage return.
    Category k = GetCategory(c);
    return k == kSpaceSeparator || k == kLineSeparator || k == kParagraphSeparator || (k == kControl && c >= 9 && c <= 13);
}

void CheckLastVSCWord(TNDocWindow* window, XInteractiveText& text, int mode)
{
    if (!EnsureMainDictionary(window))
        return;
    if (text.GetLength() == 0 || vscState.editPosition < 0)
        return;
    int64_t s = 0, e = 0;
    const uint32_t at = uint32_t(vscState.editPosition);
    // Mode 1 looks for the word before the edit position, any other mode for the word touching it.
    bool found = mode == 1 ? SpellCheckHelper::FindPreceedingSpellingWord(text, at, s, e)
                           : SpellCheckHelper::FindAdjacentSpellingWord(text, at, s, e);
    if (!found || s < 0 || e < s)
        return;
    SPELL_DoSilentCheck(window, uint32_t(s), uint32_t(e), text, true);
    if (mode != 1)
        return;
    const uint32_t caret = text.GetSelectionEnd();
    const auto& b = text.GetBuffer();
    // A separator typed inside a word leaves a second word starting at the caret, which needs its
    // own check. In "foo bar" with e at 3 and the caret at 4, bar begins at the caret and is
    // checked as well. Any other caret position ends here.
    if (caret >= text.GetLength() || caret != b.NextGrapheme(uint32_t(e)) || b.FindNextWordBegin(caret) != caret)
        return;
    int64_t s2 = 0, e2 = 0;
    if (SpellCheckHelper::FindAdjacentSpellingWord(text, caret, s2, e2) && s2 >= 0 && e2 > s2)
        SPELL_DoSilentCheck(window, uint32_t(s2), uint32_t(e2), text, true);
}

void CheckAroundCaret(TNDocWindow* window, XInteractiveText& text)
{
    const uint32_t caret = text.GetSelectionEnd();
    // Nothing stands before the caret, so the pending position is dropped.
    if (caret == 0) {
        vscState.editPosition = -1;
        return;
    }
    // CheckLastVSCWord reads editPosition, so it is moved for each check. With the caret at 4 and
    // plain characters it becomes 3, to check the word before the typed character, and then 4
    // again, to clear the mark there and check the word at the caret.
    vscState.editPosition = text.GetBuffer().PrevGrapheme(caret);
    CheckLastVSCWord(window, text, 1);
    text.InsertEndSpellingStyle(uint32_t(vscState.editPosition));
    vscState.editPosition = text.GetBuffer().NextGrapheme(uint32_t(vscState.editPosition));
    text.ClearMisspellingAtPosition(vscState.editPosition);
    CheckLastVSCWord(window, text, 0);
}

void CheckWordThere(TNDocWindow* window, XInteractiveText& text)
{
    text.ClearMisspellingAtPosition(vscState.editPosition);
    CheckLastVSCWord(window, text, 0);
}

void VisualKeyDown(TNDocWindow* window, XInteractiveText& text, unsigned type)
{
    switch (type) {
    case kXKeyPageUp: case kXKeyPageDown: case kXKeyUpArrow: case kXKeyDownArrow:
        // A vertical move checks the old position without asking whether the caret is still in the
        // same word.
        CheckWordThere(window, text);
        return;
    case kXKeyEnd: case kXKeyHome: case kXKeyLeftArrow: case kXKeyRightArrow: {
        if (vscState.editPosition < 0)
            return;
        int64_t s = 0, e = 0;
        if (!SpellCheckHelper::FindAdjacentSpellingWord(text, uint32_t(vscState.editPosition), s, e))
            return;
        const uint32_t a = text.GetSelectionStart(), b = text.GetSelectionEnd();
        // Both ends count as inside: for a word from 3 to 7, a caret at 7 puts the check off until
        // the caret really leaves.
        if (a == b && int64_t(b) >= s && int64_t(b) <= e)
            return;
        CheckWordThere(window, text);
        return;
    }
    case kXKeyForwardDelete: case kXKeyDelete: case kXKeyClear:
        // Deleting only records the position, so a half-erased word is not marked at once.
        vscState.editPosition = text.GetSelectionEnd();
        return;
    case kXKeyEscape:
        return;
    case kXKeyEnter: case kXKeyReturn: case kXKeyTab: case kXKeySpace:
        CheckAroundCaret(window, text);
        return;
    default: {
        const uint32_t caret = text.GetSelectionEnd();
        const char16_t before = caret > 0 ? text.GetBuffer().At(text.GetBuffer().PrevGrapheme(caret)) : 0;
        // A typed word break, such as punctuation, finishes the word just like space or return.
        // Any other character only moves the pending position, and the check waits.
        if (caret > 0 && SpellCheckHelper::IsSpellingWordBreak(before))
            CheckAroundCaret(window, text);
        else
            vscState.editPosition = caret;
    }
    }
}

void AsYouTypeKeyDown(TNDocWindow* window, XInteractiveText& text, unsigned type)
{
    switch (type) {
    case kXKeyEscape: case kXKeyReturn: case kXKeyTab: case kXKeySpace:
        gIsDirty = true;
        // Only the first separator after other typing starts a check; a second space in a row
        // finds the flag set and skips it.
        if (!gActivatedOnLastKey)
            SPELL_CheckCurrentWordOfText(window, text);
        gActivatedOnLastKey = true;
        return;
    case kXKeyForwardDelete: case kXKeyDelete:
        // The stored offsets may no longer match the text after a deletion, so they are forgotten
        // before the fall through marks the text dirty.
        vscState.editPosition = -1;
        gMisspelledWord.clear();
        gMisspelledWordStart = gMisspelledWordEnd = 0;
        [[fallthrough]];
    case kXKeyOrdinary:
        gActivatedOnLastKey = false;
        gIsDirty = true;
        return;
    default:
        return;
    }
}

void RemarkVisibleText(TNDocWindow* window)
{
    SpellCheckTarget* t = gHost.activeTarget ? gHost.activeTarget(window) : nullptr;
    if (t && t->GetText() && SPELL_VisualChecking(window))
        t->GetText()->CheckVisibleTextSpelling(true);
}

// The kit's memory is given back between checks unless the window goes on
// checking as it is typed.
void AfterDialogCheck(TNDocWindow* window)
{
    SpellManager* s = SettingsOf(window);
    const bool visual = SPELL_VisualChecking(window);
    // Relies on a checker that is not null, which both callers have tested.
    if (!(s && s->ChecksAsYouType()) && !visual)
        gSpellChecker->UnloadSpell();
    if (visual)
        RemarkVisibleText(window);
    gHasMisspelledWord = false;
}

// The dialog over the active field's selection; type 0 checks one word
// and closes by itself.
void DoSpellCheck(TNDocWindow* window, int type)
{
    if (!gSpellChecker || !LoadSpellEngine(window, false))
        return;
    SpellCheckTarget* target = gHost.activeTarget ? gHost.activeTarget(window) : nullptr;
    if (!target || !target->GetText())
        return;
    gDoingSpellCheck = true;
    gSpellChecker->DoSpellDialog(window, kCheckSelection, type == 0, *target);
    // Lowered before AfterDialogCheck runs: SPELL_VisualChecking answers false while it is set, so
    // a visually checked window would lose the kit and would not be marked again.
    gDoingSpellCheck = false;
    AfterDialogCheck(window);
}

void ReloadUserDictionary(const SpellManager& settings)
{
    // Unloading comes first and keeps the changes. If the settings name no user dictionary, or its
    // file is not found, none is loaded afterwards.
    gSpellChecker->UnloadUserDictionary(kPRKeepChanges);
    SpellManager::DictPath user = settings.UserPath();
    if (user.NamesFile() && SPELL_IsFileInPath(user, kUserDict))
        gSpellChecker->LoadUserDictionary(user.FullPath());
}

}

void SPELL_SetHost(SpellHost host) { gHost = std::move(host); }

void SPELL_ShowError(const Vireo::Error& e, bool alert) { ShowError(e, alert); }

// Without a confirm callback the answer is 1.
short SPELL_Confirm(const Vireo::Error& e) { return gHost.confirm ? gHost.confirm(e) : 1; }

void SPELL_ShowCountError(const Vireo::Error& e, int count)
{
    if (gHost.showCountError)
        gHost.showCountError(e, count);
    else
        ShowError(e, false);
}

SpellChecker* SPELL_GetChecker() { return gSpellChecker.get(); }
SpellManager& SPELL_GetDefaults() { return gSpellDefaults; }

std::string SPELL_GetDefaultMainDictionaryDir()
{
    return (fs::path(TN_RESOURCE_DIR) / XGetResString(kStrings, kExtensionsFolder).ToUTF8()
        / XGetResString(kStrings, kDictionariesFolder).ToUTF8())
        .string();
}

std::string SPELL_GetDefaultUserDictionaryDir()
{
    return (fs::path(UserDataHome()) / "Tablinum" / XGetResString(kStrings, kExtensionsFolder).ToUTF8()
        / XGetResString(kStrings, kDictionariesFolder).ToUTF8())
        .string();
}

// Accepts a dictionary only as a plain file in the default folder for its type, and fills in
// volume and folder when it is there. On failure it clears the volume but leaves the name and
// folder, so an empty volume tells the caller that the lookup failed.
bool SPELL_IsFileInPath(SpellManager::DictPath& path, DictType type)
{
    const std::string folder = type == kMainDict ? SPELL_GetDefaultMainDictionaryDir() : SPELL_GetDefaultUserDictionaryDir();
    std::error_code ec;
    // A name with a slash, or one that is just . or .., is turned down, so only direct entries of
    // the folder can match.
    const bool bare = path.NamesFile() && path.name.find(u'/') == Vireo::unistring::npos && path.name != u".."
        && path.name != u".";
    if (bare && fs::is_directory(folder, ec) && fs::is_regular_file(fs::path(folder) / path.name.ToUTF8(), ec)) {
        path.volume = u"file";
        path.folder = Vireo::unistring::FromUTF8(folder);
        return true;
    }
    path.volume.clear();
    return false;
}

bool SPELL_WriteUserDictionaryHeader(const std::string& path)
{
    Vireo::ReplacingFile out(path);
    // The chain stops at the first failure, so Commit is reached only after the whole header was
    // written.
    return out.Open() && out.Write(kSpellUserDictionaryHeader, sizeof kSpellUserDictionaryHeader) && out.Commit();
}

// Creates the checker and works out the default dictionaries that windows fall back to. A user
// dictionary file is created when there is none, and the default options leave checking off.
void SPELL_Init()
{
    gSpellChecker = std::make_unique<SpellChecker>();
    gSpellChecker->SetErrorHandler([](const Vireo::Error& e) { ShowError(e, false); });
    vscState = {};
    const std::string locale = uloc_getDefault();
    // Only the start of the locale is compared, so a longer name such as en_GB_POSIX matches too.
    const bool uk = locale.rfind("en_GB", 0) == 0 || locale.rfind("en_AU", 0) == 0 || locale.rfind("en_NZ", 0) == 0;
    const Vireo::unistring extension = u"." + XGetResString(kStrings, kMainExtension).str();
    SpellManager::DictPath& main = gSpellDefaults.MainPath();
    main = {};
    main.name = XGetResString(kStrings, uk ? kMainNameUK : kMainName).str() + extension.str();
    // When the regional dictionary is not installed, the general one is tried before giving up.
    if (!SPELL_IsFileInPath(main, kMainDict) && uk) {
        main.name = XGetResString(kStrings, kMainName).str() + extension.str();
        SPELL_IsFileInPath(main, kMainDict);
    }
    // Still empty only if the last lookup failed; the default then names no dictionary.
    if (main.volume.empty())
        main = {};

    SpellManager::DictPath& user = gSpellDefaults.UserPath();
    user = {};
    user.name = XGetResString(kStrings, kUserName);
    std::error_code ec;
    const fs::path userFolder = SPELL_GetDefaultUserDictionaryDir();
    fs::create_directories(userFolder, ec);
    const fs::path userFile = userFolder / user.name.ToUTF8();
    // The folder has to exist first, and a dictionary that is already there is not overwritten.
    if (!ec && !fs::exists(userFile, ec))
        SPELL_WriteUserDictionaryHeader(userFile.string());
    if (!SPELL_IsFileInPath(user, kUserDict))
        user = {};
    gSpellDefaults.Options() = SpellManager::kOff;
    ClearAsYouTypeState();
}

void SPELL_ShutDown()
{
    // Entry points that need the checker test for null, so later calls do nothing until SPELL_Init
    // runs again.
    gSpellChecker.reset();
    vscState = {};
    ClearAsYouTypeState();
}

void SetSpellDefaults(SpellManager& settings)
{
    if (&settings == &gSpellDefaults)
        return;
    // The file's own dictionaries stay its own: only missing ones take the defaults.
    SpellManager::DictPath main = settings.MainPath();
    // The copy comes back with volume and folder filled in, which is why the found path is stored
    // again below.
    if (!main.NamesFile() || !SPELL_IsFileInPath(main, kMainDict))
        settings.MainPath() = gSpellDefaults.MainPath();
    else
        settings.MainPath() = main;
    SpellManager::DictPath user = settings.UserPath();
    // An empty user name means no user dictionary and stays that way; only a named file that
    // cannot be found is replaced by the default.
    if (user.NamesFile() && !SPELL_IsFileInPath(user, kUserDict))
        settings.UserPath() = gSpellDefaults.UserPath();
    else
        settings.UserPath() = user;
}

void SPELL_Install(SpellManager& settings, const Vireo::HBFile* file, bool visual)
{
    // With no file, or settings that cannot be read, the window takes the defaults whole.
    // Otherwise its own values stay, and only missing dictionaries are replaced.
    if (!file || !settings.Read(*file)) {
        settings.Options() = gSpellDefaults.GetOptions();
        settings.MainPath() = gSpellDefaults.MainPath();
        settings.UserPath() = gSpellDefaults.UserPath();
    } else {
        SetSpellDefaults(settings);
    }
    if (!gDoingSpellCheck && (settings.ChecksAsYouType() || visual) && !settings.MainPath().NamesFile())
        ShowError(Vireo::Error(kErrNoMainDictionary), false);
    SPELL_Activate(settings, visual);
}

// Brings the shared engine in line with a window's settings. With checking on, it refreshes the
// user dictionary of an open engine but does not open a closed one, which happens at the first
// check. With checking off, it unloads the engine and forgets the last misspelling.
void SPELL_Activate(SpellManager& settings, bool visual)
{
    if (gDoingSpellCheck || !gSpellChecker)
        return;
    if (settings.ChecksAsYouType() || visual) {
        if (gSpellChecker->IsEngineOpen())
            ReloadUserDictionary(settings);
        return;
    }
    if (gSpellChecker->IsEngineOpen()) {
        gSpellChecker->UnloadSpell();
        ClearAsYouTypeState();
    }
}

bool SPELL_MainDictSpecified(TNDocWindow* window)
{
    SpellManager* s = SettingsOf(window);
    return s && s->MainPath().NamesFile();
}

bool SPELL_UserDictSpecified(TNDocWindow* window)
{
    SpellManager* s = SettingsOf(window);
    return s && s->UserPath().NamesFile();
}

bool SPELL_CanEditUserDict()
{
    return gSpellChecker && gSpellChecker->IsUserDictionaryLoaded() && !gSpellChecker->IsUserDictionaryReadOnly();
}

bool SPELL_AsYouTypeFlag() { return gHasMisspelledWord; }
bool SPELL_DoingSpellCheck() { return gDoingSpellCheck; }

bool SPELL_VisualChecking(TNDocWindow* window)
{
    if (gDoingSpellCheck || !gHost.visualOption || !gHost.visualOption(window))
        return false;
    // A host without this callback allows visual checking in every field.
    return !gHost.activeAllowsVisual || gHost.activeAllowsVisual(window);
}

bool SPELL_AsYouType(TNDocWindow* window)
{
    SpellManager* s = SettingsOf(window);
    return !gDoingSpellCheck && s && s->ChecksAsYouType();
}

void SPELL_KeyDown(TNDocWindow* window, XInteractiveText& text, unsigned keyType)
{
    // The modes are independent, and when both are on the same key goes through both.
    if (SPELL_VisualChecking(window))
        VisualKeyDown(window, text, keyType);
    if (SPELL_AsYouType(window))
        AsYouTypeKeyDown(window, text, keyType);
}

int64_t SPELL_ClickIn(TNDocWindow* window, XInteractiveText& text)
{
    // The word being left is checked before editPosition moves to the new selection, which would
    // lose the old place.
    if (vscState.editPosition >= 0 && SPELL_VisualChecking(window))
        CheckWordThere(window, text);
    vscState.editPosition = text.GetSelectionEnd();
    return vscState.editPosition;
}

void SPELL_ExitField(TNDocWindow* window, XInteractiveText& text)
{
    vscState.word.clear();
    if (SPELL_VisualChecking(window))
        text.ClearMisspellings(false);
    if (SPELL_AsYouType(window))
        SPELL_CheckCurrentWordOfText(window, text);
}

void SPELL_DoSilentCheck(TNDocWindow* window, uint32_t start, uint32_t end, XInteractiveText& text, bool redraw)
{
    if (!EnsureMainDictionary(window))
        return;
    // The wrapper refuses modifications, so a silent check can mark words but has no way to
    // replace them through its target.
    TextOnlyTarget target(text);
    gDoingSpellCheck = true;
    gSpellChecker->DoSpellCheckRange(window, start, end, target, redraw);
    gDoingSpellCheck = false;
}

void SPELL_MarkTextChange(int64_t position) { vscState.editPosition = position; }

void SPELL_Reset()
{
    vscState.editPosition = -1;
    ClearAsYouTypeState();
}

// Checks the selection or, with a plain caret, the word at or just before it, and returns true
// only for a newly found misspelling. The word and its offsets are stored for SPELL_SpellWord.
bool SPELL_CheckCurrentWordOfText(TNDocWindow* window, XInteractiveText& text)
{
    if (!MainLoaded()) {
        SpellManager* s = SettingsOf(window);
        if (!s || !s->MainPath().NamesFile())
            return false;
        LoadSpellEngine(window, false);
    }
    // A text that has not been typed in since the last report is not checked again.
    if (!gIsDirty || !MainLoaded() || text.GetLength() == 0)
        return false;
    const auto& b = text.GetBuffer();
    const uint32_t len = text.GetLength();
    uint32_t start = 0, end = 0;
    const uint32_t a = std::min(text.GetSelectionStart(), text.GetSelectionEnd());
    const uint32_t p = std::max(text.GetSelectionStart(), text.GetSelectionEnd());
    Vireo::unistring word;
    if (a != p) {
        word = text.GetString().substr(a, p - a);
    } else {
        if (p == 0 || p > len || b.At(p - 1) == 0)
            return false;
        // The separator is already in the text, so the word lies before it. For "cat " with p at
        // 4, the search starts at 2 and gives start 0 and end 2, and the length end - start + 1
        // takes out cat.
        if (IsSeparator(b.At(p - 1))) {
            // A separator that is the first character has no word before it.
            if (p < 2)
                return false;
            start = b.FindPrevWordBegin(p - 2);
            if (start > p - 2)
                start = 0;
            // The support library's word end is the word's last character.
            uint32_t e = b.FindNextWordEnd(start);
            end = e >= start && e < len ? e : len - 1;
        } else {
            uint32_t s = 0, e = 0;
            text.FindWord(s, e, p);
            start = s;
            // FindWord's end is one past the word, so it is turned into the last character to
            // match the branch above.
            end = e > s ? e - 1 : s;
        }
        // Skips a word that starts before the end of the last reported one, and a word that ends
        // too far before the caret. The signed comparison matters when p is 1, since p - 2 would
        // wrap around in unsigned arithmetic.
        if (start < gMisspelledWordEnd || int64_t(end) < int64_t(p) - 2)
            return false;
        word = text.GetString().substr(start, end - start + 1);
    }
    // A selection can hold several words or a very long stretch, and neither is passed on as a
    // single word.
    if (word.empty() || word.find(u' ') != Vireo::unistring::npos || word.size() >= SpellChecker::kLongWord)
        return false;
    if (gSpellChecker->CheckWord(word, true))
        return false;
    gHasMisspelledWord = true;
    // Holds back further reports until another key marks the text dirty.
    gIsDirty = false;
    gMisspelledWord = word;
    gMisspelledWordStart = start;
    gMisspelledWordEnd = end;
    // Only the mode that says so beeps; the other keeps the word for Correct Word.
    if (SpellManager* s = SettingsOf(window); s && s->GetOptions() == SpellManager::kAsYouTypeMarked)
        XSound::SysBeep(10);
    return true;
}

void SPELL_SpellWord(TNDocWindow* window)
{
    if (!gHasMisspelledWord)
        return;
    SpellCheckTarget* target = gHost.activeTarget ? gHost.activeTarget(window) : nullptr;
    if (!target || !target->GetText())
        return;
    // The stored end is the last character, so 1 is added to select the whole word: offsets 4 to 6
    // become the selection 4 to 7.
    target->GetText()->SetSelection(gMisspelledWordStart, gMisspelledWordEnd + 1);
    DoSpellCheck(window, 0);
}

void SPELL_CheckSelection(TNDocWindow* window) { DoSpellCheck(window, kCheckSelection); }

void SPELL_EditUserDict(TNDocWindow* window)
{
    if (!gSpellChecker)
        return;
    SpellManager* s = SettingsOf(window);
    if (LoadSpellEngine(window, true) && s) {
        // Unloaded with its changes kept and loaded again, so editing starts from the dictionary
        // the settings name now.
        if (gSpellChecker->IsUserDictionaryLoaded())
            gSpellChecker->UnloadUserDictionary(kPRKeepChanges);
        SpellManager::DictPath user = s->UserPath();
        if (user.NamesFile() && SPELL_IsFileInPath(user, kUserDict))
            gSpellChecker->LoadUserDictionary(user.FullPath());
    }
    if (gSpellChecker->IsUserDictionaryLoaded()) {
        // The earlier value is put back afterwards, because the editor can be opened while a check
        // is already running.
        const bool was = gDoingSpellCheck;
        gDoingSpellCheck = true;
        if (Vireo::Error e = gSpellChecker->EditUserDictionary())
            ShowError(e, false);
        gDoingSpellCheck = was;
        if (SPELL_VisualChecking(window))
            RemarkVisibleText(window);
    } else {
        ShowError(Vireo::Error(kErrUserNotLoaded), false);
    }
    if ((gDoingSpellCheck || !(s && s->ChecksAsYouType())) && !SPELL_VisualChecking(window))
        gSpellChecker->UnloadSpell();
}

void SPELL_InstallDicts(TNDocWindow* window)
{
    SpellManager* s = SettingsOf(window);
    if (!s || !gSpellChecker)
        return;
    SpellInstallDictDialog dialog(*s);
    if (dialog.DoModal() != 1)
        return;
    if (dialog.MainChanged()) {
        s->MainPath() = dialog.GetMainPath();
        s->UserPath() = dialog.GetUserPath();
        if (gSpellChecker->IsEngineOpen()) {
            // LoadSpellEngine does nothing while the engine is open, so a new main dictionary
            // needs the unload first.
            gSpellChecker->UnloadSpell();
            LoadSpellEngine(window, false);
        }
    } else if (dialog.UserChanged()) {
        s->UserPath() = dialog.GetUserPath();
        // The main dictionary stays loaded, since only the user dictionary changed.
        ReloadUserDictionary(*s);
    } else {
        return;
    }
    // Written before SetSpellDefaults below, so the stored settings hold the user's choice and not
    // a default put in for a missing file.
    if (gHost.writeSettings)
        gHost.writeSettings(window, *s);
    // Asks for the window's option alone; SPELL_VisualChecking would also answer false when just
    // the active field disallows marking.
    const bool visual = gHost.visualOption && gHost.visualOption(window);
    SPELL_Activate(*s, visual);
    if (SPELL_VisualChecking(window))
        RemarkVisibleText(window);
    SetSpellDefaults(*s);
}

void SPELL_CheckRecord(TNDocWindow* window, bool allRecords)
{
    if (!gSpellChecker || !gHost.recordWalk || !LoadSpellEngine(window, false))
        return;
    std::unique_ptr<SpellRecordWalk> walk = gHost.recordWalk(window);
    if (!walk)
        return;
    gDoingSpellCheck = true;
    gSpellChecker->DoRecordDialog(window, allRecords ? kCheckAllRecords : kCheckRecord, *walk);
    gDoingSpellCheck = false;
    // The walk is finished before the active field is looked up and marked again.
    walk.reset();
    AfterDialogCheck(window);
}

bool SPELL_HasMisspellingAtPosition(XInteractiveText& text, uint32_t position)
{
    // A click on the break right after a word counts as a click on the word: in "teh cat",
    // position 3 is tested as 2. Position 0 and the end of the text are left alone.
    if (position != 0 && position < text.GetLength() && SpellCheckHelper::IsSpellingWordBreak(text.GetBuffer().At(position)))
        position = text.GetBuffer().PrevGrapheme(position);
    return text.HasMisspellingAtPosition(position);
}

bool SPELL_ClickedWordHasSuggestions(TNDocWindow* window, XInteractiveText& text, uint32_t position)
{
    vscState.suggestions.clear();
    vscState.word.clear();
    if (!SPELL_VisualChecking(window) || !EnsureMainDictionary(window))
        return false;
    if (position != 0 && position < text.GetLength() && SpellCheckHelper::IsSpellingWordBreak(text.GetBuffer().At(position)))
        position = text.GetBuffer().PrevGrapheme(position);
    if (!text.HasMisspellingAtPosition(position))
        return false;
    uint32_t s = position, e = position;
    // Grows the range in both directions while the offsets are marked. With marks on 2 to 4 and a
    // click at 3, s becomes 2 and e becomes 5, so e - s gives the three characters of the word.
    while (s > 0 && text.HasMisspellingAtPosition(s - 1))
        --s;
    while (e < text.GetLength() && text.HasMisspellingAtPosition(e))
        ++e;
    vscState.start = s;
    vscState.end = e;
    vscState.word = text.GetString().substr(s, e - s);
    // The range runs from the full-width A to the full-width z, and the first character decides
    // for the whole word. The flag is taken before the conversion below, so that a replacement can
    // be turned back to full width.
    vscState.fullWidth = !vscState.word.empty() && vscState.word[0] >= 0xFF21 && vscState.word[0] <= 0xFF5A;
    SpellChecker::ConvertFullWidthToHalfWidthLatin(vscState.word);
    // CheckWord has to turn the word down before its suggestions are read. A word of more than 62
    // units is not looked up and so gets none.
    if (vscState.word.size() <= 62 && !gSpellChecker->CheckWord(vscState.word, true))
        while (gSpellChecker->HasMoreSuggestions())
            vscState.suggestions.push_back(gSpellChecker->GetNextSuggestion());
    // A false result still leaves the clicked word set, so SPELL_HasClickedWord stays true and the
    // menu commands can act on it.
    return !vscState.suggestions.empty();
}

const std::vector<Vireo::unistring>& SPELL_GetSuggestionVector() { return vscState.suggestions; }

bool SPELL_HasClickedWord() { return !vscState.word.empty(); }

void SPELL_ReplaceClickedWord(TNDocWindow* window, size_t index)
{
    SpellCheckTarget* target = gHost.activeTarget ? gHost.activeTarget(window) : nullptr;
    if (!target || !target->GetText() || index >= vscState.suggestions.size())
        return;
    // Nothing is changed when the target refuses, and EndModification is then not called.
    if (Vireo::Error e = target->BeginModification(SpellChecker::kUndoSpelling)) {
        ShowError(e, false);
        return;
    }
    Vireo::unistring with = vscState.suggestions[index];
    if (vscState.fullWidth)
        SpellChecker::ConvertHalfWidthToFullWidthLatin(with);
    XInteractiveText& text = *target->GetText();
    // The range dates from the click, so it is cut to the present text: 8 to 12 in a text of
    // length 10 becomes 8 to 10.
    const uint32_t end = std::min<uint32_t>(vscState.end, text.GetLength());
    const uint32_t start = std::min(vscState.start, end);
    text.Replace(start, end - start, with);
    target->EndModification();
    // Leaves the caret right behind the new word: a start of 2 and a word of 3 units put it at 5.
    text.SetSelection(start + uint32_t(with.size()), start + uint32_t(with.size()));
    vscState.word.clear();
}

void SPELL_HandleVSCMenu(TNDocWindow* window, unsigned command)
{
    if (!gSpellChecker || vscState.word.empty() || !(gHost.activeTarget && gHost.activeTarget(window)))
        return;
    // Its destructor clears the clicked word on every way out from here, after the command has
    // finished using it.
    struct Forget {
        ~Forget() { vscState.word.clear(); }
    } forget;
    if (command == cmd::kLearnWord) {
        SpellManager* s = SettingsOf(window);
        if (!gSpellChecker->IsUserDictionaryLoaded()) {
            ShowError(Vireo::Error(kErrUserNotLoaded), false);
            return;
        }
        gSpellChecker->LearnUserWord(vscState.word);
        // Reloading unloads the dictionary with its changes kept, then opens the one the settings
        // name.
        if (s)
            ReloadUserDictionary(*s);
        RemarkVisibleText(window);
        return;
    }
    if (command == cmd::kIgnoreWord) {
        gSpellChecker->IgnoreWord(vscState.word);
        RemarkVisibleText(window);
        return;
    }
    if (command == cmd::kCheckSpelling) {
        // This end is already one past the word, so nothing is added, unlike in SPELL_SpellWord.
        gHost.activeTarget(window)->GetText()->SetSelection(vscState.start, vscState.end);
        DoSpellCheck(window, kCheckSelection);
    }
}
