#pragma once

#include "text/SpellChecker.h"
#include "text/SpellManager.h"

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SpellCheckTarget;
class SpellRecordWalk;
class TNDocWindow;
class XInteractiveText;

namespace Vireo {
class HBFile;
}

// What the spelling module needs of the window layers above it, installed by
// them at start-up: a window's file settings, its file's visual-spelling
// flag, its active object as a check target (none for a concealed field or
// an object not to be checked), the way errors and alerts are shown, and
// the walk over a window's fields and records.
struct SpellHost {
    std::function<SpellManager*(TNDocWindow*)> settings;
    std::function<bool(TNDocWindow*)> visualOption;
    std::function<bool(TNDocWindow*)> activeAllowsVisual;
    std::function<SpellCheckTarget*(TNDocWindow*)> activeTarget;
    std::function<void(const Vireo::Error&, bool alert)> showError;
    std::function<void(TNDocWindow*, const SpellManager&)> writeSettings;
    std::function<std::unique_ptr<SpellRecordWalk>(TNDocWindow*)> recordWalk;
    // A confirmation's answer (1 the first button); an error whose message
    // names a count.
    std::function<short(const Vireo::Error&)> confirm;
    std::function<void(const Vireo::Error&, int count)> showCountError;
};
void SPELL_SetHost(SpellHost host);
// Through the host, for the spelling dialogs.
void SPELL_ShowError(const Vireo::Error& e, bool alert);
short SPELL_Confirm(const Vireo::Error& e);
void SPELL_ShowCountError(const Vireo::Error& e, int count);

void SPELL_Init();
void SPELL_ShutDown();
SpellChecker* SPELL_GetChecker();
SpellManager& SPELL_GetDefaults();

// A newly opened file takes its stored settings, or the defaults when it is
// hosted (no file given) or stores none; visual is its visual-spelling flag.
void SPELL_Install(SpellManager& settings, const Vireo::HBFile* file, bool visual);
void SPELL_Activate(SpellManager& settings, bool visual);
void SetSpellDefaults(SpellManager& settings);

std::string SPELL_GetDefaultMainDictionaryDir();
std::string SPELL_GetDefaultUserDictionaryDir();
bool SPELL_IsFileInPath(SpellManager::DictPath& path, DictType type);
// The user dictionary's first bytes.
extern const char kSpellUserDictionaryHeader[46];
// A new user dictionary of the header alone; a file there is replaced only
// once the new one is written whole, else kept as it was (false).
bool SPELL_WriteUserDictionaryHeader(const std::string& path);

bool SPELL_MainDictSpecified(TNDocWindow* window);
bool SPELL_UserDictSpecified(TNDocWindow* window);
bool SPELL_CanEditUserDict();
bool SPELL_AsYouTypeFlag();
bool SPELL_DoingSpellCheck();

bool SPELL_VisualChecking(TNDocWindow* window);
bool SPELL_AsYouType(TNDocWindow* window);
void SPELL_KeyDown(TNDocWindow* window, XInteractiveText& text, unsigned keyType);
int64_t SPELL_ClickIn(TNDocWindow* window, XInteractiveText& text);
void SPELL_ExitField(TNDocWindow* window, XInteractiveText& text);
void SPELL_DoSilentCheck(TNDocWindow* window, uint32_t start, uint32_t end, XInteractiveText& text, bool redraw);
void SPELL_MarkTextChange(int64_t position);
void SPELL_Reset();
bool SPELL_CheckCurrentWordOfText(TNDocWindow* window, XInteractiveText& text);

// The dialog checks: the word the last typing found misspelt, the active
// field's selection.
void SPELL_SpellWord(TNDocWindow* window);
void SPELL_CheckSelection(TNDocWindow* window);
// Every field of the current record, or of every record of the found set.
void SPELL_CheckRecord(TNDocWindow* window, bool allRecords);
void SPELL_EditUserDict(TNDocWindow* window);
// Select Dictionaries on the window's file; what changed is stored in it.
void SPELL_InstallDicts(TNDocWindow* window);

// The context menu, for the character position under the mouse.
bool SPELL_HasMisspellingAtPosition(XInteractiveText& text, uint32_t position);
bool SPELL_ClickedWordHasSuggestions(TNDocWindow* window, XInteractiveText& text, uint32_t position);
const std::vector<Vireo::unistring>& SPELL_GetSuggestionVector();
// A misspelt word a context menu was opened on, not yet dealt with.
bool SPELL_HasClickedWord();
void SPELL_ReplaceClickedWord(TNDocWindow* window, size_t index);
void SPELL_HandleVSCMenu(TNDocWindow* window, unsigned command);
