/*
 * Carries schema changes that are still deferred over to a file's layouts. The constructor reads
 * the change list once and sorts it into m_tables, plus m_lastField for fields to be added;
 * Process then works from these two and does not go back to the list. Where a layout is open in a
 * window, the window's copy is edited in place of the catalog's. Layout objects refer to fields by
 * "Occurrence::Field" text, so most of the work is matching old names and writing new ones.
 */
#include "layoutmode/LayoutCatalogUpdater.h"

#include "layoutmode/LayoutBuilder.h"
#include "layoutmode/LayoutGeneration.h"
#include "app/GenPrefsType.h"
#include "docwindow/TNDocWindow.h"

#include "Stratum/DBSchema.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNWindowModel.h"
#include "Trellis/TextLayoutObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using LO = Vireo::LayoutObject;
using Change = Vireo::DBSchemaChange;

constexpr uint16_t kNewFieldsIntoLayout = 0x0004;
constexpr uint32_t kTrackedFlags = Change::kDeleted | Change::kRenamed | Change::kRepetitionsChanged;
// Distance, in layout units, that a label may lie from its field: 100 to the left or right, 50
// above or below.
constexpr int kLabelReachX = 100, kLabelReachY = 50;

// The lookup status is dropped on purpose; RenameLayouts tests for an empty name instead.
Vireo::unistring OccurrenceName(Vireo::DBSchema& schema, uint64_t alias)
{
    Vireo::unistring name;
    (void)schema.GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(alias), name);
    return name;
}

// A text constant of a calculation: quoted, its quotes and backslashes escaped.
Vireo::unistring MakeLiteral(const Vireo::unistring& text)
{
    Vireo::unistring literal = u"\"";
    for (char16_t c : text) {
        // Without the escape, a quote in a field name would end the constant early: a"b becomes
        // "a\"b".
        if (c == u'"' || c == u'\\')
            literal += u'\\';
        literal += c;
    }
    literal += u'"';
    return literal;
}

// The occurrence and field names of a reference "Occurrence::Field".
bool SplitReference(const Vireo::unistring& reference, Vireo::unistring& occurrence, Vireo::unistring& field)
{
    // Splits at the first "::", so "Orders::Total" gives "Orders" and "Total". Without a separator
    // both outputs are left as they were.
    const size_t at = reference.find(u"::");
    if (at == Vireo::unistring::npos)
        return false;
    occurrence = reference.substr(0, at);
    field = reference.substr(at + 2);
    return true;
}

// The comparisons are strict, so rectangles that only share an edge do not meet: a right side of
// 100 and a left side of 100 give false.
bool Meets(const Vireo::XRect& a, const Vireo::XRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}

