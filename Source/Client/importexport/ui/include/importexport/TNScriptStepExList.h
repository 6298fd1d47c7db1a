#pragma once

#include "importexport/ItemExList.h"

#include "Trellis/ScriptStepList.h"

#include <memory>
#include <vector>

namespace Vireo {
class DBFileUser;
class ItemImportEventLogger;
}

// Script steps of one script's step list.
class TNScriptStepExList : public ItemExList {
public:
    // A source list: the steps at the indexes, or every step without any.
    TNScriptStepExList(Vireo::ScriptStepListIter steps, const std::vector<int16_t>* indexes);
    // A destination list: steps go behind the step at the position, one
    // after another (negative: at the end).
    TNScriptStepExList(Vireo::ScriptStepListIter steps, int16_t insertPosition);
    ~TNScriptStepExList() override;

    bool IsContainerItemList() const override { return false; }
    unsigned GetItemTypeStrID() const override { return kScriptSteps; }
    // Ends with the scan of the script's control structure (error 3702
    // for unbalanced blocks); a failure of a step takes the list back to
    // what it was before.
    Vireo::Error CreateFrom(ItemExList& source) override;

    int16_t GetInsertPosition() const { return m_insertPosition; }

    // The item log of the file the steps go to; the list knows no file of
    // its own, so the first call names it. Null without a file.
    Vireo::ItemImportEventLogger* GetItemImportEventLogger(const Vireo::DBFileUser* file);
    Vireo::ItemImportEventLogger* GetLogger() const { return m_logger; }

private:
    std::unique_ptr<Vireo::ItemImportEventLogger> m_ownedLogger;
    Vireo::ItemImportEventLogger* m_logger = nullptr;
    Vireo::ScriptStepListIter m_steps;
    int16_t m_insertPosition = -1;
};
