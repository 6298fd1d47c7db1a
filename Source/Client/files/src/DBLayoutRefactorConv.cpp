/*
 * Converts layouts stored as separate older records into TNLayout objects and saves them to the
 * destination file through one catalogue. Convert drives two passes over the layout keys: the
 * first clears index lists in the destination and builds definitions and parts, the second adds
 * names, flags and objects and fills the catalogue. Object records travel in a V11LayoutState from
 * loading through validation, creation and styling. The relationship graph's objects come last,
 * through the same loading. Layout records are read from the source while deletions go to the
 * destination, so the two must be separate stores.
 */
#include "DBLayoutRefactorConv.h"

#include "files/DBFileConverter.h"

#include "files/Nova11Definition.h"
#include "files/Nova11LayoutDef.h"
#include "files/OldStyleConversion.h"
#include "files/V11LayoutState.h"

#include "Plinth/Task.h"
#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBLogger.h"
#include "Stratum/DBSchema.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNSolutionStore.h"
#include "Trellis/TNTheme.h"
#include "Trellis/TextLayoutObject.h"

#include <algorithm>
#include <map>
#include <string>
#include "Stratum/DBError.h"

namespace Vireo {

namespace {

using R = Nova11::LayoutObject;

constexpr int16_t kLogList = 129, kLogLayoutsConverted = 937, kLogLayoutFailed = 947;
constexpr int32_t kLayoutTask = 157;
// The one code returned here for stored data that is missing, unreadable or contradictory; errors
// from store and catalogue calls mostly pass through with their own codes.
constexpr int16_t kInconsistent = -1;
// Versions whose layout definitions were stored without their leading word.
constexpr int16_t kFirstWordlessVersion = 1203;
// Flag word given to a layout whose stored definition has a flag value of zero.
constexpr uint32_t kConvertedLayoutFlags = 0xF30800;

// Collects the children with serial keys, in stored order, and ignores the rest. Convert later
// calls GetSerialKeyValue on these keys, so the filter must stay.
std::vector<HBAbstractKey> LayoutKeys(const HBPosition& layouts)
{
    std::vector<HBAbstractKey> keys;
    for (const HBAbstractKey& k : layouts.Children())
        if (k.IsSerial())
            keys.push_back(k);
    return keys;
}

// The entries of a layout's part list after its KSerNum entry, in order.
std::vector<HBAbstractKey> PartEntries(const HBPosition& parts)
{
    std::vector<HBAbstractKey> out;
    for (const HBAbstractKey& k : parts.Children())
        if (k != KSerNum)
            out.push_back(k);
    return out;
}

unistring Text(const std::vector<uint8_t>& b) { return unistring::FromUTF8(std::string(b.begin(), b.end())); }

// Copies k.size() bytes, so the caller must supply at least that many. A key that is not serial
// gives 0, which ConvertLayoutDef takes as "no occurrence".
uint64_t SerialOf(const uint8_t* bytes)
{
    R::Key k;
    std::copy(bytes, bytes + k.size(), k.begin());
    const HBAbstractKey key = R::ToKey(k);
    return key.IsSerial() ? key.GetSerialKeyValue() : 0;
}

// An index list: a 16-bit count, then that many 16-bit indexes, all
// big-endian; false for a value that is missing or cut short.
bool LoadIndexList(const HBPosition& at, const HBAbstractKey& key, std::vector<int16_t>& out)
{
    HBCharIStream in(at, key);
    if (!in.Exists())
        return false;
    // Read as unsigned, so a stored FF FF means 65535 entries and not -1. The bytes 00 02 00 05 00
    // 07 give the indexes 5 and 7; with the last two bytes missing the stream fails and the result
    // is false. A count of 0 is a valid empty list.
    const uint16_t count = uint16_t(in.GetInt16());
    out.clear();
    for (uint16_t i = 0; i < count && !in.Failed(); ++i)
        out.push_back(in.GetInt16());
    return !in.Failed();
}

}

DBLayoutRefactorConv::DBLayoutRefactorConv(const HBPosition& source, DBFileUser& dest, int16_t storedVersion,
    DBLogger* log, TaskHandler* handler)
    : m_source(source), m_user(dest), m_version(storedVersion), m_log(log), m_handler(handler)
{
}

void DBLayoutRefactorConv::Log(int16_t index, int32_t code, std::initializer_list<unistring> params) const
{
    // The logger is optional; without one, messages are dropped and the conversion runs the same.
    if (m_log)
        m_log->Log(kLogList, index, code, params);
}

bool DBLayoutRefactorConv::ShouldSkipLayout(const HBPosition& layout)
{
    // Lacking any one of the three entries is enough to skip. CleanIndexLists deletes KList, so a
    // layout cleaned by an earlier run is skipped here unless something has written that entry
    // again.
    return !layout.Exists(KType) || !layout.Exists(KList) || !layout.Exists(KCustomList);
}

Error DBLayoutRefactorConv::CleanIndexLists(HBPosition& layout)
{
    if (layout.Exists(KCustomList)) {
        HBPosition parts = layout.Child(KCustomList);
        // PartEntries returns a finished vector, so the deletions do not disturb a walk over the
        // live children. Only the KList below a part entry goes; the part's other records stay.
        for (const HBAbstractKey& entry : PartEntries(parts))
            if (Error e = parts.Delete(entry + KList))
                return e;
    }
    for (const HBAbstractKey* key : { &KIndex, &KList, &KTabOrder, &KSortOrder })
        if (Error e = layout.Delete(*key))
            return e;
    return {};
}

Error DBLayoutRefactorConv::ConvertLayoutDef(const HBPosition& source, TNLayout& layout) const
{
    Nova11::LayoutDef def;
    if (!def.Read(source, KType, m_version == kFirstWordlessVersion || m_version == kFirstWordlessVersion + 1))
        return Error(kInconsistent);
    // The definition's first key names the occurrence the layout shows.
    if (const uint64_t alias = SerialOf(def.GetKey().data())) {
        // A name that cannot be found is no error: the layout just keeps its table alias unset.
        unistring name;
        if (!m_user.GetSchema().GetTableAliasCatalog().GetMemberName(HBAbstractKey::Serial(alias), name))
            layout.SetTableAlias(name);
    }
    SetFromOldLineStyle(layout.BoxStyle().local, def.GetLineStyle(), TNStyle::kSelf, TNStyle::kNormal);
    // The definition's 32-bit value is the layout's flag word; the leading
    // word of the oldest records became member flags long before.
    const uint32_t flags = def.GetValue();
    // Bit 0 is always cleared from a stored word, so 0x5 becomes 0x4. The default applies only
    // when the whole word is zero: a stored 0x1 becomes 0, not the default.
    layout.SetLayoutFlags(flags ? flags & ~uint32_t(0x1) : kConvertedLayoutFlags, false);
    return {};
}

Error DBLayoutRefactorConv::ConvertPartDefs(const HBPosition& source, TNLayout& layout) const
{
    if (!source.Exists(KCustomList))
        return {};
    const HBPosition parts = source.Child(KCustomList);
    for (const HBAbstractKey& entry : PartEntries(parts)) {
        // The kind is checked before it is cast to PartType, so an unknown number ends the
        // conversion instead of becoming an invalid enum value.
        Nova11::Definition def;
        if (!def.Read(parts, entry + KType) || !LayoutPart::IsValidType(def.GetKind()))
            return Error(kInconsistent);
        // The height is the distance between the two stored offsets: 100 and 250 give 150, while
        // 300 and 250 give 0 instead of a negative height. Going through uint16_t keeps only the
        // low 16 flag bits, so -32768 becomes 0x8000 and not 0xFFFF8000. The kRemoved bit is never
        // carried over.
        LayoutPart part(LayoutPart::PartType(def.GetKind()), int16_t(std::max(0, def.GetSecond() - def.GetFirst())),
            uint32_t(uint16_t(def.GetFlags())) & ~uint32_t(LayoutPart::kRemoved));
        SetFromOldFillStyle(m_user, nullptr, part.GetStyle().local, def.GetFill(), TNStyle::kSelf, TNStyle::kNormal);
        if (def.GetFlags() & Nova11::Definition::kHasAlternateFill) {
            part.SetUseAltStyling(true);
            SetFromOldFillStyle(m_user, nullptr, part.GetAlternateStyle().local, def.GetAlternateFill(),
                TNStyle::kSelf, TNStyle::kNormal);
        }
        if (Error e = layout.GetPartList().AddPart(std::move(part), -1))
            return Error(kInconsistent);
    }
    return {};
}

bool DBLayoutRefactorConv::LoadRecords(const HBPosition& source, V11LayoutState& state)
{
    // The object list is required and its absence fails the load. Attributes are optional: a
    // record without a serial key or without stored attributes is passed over, and a failed read
    // is noted in attrsRead without stopping the loop.
    HBCharIStream list(source, KList);
    SwapIStream in(list.Data());
    if (!list.Exists() || !state.LoadLayoutObjectList(in))
        return false;
    for (V11ObjectState& o : state.objects) {
        const HBAbstractKey key = R::ToKey(o.record.GetKey());
        if (!key.IsSerial())
            continue;
        HBCharIStream attrs(source, KItems + key + KFormat);
        if (!attrs.Exists())
            continue;
        SwapIStream from(attrs.Data());
        o.attrsRead = o.attrs.Read(o.record, from);
    }
    return state.AllocMissingDataKeys(source);
}

void DBLayoutRefactorConv::ConvertFieldsAndConditions(const HBPosition& source, V11LayoutState& state) const
{
    DBSchema& schema = m_user.GetSchema();
    for (V11ObjectState& o : state.objects) {
        // A record for which no new object exists has nothing to receive these settings.
        LayoutObject* object = o.newObject;
        if (!object)
            continue;
        // The field: its occurrence's key, then the field's, at 0 and 6.
        if (auto* field = dynamic_cast<FieldLayoutObject*>(object)) {
            // A pair of keys that does not resolve in the schema leaves the field object without a
            // name; the conversion goes on.
            const DBFieldSpec shown { SerialOf(o.record.Area().data()), SerialOf(o.record.Area().data() + 6), 1 };
            if (shown.IsValid(schema))
                field->SetFieldName(shown.GetName(schema, DBFieldSpec::kPlainNames));
        }
        // A text object's text: at its key's KDescription, in UTF-8.
        if (auto* text = dynamic_cast<TextLayoutObject*>(object)) {
            const HBAbstractKey key = R::ToKey(o.record.GetKey());
            std::vector<uint8_t> bytes;
            if (key.IsSerial() && !source.Get(KItems + key + KDescription, bytes))
                text->SetText(Text(bytes));
        }
        // A group's step: its settings from the option words at its key's KDescription.
        if (auto* group = dynamic_cast<GroupLayoutObject*>(object); group && group->HasButtonStep()) {
            const HBAbstractKey key = R::ToKey(o.record.GetKey());
            std::vector<uint8_t> bytes;
            if (key.IsSerial() && !source.Get(KItems + key + KDescription, bytes) && !bytes.empty()) {
                // The options are applied to a copy of the step, which must be set back on the
                // group to take effect.
                TNScriptStep step = group->GetScriptStep();
                TNSolutionStore::ConvertEarlierStepOptions(Text(bytes), step);
                group->SetScriptStep(std::move(step));
            }
        }
        if (!(o.record.GetFlags() & 0x1))
            continue;
        const HBAbstractKey at = KItems + R::ToKey(o.record.GetKey()) + KCFConditions;
        // The count is stored apart from the conditions, which sit under the indexes 0 to n-1. A
        // count that cannot be read skips the object's conditions, and a zero or negative one runs
        // no loop.
        HBCharIStream count(source, at + KCount);
        const int16_t n = count.GetInt16();
        if (count.Failed())
            continue;
        auto& conditions = object->GetBaseExtendedAttrs().conditions;
        // The limit counts converted conditions, not stored ones. If the second of three cannot be
        // read or converted, it is dropped and the other two are kept in order.
        for (int16_t j = 0; j < n && conditions.size() < BaseExtendedAttrs::kMaxConditions; ++j) {
            HBCharIStream stored(source, at + HBAbstractKey::Int16(j) + KFormat);
            SwapIStream in(stored.Data());
            Nova11::CFCondition old;
            ConditionalFormat converted;
            if (stored.Exists() && old.Read(in) && ConvertOldCFCondition(old, converted))
                conditions.push_back(std::move(converted));
        }
    }
}

Error DBLayoutRefactorConv::ConvertLayoutObjects(const HBPosition& source, HBPosition& dest, TNLayout& layout) const
{
    // The hierarchy is validated before any object is created, so a broken one leaves the layout's
    // store untouched. Later failures can leave objects in the store, and Convert still adds that
    // layout to its catalogue.
    V11LayoutState state;
    if (!LoadRecords(source, state) || !state.ValidateHierarchy())
        return Error(kInconsistent);
    state.ComputePortalChildren();
    LayoutObjectStore& store = layout.GetObjectStore();
    if (Error e = state.CreateDestObjects(store))
        return e;
    state.ConvertStylesAndAttrs(store, m_user, nullptr, true);
    ConvertFieldsAndConditions(source, state);
    if (Error e = state.UpdateLastDataKey(dest))
        return e;
    if (Error e = state.DeleteUnusedDataKeys(dest))
        return e;
    state.UpdateLayoutBaseWidth(layout);
    // Parts find their objects by their bounds now; the older part lists
    // are only checked.
    if (!source.Exists(KCustomList))
        return {};
    const HBPosition parts = source.Child(KCustomList);
    for (const HBAbstractKey& entry : PartEntries(parts)) {
        // An empty list passes but a missing one fails the layout. With three objects the valid
        // indexes are 0 to 2; the negative test comes first because the cast to size_t would turn
        // -1 into a huge number.
        std::vector<int16_t> indexes;
        if (!LoadIndexList(parts, entry + KList, indexes))
            return Error(kInconsistent);
        for (int16_t i : indexes)
            if (i < 0 || size_t(i) >= state.objects.size())
                return Error(kInconsistent);
    }
    return {};
}

Error DBLayoutRefactorConv::ConvertRelationshipGraph(const HBPosition& source, HBPosition& dest) const
{
    V11LayoutState state;
    if (!LoadRecords(source, state))
        return Error(kInconsistent);
    // This store is local and is discarded on return. Loading and creation must still succeed
    // before the list is deleted from the destination.
    LayoutObjectStore store;
    if (Error e = state.CreateDestObjects(store))
        return e;
    state.ConvertStylesAndAttrs(store, m_user, nullptr, false);
    // The graph keeps no objects of its own now.
    return dest.Delete(KList);
}

Error DBLayoutRefactorConv::Convert()
{
    HBPosition destRoot(m_user.GetHBFile());
    const HBPosition sourceLayouts = m_source.Child(KLayoutDefs + KItems);
    HBPosition destLayouts = destRoot.Child(KLayoutDefs + KItems);
    std::vector<HBAbstractKey> keys = LayoutKeys(sourceLayouts);
    // A source without layouts needs no destination entry; otherwise the destination must already
    // hold its own layouts.
    if (!keys.empty() && !destLayouts.Exists())
        return Error(kInconsistent);
    // Layouts already stored in their current form stay as they are.
    const bool older = std::any_of(keys.begin(), keys.end(),
        [&](const HBAbstractKey& k) { return !ShouldSkipLayout(sourceLayouts.Child(k)); });
    // With no keys both passes do nothing and the save is skipped, but the clean-up and graph
    // steps at the end still run.
    if (!older)
        keys.clear();
    Task task(m_handler, kLayoutTask, true, 0, int64_t(2 * keys.size() + 3));
    task.Begin();
    int64_t done = 0;
    auto advance = [&] { return task.Step(++done); };
    if (!advance())
        return Error(DBErr::kCancelled);

    std::map<HBAbstractKey, RefCountedObjPtr<TNLayout>> built;
    for (const HBAbstractKey& key : keys) {
        const HBPosition source = sourceLayouts.Child(key);
        if (!ShouldSkipLayout(source)) {
            HBPosition dest = destLayouts.Child(key);
            auto layout = MakeRefCounted<TNLayout>();
            if (Error e = layout->OnThemeChange(TNTheme::kClassicName))
                return e;
            if (Error e = CleanIndexLists(dest))
                return e;
            // For the variant under KFormat only the destination's index lists are cleared; no
            // layout is built from it.
            if (source.Exists(KFormat)) {
                HBPosition variant = dest.Child(KFormat);
                if (Error e = CleanIndexLists(variant))
                    return e;
            }
            if (Error e = ConvertLayoutDef(source, *layout))
                return e;
            if (Error e = ConvertPartDefs(source, *layout))
                return e;
            built[key] = layout;
        }
        if (!advance())
            return Error(DBErr::kCancelled);
    }

    TNLayoutCatalog catalog;
    // Holds the first error of the second pass. It ends the loop but does not return at once, so
    // the layouts gathered so far are still saved and counted in the log. Cancelling returns
    // before the save.
    Error walk;
    for (const HBAbstractKey& key : keys) {
        const HBPosition source = sourceLayouts.Child(key);
        std::vector<uint8_t> bytes;
        // The copy holds the flags even of files older than their key.
        const uint64_t memberFlags = DBFileConverter::GetMemberFlags(destLayouts.Child(key));
        if (memberFlags & DBFileConverter::kNotAMember)
            continue;
        // A separator has no layout, but it is appended during the walk so that it keeps its place
        // among the entries around it.
        if (memberFlags & DBFileConverter::kSeparatorEntry) {
            catalog.GetOrder().AppendSeparator();
            if (!advance())
                return Error(DBErr::kCancelled);
            continue;
        }
        auto it = built.find(key);
        if (it == built.end()) {
            // A layout without its records is left out of the catalogue.
            if (!advance())
                return Error(DBErr::kCancelled);
            continue;
        }
        TNLayout& layout = *it->second;
        layout.SetKey(TNLayout::Key(key.GetSerialKeyValue()));
        const bool hidden = memberFlags & DBFileConverter::kNotInMenu;
        layout.SetMemberFlags(hidden ? uint32_t(TNLayout::kNotInLayoutsMenu) : 0u);
        if (!source.Get(KName, bytes))
            layout.SetName(Text(bytes));
        HBPosition dest = destLayouts.Child(key);
        walk = ConvertLayoutObjects(source, dest, layout);
        if (walk)
            Log(kLogLayoutFailed, walk.Code(), { unistring::FromUTF8(std::to_string(walk.Code())), layout.GetName() });
        // What was built is kept, even for a layout that failed.
        layout.GetObjectStore().ClearChangeFlags();
        // An error from adding the layout is kept only if converting its objects gave none.
        if (Error e = catalog.AddLayout(it->second, hidden); e && !walk)
            walk = e;
        if (!advance())
            return Error(DBErr::kCancelled);
        if (walk)
            break;
    }
    // The walk's first error stands over the one of the commit.
    const Error commit = older ? TNSolutionStore::SaveLayouts(m_user.GetHBFile(), catalog) : Error();
    Log(kLogLayoutsConverted, 0, { unistring::FromUTF8(std::to_string(catalog.Count())) });
    if (walk)
        return walk;
    if (commit)
        return commit;
    // Reached only when both the walk and the save succeeded, so after a failure this entry is
    // still in place.
    if (Error e = destRoot.Delete(KStatus + KProfile))
        return e;
    const HBAbstractKey graph = KTableAliasCatalog + KIndex;
    // The graph is converted only if the source has an object list for it, and the destination
    // must then have one too.
    if (m_source.Exists(graph + KList)) {
        if (!destRoot.Exists(graph + KList))
            return Error(kInconsistent);
        HBPosition dest = destRoot.Child(graph);
        if (Error e = ConvertRelationshipGraph(m_source.Child(graph), dest))
            return e;
    }
    if (!advance())
        return Error(DBErr::kCancelled);
    task.End();
    return {};
}

}
