/*
 * Runs the modal spelling dialog as a loop driven by the checker: opening it searches for the
 * first object with errors, and the handlers that settle a word then ask for the next one. The
 * checker keeps the place in the text and the suggestions, while the dialog keeps flags and
 * controls. Once no word is left, m_finished turns true and AbleItems switches to the closing
 * layout or, for a single word, ends the dialog.
 */
#include "SpellCheckDialog.h"

#include "text/SpellChecker.h"

#include "framework/CMacKeyDownEvent.h"
#include "framework/CMacEdit.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XListDataSpec.h"
#include "framework/XResString.h"

#include <string>

namespace {

constexpr int16_t kStrings = 329;
constexpr int kTextChanged = 0x300;
constexpr int16_t kReplaceTitle = 1787, kSkipTitle = 1788, kQuestionablePlural = 1789, kQuestionableOne = 1790,
                  kCompleted = 1791, kQuestionable = 1792, kCorrect = 1793, kWordsChecked = 1794;
constexpr int16_t kErrNotAdded = 4651, kErrAlreadyKnown = 4652;

Vireo::unistring Count(int32_t n, int16_t item)
{
    return Vireo::unistring::FromASCII(std::to_string(n)).str() + u" " + XGetResString(kStrings, item).str();
}

}

MAC_BEGIN_MESSAGE_MAP(SpellCheckDialog, XDialog)
    MAC_ON_COMMAND(SpellCheckDialog::kCheck, OnCheck)
    MAC_ON_COMMAND(SpellCheckDialog::kReplace, OnReplace)
    MAC_ON_COMMAND(SpellCheckDialog::kSkip, OnSkip)
    MAC_ON_COMMAND(SpellCheckDialog::kLearn, OnLearn)
    MAC_ON_COMMAND(SpellCheckDialog::kDone, OnDone)
    MAC_ON_CONTROL(kTextChanged, SpellCheckDialog::kWordField, OnWordChanged)
MAC_END_MESSAGE_MAP()

SpellCheckDialog::SpellCheckDialog(SpellChecker& checker, bool singleWord)
    : XDialog(kTemplate, nullptr, nullptr)
    , m_checker(checker)
    , m_singleWord(singleWord)
{
}

// The header only forward declares XListData, and the unique_ptr needs the complete type to delete
// it, so the destructor is defined here.
SpellCheckDialog::~SpellCheckDialog() = default;

long SpellCheckDialog::DoModal()
{
    if (!AddCtlDynamic(kSuggestions, MAC_RUNTIME_CLASS(CMacListCtrl)) || !AddCtlDynamic(kWordField, MAC_RUNTIME_CLASS(CMacEdit)))
        return 2;
    return XDialog::DoModal();
}

bool SpellCheckDialog::OnInitDialog()
{
    XDialog::OnInitDialog();
    if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kSuggestions))) {
        list->SingleColumn({}, kListAlignLeft, 280, 0, false);
        m_list = std::make_unique<XListData>(list);
    }
    ShowCtl(kReplace, true, true);
    ShowCtl(kDone, false, false);
    SetDefCtl(kReplace);
    SetCtlText(kSample, {});
    SetCtlText(kWordField, {});
    bool found = false;
    SpellChecker::FreezeScope freeze(m_checker);
    // The search stops at the first object with errors, because another CheckNextObject call would
    // reset the offsets that its error list depends on.
    while (m_checker.CheckNextObject(true)) {
        if (m_checker.HasMoreErrors(true)) {
            found = true;
            break;
        }
    }
    m_finished = !(found && DisplayNextWord());
    AbleItems();
    if (m_finished || (m_list && m_list->GetItemCount() > 0))
        SetCtlFocus(m_finished ? kDone : kSuggestions);
    else
        SetCtlFocus(kWordField);
    return true;
}

// GetNextError also runs CheckWord on the word, which readies the suggestions that FillSuggestions
// reads, so it must come first. On false the controls keep their old contents.
bool SpellCheckDialog::DisplayNextWord()
{
    Vireo::unistring word;
    if (!m_checker.GetNextError(word))
        return false;
    SetCtlText(kWordField, word);
    SetCtlText(kSample, word);
    FillSuggestions();
    SetCtlText(kStatus, XGetResString(kStrings, kQuestionable));
    return true;
}

// Draws the suggestions out of the checker until none is left, so a second call adds no rows
// before CheckWord has run again. Row 0 is selected to give Replacement a default.
void SpellCheckDialog::FillSuggestions()
{
    if (!m_list)
        return;
    m_list->DeleteAllItems();
    int row = 0;
    while (m_checker.HasMoreSuggestions())
        m_list->InsertItem(row++, m_checker.GetNextSuggestion(), -1, {}, false);
    if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kSuggestions)); list && row > 0)
        list->SelectItem(0, true, false, 1);
}

// A pass can find errors and still show nothing, because GetNextError settles words that have an
// automatic replacement; the loop then asks HasMoreErrors to go on behind them. It moves to
// another object only when the current one has no more errors.
void SpellCheckDialog::KeepCheckingObjects()
{
    bool shown = false;
    SpellChecker::FreezeScope freeze(m_checker);
    while (!shown) {
        if (m_checker.HasMoreErrors(true)) {
            shown = DisplayNextWord();
            continue;
        }
        if (!m_checker.CheckNextObject(true))
            break;
    }
    if (!shown)
        m_finished = true;
    AbleItems();
}

