/*
 * Declares the dialog's control numbers, its command handlers and the few flags that carry its
 * progress from one handler to the next.
 */
#pragma once

#include "framework/XDialog.h"

#include "Plinth/unistring.h"

#include <memory>

class SpellChecker;
class XListData;

// Check Spelling: walks the questionable words the checker finds and lets
// the user replace, skip, learn or check each one.
class SpellCheckDialog : public XDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 13000;
    enum : int {
        kSuggestions = 10,
        kWordField = 11,
        kSample = 19,
        kCheck = 20,
        kReplace = 21,
        kSkip = 22,
        kLearn = 23,
        kStatus = 25,
        kCheckedCount = 26,
        kQuestionableCount = 27,
        kDone = 36,
    };

    SpellCheckDialog(SpellChecker& checker, bool singleWord);
    ~SpellCheckDialog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    bool PreTranslateKeyDownEvent(CMacKeyDownEvent* event) override;

    void OnCheck();
    void OnReplace();
    void OnSkip();
    void OnLearn();
    void OnDone();
    void OnWordChanged();

    bool IsFinished() const { return m_finished; }

private:
    bool DisplayNextWord();
    void KeepCheckingObjects();
    void AbleItems();
    void FillSuggestions();
    Vireo::unistring FieldWord() const;
    Vireo::unistring Replacement() const;

    // Borrowed from the caller, so it must outlive the dialog.
    SpellChecker& m_checker;
    std::unique_ptr<XListData> m_list;
    // Stays true until OnInitDialog finds a word to show; once it has turned true again, no
    // handler clears it.
    bool m_finished = true;
    bool m_singleWord;
    bool m_firstFinish = true;
    // Cleared for one OnSkip call that should move on without ignoring the word.
    bool m_skipIgnores = true;
};
