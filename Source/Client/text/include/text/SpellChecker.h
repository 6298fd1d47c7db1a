#pragma once

#include "text/ProofReaderData.h"
#include "text/SpellCheckerTraversal.h"

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <functional>
#include <string>
#include <vector>

class SpellCheckTarget;
class SpellRecordWalk;
class TNDocWindow;
namespace Vireo {
class TaskHandler;
}
class XInteractiveText;

struct SpellEditUserWord {
    Vireo::unistring word;
    uint8_t added = 0;
    uint8_t removed = 0;
};

struct SpellAutoReplaceWord {
    SpellAutoReplaceWord(Vireo::unistring misspelled, Vireo::unistring replacement)
        : misspelled(std::move(misspelled)), replacement(std::move(replacement))
    {
    }
    Vireo::unistring misspelled;
    Vireo::unistring replacement;
};

enum DictType : int { kUserDict = 1, kMainDict = 2 };

// The one object through which the client reaches the spelling kit: loads
// the dictionaries, checks words and texts, collects suggestions and keeps
// the skip and user dictionaries.
class SpellChecker : public SpellCheckerTraversal {
public:
    enum : int16_t {
        kErrCannotEnter = 102,
        kErrNoMainDictionary = 900,
        kErrCannotOpen = 901,
        kErrNoEngine = 920,
        kErrReadOnlyUser = 923,
        kErrUserMissing = 2999,
        kErrProtectedText = 3312,
    };
    static constexpr int kUndoSpelling = 21;
    static constexpr size_t kLongWord = 64;

    SpellChecker();
    ~SpellChecker() override;
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // Errors the checker shows itself (a refused replacement) go here.
    void SetErrorHandler(std::function<void(const Vireo::Error&)> f) { m_showError = std::move(f); }
    // What the window layers above give every checker: holding a window's
    // updates back (the answer says whether they were held already) and the
    // handler the dialog check's task reports to.
    using UpdatingFreezer = std::function<bool(TNDocWindow* window, bool freeze)>;
    static void SetWindowHooks(UpdatingFreezer freezer, Vireo::TaskHandler* tasks);
    // Null until the window layers are installed.
    static Vireo::TaskHandler* GetTaskHandler();
    // Holds the checked window's updates back for its lifetime; a hold
    // already in force stays.
    class FreezeScope {
    public:
        explicit FreezeScope(const SpellChecker& checker);
        ~FreezeScope();
        FreezeScope(const FreezeScope&) = delete;
        FreezeScope& operator=(const FreezeScope&) = delete;

    private:
        TNDocWindow* m_window;
        bool m_wasFrozen = true;
    };
    static constexpr int32_t kSpellingTask = 303;

    Vireo::Error LoadSpell(const std::string& mainPath, const std::string& userPath);
    Vireo::Error UnloadSpell();
    Vireo::Error InitSpellEngineInstance();
    Vireo::Error LoadMainDictionary(const std::string& path);
    Vireo::Error LoadSkipDictionary();
    Vireo::Error LoadUserDictionary(const std::string& path);
    Vireo::Error LoadUserDictionaryInEngine();
    void UnloadUserDictionary(uint16_t option);
    bool SetupLanguageConstants(const std::string& path);
    void FormatDictionaryPaths(const std::string& path, DictType type);
    Vireo::Error SetUserDictType(const std::string& path);
    void SetUserDictReadOnlyFlag(const std::string& path);

    bool IsEngineOpen() const { return m_engineOpen; }
    bool IsMainDictionaryLoaded() const { return m_mainLoaded; }
    bool IsUserDictionaryLoaded() const { return m_userLoaded; }
    bool IsSkipDictionaryLoaded() const { return m_skipLoaded; }
    bool IsUserDictionaryReadOnly() const { return m_userReadOnly; }
    uint8_t GetLanguage() const { return m_language; }

    bool CheckWord(const Vireo::unistring& word, bool count);
    bool HasMoreSuggestions() const { return m_suggestionIndex < m_suggestionCount - 1; }
    Vireo::unistring GetNextSuggestion();
    bool IgnoreWord(const Vireo::unistring& word);
    bool LearnUserWord(const Vireo::unistring& word) { return ModifyUserDict(word, true); }
    bool RemoveUserWord(const Vireo::unistring& word) { return ModifyUserDict(word, false); }
    static bool ContainsInvalidUserDictChars(const Vireo::unistring& word);
    void GetUserDictionaryWords();
    // Runs Edit User Dictionary on the loaded user dictionary, which is
    // closed keeping the changes on OK (dropping them otherwise) and opened
    // again; 900 without the engine, 901 without a user dictionary.
    Vireo::Error EditUserDictionary();
    std::vector<SpellEditUserWord>& GetUserWords() { return m_userWords; }

