#include "browse/SavedFindsManager.h"

#include "Plinth/unistring.h"
#include "Stratum/DBError.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBUserAccountCatalog.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using Vireo::unistring;

unistring Word(int16_t index, bool detailed)
{
    unistring word = Vireo::DBResource::GetResourceString(SavedFindsManager::kStrings, index);
    return detailed ? word.Uppercase() : word;
}

// The text cut after max grapheme clusters.
void TruncateGraphemes(unistring& text, int32_t max)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it)
        return;
    icu::UnicodeString u(text.data(), static_cast<int32_t>(text.size()));
    it->setText(u);
    int32_t end = it->first();
    for (int32_t n = 0; n < max; ++n) {
        int32_t next = it->next();
        if (next == icu::BreakIterator::DONE)
            return;
        end = next;
    }
    text = unistring(text.data(), static_cast<size_t>(end));
}

}

void SavedFindsManager::GenerateTextFromRequestSet(Vireo::DBFileUser& user, uint64_t alias,
    const Vireo::DBRequestCursor* set, unistring& text, bool detailed, int32_t max)
{
    text.clear();
    if (!set || set->GetRequestCount() == 0)
        return;
    bool tableShown = false;
    for (const Vireo::DBFindRequest& request : set->GetRequests()) {
        if (!text.empty())
            text += unistring(u"; ") + Word(request.omit ? kOmitWord : kRequestWord, detailed) + u" ";
        else if (request.omit)
            text = Word(kOmitWord, detailed) + u" ";
        bool first = true;
        for (const Vireo::DBFindRequest::Criterion& criterion : request.criteria) {
            if (!first)
                text += unistring(u" ") + Word(kCriterionWord, detailed) + u" ";
            first = false;
            const Vireo::DBFieldSpec spec { alias, criterion.field, criterion.repetition };
            const bool withTable = !tableShown;
            tableShown = true;
            if (Vireo::DBError denied = AccessError(user)) {
                text += Vireo::DBError::GetErrorString(denied);
                continue;
            }
            if (detailed)
                text += GetFieldName(user, spec, withTable) + u": [ ";
            std::u16string value(criterion.text.data(), criterion.text.size());
            std::replace(value.begin(), value.end(), u'\r', u' ');
            text += value;
            if (detailed)
                text += u" ]";
        }
    }
    if (max > 0)
        TruncateGraphemes(text, max);
}

void SavedFindsManager::GenerateNameFor(Vireo::DBFileUser& user, uint64_t alias, const Vireo::DBRequestCursor* set,
    unistring& name)
{
    GenerateTextFromRequestSet(user, alias, set, name, false, kNameLength);
    if (name.empty())
        name = Vireo::DBResource::GetResourceString(kStrings, kUntitledFind);
}

Vireo::DBError SavedFindsManager::AccessError(Vireo::DBFileUser& user)
{
    return user.HasAccess(Vireo::DBAccess::kViewRecords) ? Vireo::DBError() : Vireo::DBError(Vireo::DBErr::kAccessDenied);
}

unistring SavedFindsManager::GetFieldName(Vireo::DBFileUser& user, const Vireo::DBFieldSpec& spec, bool withTable)
{
    if (Vireo::DBError denied = AccessError(user))
        return Vireo::DBError::GetErrorString(denied);
    Vireo::DBSchema& schema = user.GetSchema();
    const uint64_t table = schema.GetAliasTable(spec.alias);
    unistring out;
    if (withTable) {
        unistring aliasName;
        schema.GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(spec.alias), aliasName);
        out = aliasName + u"::";
    }
    unistring fieldName;
    schema.GetFieldCatalog(table).GetMemberName(Vireo::HBAbstractKey::Serial(spec.field), fieldName);
    out += fieldName;
    if (spec.repetition != 1) {
        Vireo::DBFieldDefinition def;
        const bool known = !schema.GetFieldDefinition(table, spec.field, def) && spec.repetition >= 1
            && spec.repetition <= def.repetitions;
        out += unistring(u"[") + (known ? unistring::FromASCII(std::to_string(spec.repetition)) : unistring(u"?")) + u"]";
    }
    return out;
}

void SavedFindsManager::GenerateFilterDescription(uint64_t alias, const Vireo::DBRequestCursor* set,
    std::set<Vireo::HBSerialKey<5>>& filter)
{
    filter.clear();
    if (!set)
        return;
    for (const Vireo::DBFindRequest& request : set->GetRequests())
        if (!request.criteria.empty())
            filter.insert(Vireo::HBSerialKey<5>(alias));
}

bool SavedFindsManager::FilterDescriptionMatches(Vireo::DBFileUser& user,
    const std::set<Vireo::HBSerialKey<5>>& layoutSet, const std::set<Vireo::HBSerialKey<5>>& findSet)
{
    if (layoutSet.empty() || findSet.empty())
        return false;
    const Vireo::DBSchema& schema = user.GetSchema();
    for (const Vireo::HBSerialKey<5>& layout : layoutSet)
        for (const Vireo::HBSerialKey<5>& find : findSet)
            if (find == layout || schema.IsRelated(layout.Value(), find.Value()))
                return true;
    return false;
}