LayoutCatalogUpdater::LayoutCatalogUpdater(Vireo::DBSchema& schema, Vireo::TNFileUser& file, bool useWindows)
    : m_schema(schema)
    , m_file(file)
    , m_useWindows(useWindows)
{
    const std::vector<Change>& changes = schema.GetDeferredChanges();
    // m_lastField is set only when the preference is on, windows are in use, and the default
    // window shows a layout whose occurrence leads to a table. Otherwise it stays unset and
    // Process adds no fields.
    if ((gGenPrefs.options & kNewFieldsIntoLayout) && useWindows)
        if (Vireo::TNWindowModel* window = file.GetDefaultWindow())
            if (const auto& layout = window->GetLayout(); layout && layout->GetKey())
                if (const uint64_t table = schema.GetAliasTable(schema.FindTableAlias(layout->GetTableAliasKey()))) {
                    // The last field that was there before this change.
                    uint64_t last = 0;
                    for (uint64_t field : schema.GetFields(table)) {
                        const bool created = std::any_of(changes.begin(), changes.end(), [&](const Change& c) {
                            return c.kind == Change::kField && c.table == table && c.field == field
                                && (c.flags & Change::kCreated);
                        });
                        // With fields 1, 2 and 5, of which 5 is newly created, last becomes 2. If
                        // every field is new it stays 0, which is still stored as a value and
                        // differs from unset.
                        if (!created)
                            last = std::max(last, field);
                    }
                    m_lastField = last;
                }
    for (const Change& change : changes) {
        if (change.kind == Change::kNewTable) {
            // An entry in m_tables takes one of three forms, which Process tells apart: newTable
            // set, oldName filled for a renamed occurrence, or neither for field changes.
            m_tables.push_back({ change.table, {}, {}, true });
            continue;
        }
        if (change.kind == Change::kAliasRenamed) {
            // Here the key is that of an occurrence, not of a base table; RenameLayouts passes it
            // to OccurrenceName as such.
            m_tables.push_back({ change.table, change.oldName, {}, false });
            continue;
        }
        // Created fields are left out because matching works on references already in the layouts;
        // new fields go through m_lastField.
        if (!(change.flags & (kTrackedFlags | Change::kDefinitionChanged)) || (change.flags & Change::kCreated))
            continue;
        // Field changes of one table share an entry, so each layout is walked once per table. The
        // extra tests keep them out of new-table and rename entries, whose key could be the same
        // number.
        auto it = std::find_if(m_tables.begin(), m_tables.end(),
            [&](const TableInfo& t) { return t.key == change.table && t.oldName.empty() && !t.newTable; });
        if (it == m_tables.end())
            it = m_tables.insert(m_tables.end(), TableInfo { change.table, {}, {}, false });
        it->fields.push_back({ change.field, change.flags, change.oldName });
    }
}

// Finds one text object near the field whose text is exactly the given name, and records it in
// used. Callers repeat the call until it returns kNoObjectKey, so the record is also what ends
// their loops.
LO::Key LayoutCatalogUpdater::GetNextFieldLabel(Vireo::TNLayout& layout, std::set<LO::Key>& used,
    const Vireo::FieldLayoutObject& field, const Vireo::unistring& name)
{
    const Vireo::XRect& b = field.GetBounds();
    // The sums are made as int and clamped before narrowing to 16 bits, so a field near the limit
    // does not wrap. Bounds of top 200, left 300, bottom 220, right 400 give an area of 150, 200,
    // 270, 500.
    const Vireo::XRect area { int16_t(std::max(b.top - kLabelReachY, INT16_MIN)), int16_t(std::max(b.left - kLabelReachX, INT16_MIN)),
        int16_t(std::min(b.bottom + kLabelReachY, INT16_MAX)), int16_t(std::min(b.right + kLabelReachX, INT16_MAX)) };
    const Vireo::LayoutObjectList objects = layout.GetObjectStore().GetAllObjects();
    // Goes from the end of the object list, so the last matching label is taken first.
    for (size_t i = objects.size(); i-- > 0;) {
        const auto* text = dynamic_cast<const Vireo::TextLayoutObject*>(objects[i]);
        if (!text || text->IsDeleted() || used.count(text->GetKey()) || !Meets(text->GetBounds(), area)
            || text->GetText() != name)
            continue;
        used.insert(text->GetKey());
        return text->GetKey();
    }
    return LO::kNoObjectKey;
}

bool LayoutCatalogUpdater::CreateLayout(uint64_t table)
{
    const uint64_t first = m_schema.GetFirstTableAlias(table);
    // A table without an occurrence gets no layout and yields false.
    return first && LAY_CreateTableLayout(m_file, first) != 0;
}

// Returns the copy that edits must go to: the window's if the layout is open there, else the one
// passed in. The result is never null and is not owned by the caller; open tells which copy it is.
Vireo::TNLayout* LayoutCatalogUpdater::FindOpenLayout(Vireo::TNLayout& layout, bool& open) const
{
    open = false;
    if (!m_useWindows)
        return &layout;
    for (Vireo::TNWindowModel* window : m_file.GetWindows())
        if (window && window->GetLayoutKey() == layout.GetKey() && window->IsLayoutOpen() && window->GetLayout()) {
            open = true;
            return window->GetLayout().get();
        }
    return &layout;
}

