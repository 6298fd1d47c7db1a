/*
 * Wraps steps of a script as list items, and in the other direction builds new steps from the
 * items of another list. One constructor fills the list from existing steps; the other only notes
 * an insert position, which CreateFrom then uses and moves along. Both directions work on the
 * shared m_steps, report progress per step and can be stopped by the user.
 */
#include "importexport/TNScriptStepExList.h"

#include "scripts/ScanScript.h"

#include "Stratum/DBResource.h"
#include "Trellis/ItemImportEventLogger.h"
#include "Trellis/TNScriptStepEx.h"

#include <algorithm>
#include <string>
#include "Stratum/DBError.h"

namespace {

constexpr int16_t kStrings = 329, kDoneLine = 1220;

}

TNScriptStepExList::TNScriptStepExList(Vireo::ScriptStepListIter steps, const std::vector<int16_t>* indexes)
    : m_steps(std::move(steps))
{
    // Declared outside the branch because indexes may point to it throughout the loop below.
    std::vector<int16_t> all;
    if (!indexes) {
        for (int16_t i = 0; m_steps && i < m_steps->Count(); ++i)
            all.push_back(i);
        indexes = &all;
    }
    SetTaskPhase(kLoadSource, int64_t(indexes->size()), kScriptSteps, false, true);
    for (int16_t index : *indexes) {
        // An index without a step is passed over, and no progress is counted for it.
        if (!m_steps || !m_steps->Get(index))
            continue;
        push_back(std::make_unique<Vireo::TNScriptStepEx>(m_steps, index));
        if (!IncrementTaskStep(kScriptSteps))
            break;
    }
}

TNScriptStepExList::TNScriptStepExList(Vireo::ScriptStepListIter steps, int16_t insertPosition)
    : m_steps(std::move(steps)), m_insertPosition(insertPosition)
{
}

TNScriptStepExList::~TNScriptStepExList() = default;

// The list keeps ownership of a logger it makes, so the returned pointer must not outlive the
// list. Without a file and without an earlier logger the result is null.
Vireo::ItemImportEventLogger* TNScriptStepExList::GetItemImportEventLogger(const Vireo::DBFileUser* file)
{
    if (m_logger || !file)
        return m_logger;
    m_ownedLogger = std::make_unique<Vireo::ItemImportEventLogger>(*file);
    m_logger = m_ownedLogger.get();
    return m_logger;
}

Vireo::Error TNScriptStepExList::CreateFrom(ItemExList& source)
{
    if (!m_steps)
        return Vireo::Error(14);
    SetTaskPhase(kReadDest, int64_t(source.size()), kScriptSteps, false, true);
    // A copy of the whole script, needed to undo a partly finished insertion.
    const std::vector<Vireo::TNScriptStep> before = m_steps->Steps();
    Vireo::Error result;
    int64_t handled = 0;
    for (const auto& item : source) {
        ++handled;
        int16_t position = m_insertPosition;
        if (position >= 0) {
            // Each step goes one place after the last, but not past the end: 4 in a script of 10
            // steps gives 5, while 9 in one of 6 gives 6. A negative position is passed on
            // unchanged.
            position = std::min<int16_t>(int16_t(position + 1), m_steps->Count());
            m_insertPosition = position;
        }
        auto step = std::make_unique<Vireo::TNScriptStepEx>(m_steps, position);
        Vireo::Error e = step->Read(*item);
        push_back(std::move(step));
        if (e && !result)
            result = e;
        if (e) {
            // A real error puts the old script back; a cancel keeps the steps read so far.
            if (e.Code() != Vireo::DBErr::kCancelled)
                m_steps->SetSteps(before);
            break;
        }
        if (!IncrementTaskStep(kScriptSteps)) {
            result = Vireo::Error(Vireo::DBErr::kCancelled);
            break;
        }
    }
    // Runs once after the loop, even when that ended early. Its error is logged in any case, but
    // returned only if reading the steps gave none.
    const Vireo::Error scan = ScanScript(m_steps);
    if (scan && m_logger)
        m_logger->LogError(scan);
    if (!result)
        result = scan;
    if (m_logger)
        m_logger->LogText(Vireo::DBResource::SetParamText(kStrings, kDoneLine, 1,
            Vireo::DBResource::GetResourceString(kStrings, int16_t(kScriptSteps)),
            Vireo::unistring::FromUTF8(std::to_string(handled))));
    if (m_ownedLogger)
        m_ownedLogger->SetImportedCount(handled);
    return result;
}
