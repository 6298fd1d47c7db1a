#pragma once

#include "browse/CFindReplaceData.h"

#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "Trellis/ActiveObjectState.h"
#include "Trellis/LayoutObject.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class DSScriptRuntimeBase;
class LMU_UndoGroup;
class TNDocWindow;
namespace Vireo {
class Task;
struct TNScriptStep;
}

// Find and replace in one document window. In browse and find mode it walks
// the fields of the layout in entry order and then the records of the
// found set, in layout mode the layout's text objects and buttons in the
// store's order, from the user's selection; it selects each match in the
// window's active object and can wrap around once back to where it
// started. In layout mode the replacements of one engine are one undo step.
class CFindReplace {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFF;
    // The confirmation of Replace All and the errors that end an operation.
    enum Code : int16_t { kCancelled = 1, kNoDataAccess = 3, kTextTooLong = 2013, kWithinContainer = 2033,
        kRecordsLocked = 2036, kFailedInFind = 2037, kFailedInBrowse = 2038, kNoActiveField = 905,
        kConfirmReplaceAll = 3308, kNoLayoutAccess = 714, kLayoutObjectsFailed = 3401 };

    CFindReplace(TNDocWindow& window, CFindReplaceData& settings);
    ~CFindReplace();
    CFindReplace(const CFindReplace&) = delete;
    CFindReplace& operator=(const CFindReplace&) = delete;

    // Runs the settings' operation; the result is also shown to the user.
    Vireo::Error DoFindReplace();
    // The find/replace script step: its options ("operation", "direction",
    // "scope", "within" as numbers; "matchCase", "wholeWord", "noDialog")
    // and its calculations (find text, replace text) become the
    // application's settings, and the operation runs in the step's window.
    static Vireo::Error DoScriptStep(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep& step);
    // Whether a text of the length, with the selected characters replaced,
    // stays below the text engine's 32-bit limit.
    static bool ReplacementFits(uint32_t length, uint32_t selected, uint64_t replacement);
    void Initialize();
    // Walks every record itself rather than passing by those the file
    // finds no trace of the text in (the results are the same).
    void SearchEveryRecord(bool every) { m_everyRecord = every; }
    // The next operation starts a new walk from the present selection.
    void RememberStartObjects();
    // In form view with a locked status area a search keeps to the current
    // record (not for the script step).
    bool AcrossAllRecordsIsDisallowed() const;

    const FindReplaceSummary& GetSummary() const { return m_summary; }
    int32_t GetFailedCount() const { return m_failed; }
    int32_t GetLockedCount() const { return m_locked; }
    bool IsDone() const { return m_done; }
    // What the last operation showed the user at its end.
    const Vireo::Error& GetReportedError() const { return m_reported; }

    // Matching in the current text.
    void SetSearchText(const Vireo::unistring& text, uint32_t position);
    bool FindMatch();
    bool FindPattern();
    bool ConsiderAsWholeWord() const;
    uint32_t GetMatchStart() const { return m_matchStart; }
    uint32_t GetMatchEnd() const { return m_matchEnd; }
    uint32_t GetSearchPosition() const { return m_searchPos; }

private:
    Vireo::Error Possible();
    Vireo::Error DoFind();
    Vireo::Error DoReplaceAndFind();
    Vireo::Error DoReplaceText();
    Vireo::Error DoReplaceAll();
    Vireo::Error HandleTextInsert();
    bool Confirm();
    void SetupConflictErrors(Vireo::Error& error);
    void Report(Vireo::Error error);
    void DoStatus(const Vireo::Error& error);

    bool HaveText() const;
    bool VerifyString() const;
    void GetTextOffsets();
    void ResetObjects(bool reset);
    bool GetNextObject(Vireo::Error& error);
    bool GetNextField();
    bool GetNextRecord(Vireo::Error& error);
    bool GetData();
    bool GetNextLayoutObject();
    bool GetLayoutData();
    Vireo::Error DoSelection();
    void SetupWrap();
    bool StopWrap(bool passedEnd);
    bool ReturnedToStartObject() const;
    int EntryIndex(Vireo::LayoutObject::Key key, int64_t portalRow, int16_t repetition) const;
    bool AtStartObject() const;
    bool IsPortalField(Vireo::LayoutObject::Key key) const;
    bool Backward() const { return m_settings.direction == FindReplaceType::kBackward; }
    void CountFailed();
    void CountLocked();
    // The next record from target on that the walk must search: the
    // records between that the file found to hold no trace of the text are
    // passed by (counted as searched).
    int64_t NextRecordToSearch(int64_t target);
    bool PrefilterRecords();

    TNDocWindow& m_window;
    CFindReplaceData& m_settings;
    const bool m_layoutMode;
    FindReplaceSummary m_summary;
    Vireo::unistring m_search;
    bool m_done = false;
    bool m_recordLockCounted = false;
    bool m_countThisObject = true;
    Vireo::LayoutObject::Key m_current = Vireo::LayoutObject::kNoObjectKey;
    // The place of the field searched: the row (from 1) of a portal's
    // field, 0 elsewhere, and the repetition.
    int64_t m_portalRow = 0;
    int16_t m_repetition = 1;
    uint32_t m_matchStart = kNone, m_matchEnd = kNone;
    uint32_t m_searchPos = 0;
    uint32_t m_startLow = kNone, m_startHigh = kNone;
    Vireo::LayoutObject::Key m_startObject = Vireo::LayoutObject::kNoObjectKey;
    int64_t m_startPortalRow = 0;
    int16_t m_startRepetition = 1;
    uint64_t m_startRecord = 0;
    bool m_wrapped = false;
    int32_t m_failed = 0;
    int32_t m_locked = 0;
    Vireo::Error m_reported;
    // Where data entry stood when the walk began; handed to the script
    // runtime when a trigger interrupts the walk.
    Vireo::ActiveObjectState m_savedState;
    // The cancellable task of the operation under way.
    std::unique_ptr<Vireo::Task> m_task;
    // Layout mode searches the current layout only: the settings' scope and
    // within are overridden while the engine lives.
    int32_t m_savedScope = 0;
    int32_t m_savedWithin = 0;
    // Where the current object stood in the store's list, for going on
    // after a replacement left a text object empty and so removed it.
    size_t m_layoutIndex = 0;
    bool m_replacedSomething = false;
    // Per operation: whether the file was asked which records may hold the
    // text, and its answer (places in the found set, ascending) while the
    // set's order stands; the fields a record's walk counts.
    bool m_everyRecord = false;
    bool m_prefilterTried = false;
    bool m_prefiltered = false;
    std::vector<int64_t> m_holding;
    uint64_t m_holdingOrder = 0;
    int64_t m_holdingCount = 0;
    int64_t m_startPlace = -1;
    int64_t m_fieldsPerRecord = 0;
    // The places of records with related rows, each with its count of fields.
    std::vector<std::pair<int64_t, int64_t>> m_fieldsAt;
    std::unique_ptr<LMU_UndoGroup> m_undoGroup;
};