bool LayoutCatalogUpdater::RenameLayouts(const TableInfo& info)
{
    const Vireo::unistring name = OccurrenceName(m_schema, info.key);
    if (name.empty())
        return false;
    Vireo::TNLayoutCatalog& layouts = m_file.GetLayoutCatalog();
    // The separator belongs to the prefix, so renaming "Orders" leaves "Orders2::Total" alone.
    const Vireo::unistring oldPrefix = info.oldName + u"::";
    bool changed = false;
    // Catalog positions count from 1.
    for (int i = 1; i <= int(layouts.Count()); ++i) {
        auto stored = layouts.GetLayout(layouts.GetLayoutKey(i));
        if (!stored)
            continue;
        bool open = false;
        Vireo::TNLayout& layout = *FindOpenLayout(*stored, open);
        // Layouts and field objects name their occurrence: both follow it.
        if (layout.GetTableAliasKey() == info.oldName) {
            // A layout name that differs from the old occurrence name is kept; only the occurrence
            // it refers to changes.
            if (layout.GetName() == info.oldName)
                layout.SetName(name);
            layout.SetTableAlias(name);
            changed = true;
        }
        for (LO* object : layout.GetObjectStore().GetAllObjects())
            if (auto* field = dynamic_cast<Vireo::FieldLayoutObject*>(object))
                if (field->GetFieldName().starts_with(oldPrefix)) {
                    // For the old name "Orders" the prefix is 8 characters long, so
                    // "Orders::Total" keeps "Total" behind the new name.
                    field->SetFieldName(name + u"::" + std::u16string_view(field->GetFieldName().str()).substr(oldPrefix.size()));
                    changed = true;
                }
    }
    return changed;
}

bool LayoutCatalogUpdater::UpdateLayout(Vireo::TNLayout& layout, const TableInfo& info)
{
    // Shared by all fields of this layout. If A becomes B while B becomes A, a label just changed
    // to B must not be taken again for the other field.
    std::set<LO::Key> used;
    bool touched = false, modified = false;
    for (LO* object : layout.GetObjectStore().GetAllObjects()) {
        auto* field = dynamic_cast<Vireo::FieldLayoutObject*>(object);
        Vireo::unistring occurrence, name;
        if (!field || field->IsDeleted() || !SplitReference(field->GetFieldName(), occurrence, name))
            continue;
        // Fields of different tables can have the same name, so the occurrence decides whether the
        // object belongs to this table.
        if (m_schema.GetAliasTable(m_schema.FindTableAlias(occurrence)) != info.key)
            continue;
        for (const FieldInfo& change : info.fields) {
            Vireo::unistring current;
            (void)m_schema.GetFieldCatalog(info.key).GetMemberName(Vireo::HBAbstractKey::Serial(change.key), current);
            // The object still carries the name from before the change. Deleted and renamed fields
            // are therefore matched by old name, others by their current one.
            const bool byOldName = change.flags & (Change::kDeleted | Change::kRenamed);
            if (name != (byOldName ? change.oldName : current))
                continue;
            if (change.flags & Change::kDeleted) {
                touched = modified = true;
                // Objects are only flagged here and purged after the loop, since the list being
                // walked holds plain pointers to them.
                field->SetFlags(field->GetFlags() | LO::kDeleted);
                while (LO* label = layout.GetObjectStore().GetObject(GetNextFieldLabel(layout, used, *field, change.oldName)))
                    label->SetFlags(label->GetFlags() | LO::kDeleted);
                break;
            }
            if (change.flags & Change::kRenamed) {
                touched = modified = true;
                field->SetFieldName(occurrence + u"::" + std::u16string_view(current.str()));
                // GetNextFieldLabel returns keys of text objects only, which is what makes the
                // static cast below valid.
                while (LO* label = layout.GetObjectStore().GetObject(GetNextFieldLabel(layout, used, *field, change.oldName))) {
                    // The label keeps its place and fits its new text.
                    static_cast<Vireo::TextLayoutObject*>(label)->SetText(current);
                    Vireo::XRect bounds = label->GetBounds();
                    const double width = std::ceil(LayoutBuilder::LabelWidth(m_file, layout, current));
                    // Only the right edge moves: left 20 and a width of 63.2, rounded up to 64,
                    // give 84. The limit keeps the sum within 16 bits.
                    bounds.right = int16_t(std::min<double>(bounds.left + width, INT16_MAX));
                    label->SetBounds(bounds);
                }
                const Vireo::unistring& placeholder = field->GetPlaceholder();
                // Only a placeholder that is exactly the quoted old name follows the rename; other
                // calculations stay. The size test keeps a single quote from counting as both the
                // opening and the closing one.
                if (placeholder.size() > 1 && placeholder.starts_with(u"\"") && placeholder.ends_with(u"\"")
                    && placeholder == MakeLiteral(change.oldName))
                    field->SetPlaceholder(MakeLiteral(current));
            }
            // Reached after a rename too, as one change can carry both flags.
            if (change.flags & Change::kRepetitionsChanged) {
                Vireo::DBFieldDefinition def;
                if (m_schema.GetFieldDefinition(info.key, change.key, def))
                    continue;
                // Repetitions left from the first one shown: 5 defined, starting at 3, leaves 3. A
                // count of -4 then becomes -3, as the sign is kept. Counts are only ever reduced,
                // and stay as they are if nothing is left.
                const int available = def.repetitions - field->GetFirstRepetition() + 1;
                const int shown = field->GetRepetitionCount();
                if (available > 0 && available < std::abs(shown)) {
                    field->SetRepetitionCount(int16_t(shown < 0 ? -available : available));
                    touched = modified = true;
                }
            }
            break;
        }
    }
    if (modified)
        layout.GetObjectStore().PurgeDeleted(true);
    return touched;
}