Vireo::unistring SpellCheckDialog::FieldWord() const
{
    Vireo::unistring w;
    GetCtlText(kWordField, w);
    return w;
}

// A selected suggestion wins over typed text; the word field counts only without a selected row or
// a list.
Vireo::unistring SpellCheckDialog::Replacement() const
{
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kSuggestions));
    const long row = list ? list->GetNextSelection(-1) : -1;
    if (row >= 0 && m_list)
        return m_list->GetItemText(int(row), 0);
    return FieldWord();
}

void SpellCheckDialog::OnReplace()
{
    if (m_finished) {
        EndDialog(1);
        return;
    }
    if (m_checker.UserHasWritePrivileges()) {
        m_checker.FixError(Replacement(), false);
        KeepCheckingObjects();
        return;
    }
    // Without write access the button acts as a plain skip: the cleared flag keeps the word off
    // the ignore list for one call, and OnSkip sets it again.
    m_skipIgnores = false;
    OnSkip();
}

void SpellCheckDialog::OnSkip()
{
    if (m_skipIgnores)
        m_checker.IgnoreWord(FieldWord());
    else
        m_skipIgnores = true;
    KeepCheckingObjects();
}

// Known words stop here with an error. After storing the word, FixError puts the field's text in
// place of the questionable word, which matters if the user edited it, and the dialog moves on.
void SpellCheckDialog::OnLearn()
{
    const Vireo::unistring word = FieldWord();
    if (m_checker.CheckWord(word, false)) {
        m_checker.ShowErrorOf(Vireo::Error(kErrAlreadyKnown));
        return;
    }
    if (!m_checker.LearnUserWord(word)) {
        m_checker.ShowErrorOf(Vireo::Error(kErrNotAdded));
        return;
    }
    if (m_finished)
        return;
    m_checker.FixError(word, false);
    KeepCheckingObjects();
}

void SpellCheckDialog::OnCheck()
{
    const Vireo::unistring word = FieldWord();
    // Overlong words are reported as questionable without asking the engine. For the others,
    // passing false keeps this manual check out of the questionable count.
    if (word.size() >= SpellChecker::kLongWord) {
        SetCtlText(kStatus, XGetResString(kStrings, kQuestionable));
    } else if (m_checker.CheckWord(word, false)) {
        SetCtlText(kStatus, XGetResString(kStrings, kCorrect));
    } else if (m_checker.HasMoreSuggestions()) {
        FillSuggestions();
        SetCtlFocus(kSuggestions);
        AbleItems();
        return;
    } else {
        SetCtlText(kStatus, XGetResString(kStrings, kQuestionable));
    }
    if (m_list)
        m_list->DeleteAllItems();
    AbleItems();
}

void SpellCheckDialog::OnDone() { EndDialog(1); }

void SpellCheckDialog::OnWordChanged() { AbleItems(); }

void SpellCheckDialog::AbleItems()
{
    const bool hasText = !FieldWord().empty();
    const bool canLearn = m_checker.IsUserDictionaryLoaded() && !m_checker.IsUserDictionaryReadOnly() && hasText;
    if (m_finished) {
        if (m_singleWord) {
            EndDialog(1);
            return;
        }
        if (m_firstFinish) {
            // The closing layout is set up once; later calls leave the word field alone, so the
            // user can still type words to check or learn.
            m_firstFinish = false;
            ShowCtl(kReplace, false, false);
            ShowCtl(kDone, true, true);
            SetDefCtl(kDone);
            SetCtlEnable(kSkip, false);
            SetCtlText(kWordField, {});
            SetCtlText(kSample, {});
            if (m_list)
                m_list->DeleteAllItems();
            SetCtlText(kStatus, XGetResString(kStrings, kCompleted));
            SetCtlFocus(kDone);
        }
        // The field is read again because the block above may just have emptied it, which leaves
        // hasText out of date.
        SetCtlEnable(kCheck, !FieldWord().empty());
        SetCtlEnable(kLearn, canLearn && !FieldWord().empty());
    } else {
        SetCtlEnable(kCheck, hasText);
        SetCtlEnable(kReplace, hasText);
        SetCtlText(kReplace, XGetResString(kStrings, m_checker.UserHasWritePrivileges() ? kReplaceTitle : kSkipTitle));
        SetCtlEnable(kSkip, true);
        SetCtlEnable(kLearn, canLearn);
    }
    SetCtlText(kCheckedCount, Count(m_checker.GetWordsChecked(), kWordsChecked));
    const int32_t q = m_checker.GetQuestionableWords();
    SetCtlText(kQuestionableCount, Count(q, q == 1 ? kQuestionableOne : kQuestionablePlural));
}

bool SpellCheckDialog::PreTranslateKeyDownEvent(CMacKeyDownEvent* event)
{
    if (!event || !event->IsCommandKeyDown())
        return false;
    const char16_t c = event->GetInputChar();
    if (c == u'l' || c == u'L') {
        // The key counts as handled even when the button is disabled; only the action is held
        // back.
        if (IsCtlEnabled(kLearn))
            OnLearn();
        return true;
    }
    if (c == u's' || c == u'S') {
        if (IsCtlEnabled(kSkip))
            OnSkip();
        return true;
    }
    return false;
}