    // The silent check of characters start to end of the target's text:
    // every questionable word is marked.
    void DoSpellCheckRange(TNDocWindow* window, uint32_t start, uint32_t end, SpellCheckTarget& target, bool redraw);
    // The interactive check of the target's selection (the word alone when
    // singleWord): the Check Spelling dialog walks its questionable words.
    long DoSpellDialog(TNDocWindow* window, TCheckTypes type, bool singleWord, SpellCheckTarget& target);
    // The interactive check of every field of the current record, or of
    // every record of the found set, in the order the walk visits them.
    long DoRecordDialog(TNDocWindow* window, TCheckTypes type, SpellRecordWalk& walk);
    // The selection check of the dialog: sets the range from the selection.
    void BeginSelectionCheck(TNDocWindow* window, SpellCheckTarget& target);
    bool CheckNextObject(bool redraw);
    bool HasMoreErrors(bool redraw);
    bool GetNextError(Vireo::unistring& word);
    void FixError(const Vireo::unistring& replacement, bool silent);
    bool UserHasWritePrivileges() const;
    bool WasReplaced() const { return m_replaced; }

    void ShowErrorOf(const Vireo::Error& e) const { ShowError(e); }
    void AddToAutoReplaceList(const Vireo::unistring& misspelled, const Vireo::unistring& replacement);
    bool GetAutoReplacement(const Vireo::unistring& word, Vireo::unistring& out) const;

    int32_t GetWordsChecked() const { return m_wordsChecked; }
    int32_t GetQuestionableWords() const { return m_questionableWords; }

    // The kit's 8-bit text, Mac OS Roman; a character without a form there is "?".
    static std::string ToMacRoman(const Vireo::unistring& text);
    static Vireo::unistring FromMacRoman(const std::string& bytes);
    static void ConvertFullWidthToHalfWidthLatin(Vireo::unistring& text);
    static void ConvertHalfWidthToFullWidthLatin(Vireo::unistring& text);
    // One character in the kit's 8-bit form; a space for anything it may not see.
    static char ConvertToCheckable(char16_t c);
    // length characters from start into buffer (length + 1 bytes), 0-ended,
    // with words too long for the kit blanked.
    static void FillBuffer(char* buffer, const Vireo::unistring& text, uint32_t start, uint32_t length);
    static void PadWithSpaces(char* buffer, uint32_t first, uint32_t count);
    static uint32_t FindBlockEnd(const char* buffer, uint32_t offset, uint32_t length);

private:
    bool ModifyUserDict(const Vireo::unistring& word, bool add);
    // One call of the kit on length bytes of buffer from position.
    uint16_t CheckBlock(char* buffer, uint32_t position, uint32_t length);
    bool CheckBufferSilent(bool redraw);
    bool CheckBufferSelection();
    // The dialog's check of one field's text from the block offset on;
    // true when no questionable word is left.
    bool CheckBuffer(const Vireo::unistring& text);
    bool CheckNextField();
    bool GetNextObject();
    void ReleaseKitLists();
    Vireo::unistring ReadCurrentWord(uint32_t& position) const;
    void ShowError(const Vireo::Error& e) const;

    ProofReaderData m_data;
    std::vector<SpellEditUserWord> m_userWords;
    std::vector<SpellAutoReplaceWord> m_autoReplace;
    std::function<void(const Vireo::Error&)> m_showError;
    bool m_engineOpen = false;
    bool m_mainLoaded = false;
    bool m_userLoaded = false;
    bool m_skipLoaded = false;
    bool m_userReadOnly = false;
    bool m_done = false;
    bool m_wordCallMade = false;
    bool m_bufferCallMade = false;
    bool m_replaced = false;
    PRerr* m_errorList = nullptr;
    PRerr* m_currentError = nullptr;
    int32_t m_suggestionCount = 0;
    int32_t m_suggestionIndex = -1;
    int32_t m_wordsChecked = 0;
    int32_t m_questionableWords = 0;
    uint32_t m_replacementShift = 0;
    uint32_t m_rangeStart = 0;
    uint32_t m_rangeLength = 0;
    uint32_t m_blockOffset = 0;
    uint32_t m_blockLength = 0;
    uint32_t m_consumed = 0;
    std::string m_roman;
    XInteractiveText* m_activeText = nullptr;
    SpellCheckTarget* m_activeObject = nullptr;
    SpellRecordWalk* m_walk = nullptr;
    bool m_walkStarted = false;
    uint8_t m_language = 0;
    uint16_t m_languageSecond = 0;
};