// Applies the entries in the order of m_tables and returns true if at least one step had an
// effect. The optional changed flag concerns the layout shown in window.
bool LayoutCatalogUpdater::Process(TNDocWindow* window, bool* changed)
{
    if (changed)
        *changed = false;
    bool result = false;
    // Stays 0 without a window or layout.
    const Vireo::TNLayout::Key current = window && window->GetLayout() ? window->GetLayout()->GetKey() : 0;
    bool catalogChanged = false;
    for (const TableInfo& info : m_tables) {
        if (info.newTable) {
            result |= CreateLayout(info.key);
            continue;
        }
        if (!info.oldName.empty()) {
            const bool renamed = RenameLayouts(info);
            result |= renamed;
            catalogChanged |= renamed;
            if (renamed && changed && current)
                *changed = true;
            continue;
        }
        Vireo::TNLayoutCatalog& layouts = m_file.GetLayoutCatalog();
        for (int i = 1; i <= int(layouts.Count()); ++i) {
            auto stored = layouts.GetLayout(layouts.GetLayoutKey(i));
            if (!stored)
                continue;
            bool open = false;
            Vireo::TNLayout* layout = FindOpenLayout(*stored, open);
            const bool updated = UpdateLayout(*layout, info);
            result |= updated;
            // Changes made in a window's open copy do not by themselves call for saving the
            // catalog.
            catalogChanged |= updated && !open;
            if (updated && changed && stored->GetKey() == current)
                *changed = true;
        }
    }
    if (catalogChanged && m_file.SaveSolution())
        catalogChanged = false;
    // Runs after the renames and deletions, so new fields are added to a layout that already
    // matches the schema. Commit is passed as true when the window is not in layout mode.
    if (m_lastField && m_useWindows && window && window->GetLayout()) {
        Vireo::TNLayout& layout = *window->GetLayout();
        const bool commit = window->GetUserMode() != Vireo::DataEntryView::kLayoutMode;
        if (LAY_GenerateLayout(*window, layout, 0, commit, false, false, *m_lastField)) {
            result = true;
            if (changed)
                *changed = true;
        }
    }
    return result;
}
