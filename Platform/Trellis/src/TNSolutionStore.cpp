/*
 * Reads and writes the layouts, scripts, custom menus and window triggers of a file as records of
 * its HBFile. Layouts and scripts have one record per member plus an order record that also holds
 * the next key to give out; menus and their sets share a single record. The decoders refuse a
 * record that is cut short, has bytes left over or breaks a rule. Load reads strictly, so one
 * fault fails it all, while Repair runs the same code, counts what it mends and saves the result.
 * Save writes inside one savepoint.
 */
#include "Trellis/TNSolutionStore.h"

#include "Stratum/DBFile.h"
#include "Stratum/HBFile.h"
#include "TNSolutionCodec.h"
#include "Trellis/TNLayoutXML.h"
#include "Trellis/TNThemeCatalog.h"
#include "Trellis/ThemeDef.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

namespace Vireo {

namespace {

// Returned wherever a stored record cannot be read or decoded, whatever the cause.
constexpr int16_t kDamaged = 805;

// The record of a file's window triggers.
constexpr uint8_t kTriggerVersion = 1;
// The key starts with KLocalToFile, so the DeleteTree of KScriptDefs in SaveSolution does not take
// the window triggers with the scripts.
const HBAbstractKey& WindowTriggersKey()
{
    static const HBAbstractKey key = KLocalToFile + KScriptDefs;
    return key;
}

// In an order entry's flags byte: a folder shown closed.
constexpr uint8_t kCollapsedBit = 4;

// Writes the count and then kind, key, name and flags byte of each entry. A hidden, closed folder
// gets the byte 1 | 4 = 5; for a member the closed state is not written.
void WriteOrder(solution::Writer& w, const TNCatalogOrder& order)
{
    w.U32(uint32_t(order.Count()));
    for (const auto& e : order.Entries()) {
        w.U8(e.kind);
        w.U32(e.key);
        w.Text(e.name);
        // The byte's other bits were written 0 before: a build that reads
        // any non-zero as hidden leaves them, and they never hide a folder.
        w.U8(uint8_t((e.hidden ? 1 : 0) | (e.kind == TNCatalogOrder::kFolder && e.collapsed ? kCollapsedBit : 0)));
    }
}

bool ReadOrder(solution::Reader& r, TNCatalogOrder& order)
{
    uint32_t n;
    // An entry takes at least 1 + 4 + 4 + 1 = 10 bytes, with an empty name. The check stops a
    // damaged count from making the vector below huge.
    if (!r.Count(n, 10))
        return false;
    std::vector<TNCatalogOrder::Entry> entries(n);
    for (auto& e : entries) {
        uint8_t kind, hidden;
        // The kind is checked against the last known value before it is turned into the enum.
        if (!r.U8(kind) || !r.U32(e.key) || !r.Text(e.name) || !r.U8(hidden) || kind > TNCatalogOrder::kSeparator)
            return false;
        e.kind = TNCatalogOrder::EntryKind(kind);
        // For a folder bit 4 means closed and the other bits mean hidden: byte 4 is a closed,
        // visible folder, byte 5 a closed, hidden one. The same byte 4 on a member hides it.
        e.collapsed = e.kind == TNCatalogOrder::kFolder && (hidden & kCollapsedBit);
        // A member's byte reads as it always did: any bit hides it.
        e.hidden = (e.kind == TNCatalogOrder::kFolder ? (hidden & ~kCollapsedBit) : hidden) != 0;
    }
    // The order is already changed when the last check fails, so a caller that goes on after false
    // must reset it, as LoadMembers does.
    order.SetEntries(std::move(entries));
    return order.IsWellFormed();
}

// Scripts are stored with this mark before their name; the earlier
// records began with the name's length, which is never this large.
constexpr uint32_t kScriptMark = 0xFFFFFFFF;
// Version 3 adds the compatibility and the folder state.
constexpr uint8_t kScriptVersion = 3, kScriptVersionWithoutState = 2;
// Where a script of the earlier records keeps the option words this
// format has no setting for.
constexpr uint16_t kEarlierOptions = 99;

void WriteNumber(solution::Writer& w, int64_t v)
{
    // Numbers are kept big-endian.
    for (int shift = 56; shift >= 0; shift -= 8)
        w.U8(uint8_t(uint64_t(v) >> shift));
}

bool ReadNumber(solution::Reader& r, int64_t& v)
{
    // Builds the value unsigned, so negative numbers come back bit for bit: eight bytes of 0xFF
    // give -1, and 01 02 at the end after six zeros gives 258.
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) {
        uint8_t b;
        if (!r.U8(b))
            return false;
        u = (u << 8) | b;
    }
    v = int64_t(u);
    return true;
}

// The layout of a step, used both in script records and in menu items. Each setting is its number,
// its kind and then a body that depends on the kind, so a new kind needs a case here and in
// ReadSetting, or the reader loses its place.
void WriteStep(solution::Writer& w, const TNScriptStep& st)
{
    w.U16(uint16_t(st.id));
    w.U8(st.enabled);
    w.U16(st.option);
    w.U32(st.optionBits);
    w.U32(st.stateFlags);
    w.U32(uint32_t(st.settings.size()));
    for (const auto& [number, setting] : st.settings) {
        w.U16(number);
        w.U8(setting.kind);
        switch (setting.kind) {
        case ScriptStepSetting::kNumber:
            WriteNumber(w, setting.number);
            break;
        case ScriptStepSetting::kText:
            w.Text(setting.text);
            break;
        case ScriptStepSetting::kField:
            w.Text(setting.field.table);
            w.Text(setting.field.field);
            w.U16(uint16_t(setting.field.repetition));
            break;
        case ScriptStepSetting::kCalculation:
            w.Text(setting.calculation.formula);
            w.Text(setting.calculation.context);
            w.U16(uint16_t(setting.calculation.resultType));
            break;
        }
    }
}

// Writes the newest version only; older records are changed to it when their script is next saved.
// The script's own key is not in the record, since the record's key in the file holds it.
std::vector<uint8_t> EncodeScript(const TNScript& s)
{
    solution::Writer w;
    w.U32(kScriptMark);
    w.U8(kScriptVersion);
    w.Text(s.GetName());
    w.U8(s.RunsWithFullAccess());
    w.U32(uint32_t(s.GetCompatibility()));
    w.U32(s.GetFolderState());
    w.U32(uint32_t(s.GetSteps().size()));
    for (const auto& st : s.GetSteps())
        WriteStep(w, st);
    return w.Data();
}

// The kind is read first as it decides what follows. An unknown kind has no known length, so
// nothing after it could be read and the whole record fails.
bool ReadSetting(solution::Reader& r, ScriptStepSetting& setting)
{
    uint8_t kind;
    uint16_t u;
    if (!r.U8(kind))
        return false;
    switch (kind) {
    case ScriptStepSetting::kNumber:
        setting.kind = ScriptStepSetting::kNumber;
        return ReadNumber(r, setting.number);
    case ScriptStepSetting::kText:
        setting.kind = ScriptStepSetting::kText;
        return r.Text(setting.text);
    case ScriptStepSetting::kField:
        setting.kind = ScriptStepSetting::kField;
        if (!r.Text(setting.field.table) || !r.Text(setting.field.field) || !r.U16(u))
            return false;
        setting.field.repetition = int16_t(u);
        return true;
    case ScriptStepSetting::kCalculation:
        setting.kind = ScriptStepSetting::kCalculation;
        if (!r.Text(setting.calculation.formula) || !r.Text(setting.calculation.context) || !r.U16(u))
            return false;
        setting.calculation.resultType = int16_t(u);
        return true;
    default:
        return false;
    }
}

// A step as WriteStep writes it.
bool ReadStep(solution::Reader& r, TNScriptStep& st)
{
    uint16_t id;
    uint8_t en;
    uint32_t count;
    // A setting takes at least its 2 byte number and 1 byte kind, hence the 3.
    if (!r.U16(id) || !r.U8(en) || !r.U16(st.option) || !r.U32(st.optionBits) || !r.U32(st.stateFlags)
        || !r.Count(count, 3))
        return false;
    st.id = int16_t(id);
    st.enabled = en;
    for (uint32_t j = 0; j < count; ++j) {
        uint16_t number;
        ScriptStepSetting setting;
        // A setting number that appears twice is refused, as emplace reports that it was already
        // there.
        if (!r.U16(number) || !ReadSetting(r, setting) || !st.settings.emplace(number, std::move(setting)).second)
            return false;
    }
    return true;
}

// The option words of the earlier records ("key=value" or bare words,
// separated by ';') as settings; words without a setting are kept as they
// were under a setting of their own.
void ConvertEarlierOptions(const unistring& options, TNScriptStep& st)
{
    // For example "layout=Home;exit;next;foo" sets the target text to Home, adds kExitAfterLast,
    // makes the option 4 and keeps "foo" under kEarlierOptions.
    const std::string text = options.ToUTF8();
    std::string kept;
    size_t start = 0;
    while (start < text.size()) {
        // The last item has no ';' after it, so its end is the end of the text, and the next start
        // then lies past it and ends the loop.
        size_t end = std::min(text.find(';', start), text.size());
        const std::string item = text.substr(start, end - start);
        start = end + 1;
        if (item.empty())
            continue;
        const size_t eq = item.find('=');
        const std::string key = item.substr(0, eq);
        // Only the first '=' divides, so "name=a=b" has the value "a=b". A missing '=' and an
        // empty value both give an empty string, which is why the tests below look at eq as well.
        const unistring value = eq == std::string::npos ? unistring() : unistring::FromUTF8(item.substr(eq + 1));
        static const char* const kRecords[] = { "first", "last", "previous", "next" };
        // The position plus one becomes the option: "first" is 1, "next" is 4. The words must keep
        // this order.
        const auto record = std::find(std::begin(kRecords), std::end(kRecords), key);
        if (eq != std::string::npos && (key == "layout" || key == "script" || key == "name"))
            st.SetTextData(TNScriptStep::kTarget, value);
        else if (eq != std::string::npos && key == "field")
            st.SetFieldSpec(TNScriptStep::kField, { {}, value, 1 });
        else if (eq == std::string::npos && key == "on")
            st.stateFlags |= TNScriptStep::kStateOn;
        else if (eq == std::string::npos && key == "exit")
            st.optionBits |= TNScriptStep::kExitAfterLast;
        else if (eq == std::string::npos && record != std::end(kRecords))
            st.option = uint16_t(record - std::begin(kRecords) + 1);
        else
            kept += (kept.empty() ? "" : ";") + item;
    }
    if (!kept.empty())
        st.SetTextData(kEarlierOptions, unistring::FromUTF8(kept));
}

bool DecodeScript(const std::vector<uint8_t>& b, TNScript& s)
{
    solution::Reader r(b);
    // The mark is tried with a reader of its own, because in an earlier record the first four
    // bytes are the length of the name and must still be unread in r.
    solution::Reader probe(b);
    uint32_t mark = 0;
    const bool earlier = !probe.U32(mark) || mark != kScriptMark;
    uint8_t version = 0;
    if (!earlier && (!r.U32(mark) || !r.U8(version) || (version != kScriptVersion && version != kScriptVersionWithoutState)))
        return false;
    unistring name;
    uint8_t full;
    uint32_t compatibility = 0, folderState = 0, n;
    if (!r.Text(name) || !r.U8(full))
        return false;
    // Version 2 records and the earlier ones, whose version stays 0 here, have no such fields and
    // keep 0 for both.
    if (version == kScriptVersion && (!r.U32(compatibility) || !r.U32(folderState)))
        return false;
    // The smallest step is an earlier one with 2 + 1 + 4 = 7 bytes. Newer steps are longer, so 7
    // is a valid lower limit for both forms.
    if (!r.Count(n, 7))
        return false;
    s.SetName(name);
    s.SetRunsWithFullAccess(full);
    s.SetCompatibility(int32_t(compatibility));
    s.SetFolderState(folderState);
    // An earlier step holds its id, its enabled byte and one text of options, which are turned
    // into settings while loading; a newer one is read by ReadStep.
    for (uint32_t i = 0; i < n; ++i) {
        TNScriptStep st;
        if (earlier) {
            uint16_t id;
            uint8_t en;
            unistring options;
            if (!r.U16(id) || !r.U8(en) || !r.Text(options))
                return false;
            st.id = int16_t(id);
            st.enabled = en;
            ConvertEarlierOptions(options, st);
        } else if (!ReadStep(r, st)) {
            return false;
        }
        s.GetSteps().push_back(std::move(st));
    }
    // Bytes after the last step mean that the record was not understood, so it is refused.
    return r.AtEnd();
}

// The menu record starts with its format's mark; the second format adds
// the comments of menus and sets, the third the title, name and install
// formulas of menus and items, the fourth each item's own step and is the
// one written.
constexpr uint32_t kMenuFormatV1 = 0x4D4E5532, kMenuFormatV2 = 0x4D4E5533, kMenuFormatV3 = 0x4D4E5534,
                   kMenuFormat = 0x4D4E5535;

// Menus with their items, then sets, then the key of the default set. DecodeMenus reads the fields
// in this same order, so a new field needs a new format mark and a condition there.
std::vector<uint8_t> EncodeMenus(const TNCustomMenuCatalog& menus, const TNCustomMenuSetCatalog& sets)
{
    solution::Writer w;
    w.U32(kMenuFormat);
    w.U32(uint32_t(menus.Menus().size()));
    for (const auto& [k, m] : menus.Menus()) {
        w.U32(k);
        w.Text(m.name);
        w.Text(m.title);
        w.Text(m.comment);
        w.Text(m.titleCalc);
        w.Text(m.installCalc);
        w.U32(m.baseMenuID);
        w.U32(m.flags);
        w.U32(uint32_t(m.items.size()));
        for (const auto& it : m.items) {
            w.U32(it.flags);
            w.Text(it.title);
            w.U32(it.commandID);
            w.U32(it.scriptKey);
            w.U32(it.submenuKey);
            w.U16(it.shortcutKey);
            w.U8(it.shortcutModifiers);
            w.Text(it.nameCalc);
            w.Text(it.installCalc);
            WriteStep(w, it.step);
        }
    }
    w.U32(uint32_t(sets.MenuSets().size()));
    for (const auto& [k, s] : sets.MenuSets()) {
        w.U32(k);
        w.Text(s.name);
        w.Text(s.comment);
        w.U32(uint32_t(s.menuKeys.size()));
        for (auto mk : s.menuKeys)
            w.U32(mk);
    }
    w.U32(sets.GetDefaultMenuSetKey());
    return w.Data();
}

// The two switches say which fields the record's format has: formulas from the third format on,
// the step from the fourth. A field read by mistake, or left out, would shift everything behind
// it.
bool DecodeMenuItem(solution::Reader& r, CustomMenuItem& it, bool formulas, bool withStep)
{
    uint16_t key;
    if (!r.U32(it.flags) || !r.Text(it.title) || !r.U32(it.commandID) || !r.U32(it.scriptKey)
        || !r.U32(it.submenuKey) || !r.U16(key) || !r.U8(it.shortcutModifiers)
        || (formulas && (!r.Text(it.nameCalc) || !r.Text(it.installCalc))) || (withStep && !ReadStep(r, it.step)))
        return false;
    it.shortcutKey = char16_t(key);
    // One kind only, and modifiers of the four known keys.
    return !(it.IsSeparator() && it.IsSubmenu()) && it.shortcutModifiers <= 0x0F
        && (!it.IsSubmenu() || it.submenuKey != 0);
}

// Every submenu, set member and the default name a stored menu or set.
bool MenusConsistent(const TNCustomMenuCatalog& menus, const TNCustomMenuSetCatalog& sets)
{
    // Checked only after the whole record has been read, since a menu may have a submenu that is
    // stored after it.
    for (const auto& [k, m] : menus.Menus())
        for (const auto& it : m.items)
            if (it.IsSubmenu() && !menus.GetMenu(it.submenuKey))
                return false;
    for (const auto& [k, s] : sets.MenuSets())
        for (uint32_t mk : s.menuKeys)
            if (!menus.GetMenu(mk))
                return false;
    // KStandardMenuSet is allowed as the default although no set is stored under it.
    return sets.GetDefaultMenuSetKey() == KStandardMenuSet || sets.GetMenuSet(sets.GetDefaultMenuSetKey());
}

// Adds to the catalogs it is given, so they should start empty; after a failure they may hold part
// of the menus, and callers drop them.
bool DecodeMenus(const std::vector<uint8_t>& b, TNCustomMenuCatalog& menus, TNCustomMenuSetCatalog& sets)
{
    solution::Reader r(b);
    uint32_t format, n;
    // The smallest menu is one of the first format: key, three lengths or numbers more for name,
    // title and base id, then flags and item count, six times 4 = 24 bytes.
    if (!r.U32(format)
        || (format != kMenuFormat && format != kMenuFormatV3 && format != kMenuFormatV2 && format != kMenuFormatV1)
        || !r.Count(n, 24))
        return false;
    const bool comments = format != kMenuFormatV1, formulas = format == kMenuFormat || format == kMenuFormatV3;
    const bool steps = format == kMenuFormat;
    for (uint32_t i = 0; i < n; ++i) {
        TNCustomMenu m;
        uint32_t items;
        // An item without formulas or step takes at least five times 4 bytes plus 2 for the
        // shortcut and 1 for its modifiers, which makes 23.
        if (!r.U32(m.key) || !r.Text(m.name) || !r.Text(m.title) || (comments && !r.Text(m.comment))
            || (formulas && (!r.Text(m.titleCalc) || !r.Text(m.installCalc))) || !r.U32(m.baseMenuID) || !r.U32(m.flags)
            || !r.Count(items, 23))
            return false;
        m.items.resize(items);
        for (auto& it : m.items)
            if (!DecodeMenuItem(r, it, formulas, steps))
                return false;
        // Key 0 and a menu the catalog refuses both count as damage; AddMenu returns an error that
        // is true when it fails.
        if (m.key == 0 || menus.AddMenu(std::move(m)))
            return false;
    }
    // At least key, name length and member count, 4 bytes each, for a set without a comment.
    if (!r.Count(n, 12))
        return false;
    for (uint32_t i = 0; i < n; ++i) {
        TNCustomMenuSet s;
        uint32_t count;
        if (!r.U32(s.key) || !r.Text(s.name) || (comments && !r.Text(s.comment)) || !r.Count(count, 4))
            return false;
        s.menuKeys.resize(count);
        for (auto& mk : s.menuKeys)
            if (!r.U32(mk))
                return false;
        if (s.key == 0 || sets.AddMenuSet(std::move(s)))
            return false;
    }
    uint32_t def;
    if (!r.U32(def))
        return false;
    sets.SetDefaultMenuSetKey(def);
    return r.AtEnd() && MenusConsistent(menus, sets);
}

// The next key stands before the order. It is stored, not worked out from the members, so the key
// of a deleted last member need not be given out again.
std::vector<uint8_t> EncodeOrder(const TNCatalogOrder& order, uint32_t nextKey)
{
    solution::Writer w;
    w.U32(nextKey);
    WriteOrder(w, order);
    return w.Data();
}

bool DecodeOrder(const std::vector<uint8_t>& b, TNCatalogOrder& order, uint32_t& nextKey)
{
    solution::Reader r(b);
    return r.U32(nextKey) && ReadOrder(r, order) && r.AtEnd();
}

HBAbstractKey ItemKey(const HBAbstractKey& defs, uint32_t key)
{
    return defs + KItems + HBAbstractKey::Serial(key);
}

// Keys of the stored members under defs + KItems, in key order.
std::vector<HBAbstractKey> StoredItems(const HBFile& f, const HBAbstractKey& defs)
{
    std::vector<HBAbstractKey> out;
    HBAbstractKey prefix = defs + KItems, k;
    // Null asks for the first key under the prefix; after that each call continues behind the last
    // key found.
    const HBAbstractKey* after = nullptr;
    while (f.NextKey(prefix, after, k)) {
        out.push_back(k);
        // Taken anew after each push_back, since the vector may have moved its elements as it
        // grew.
        after = &out.back();
    }
    return out;
}

// Returns 0 when what follows the prefix is not a serial key, and LoadMembers treats 0 as a
// damaged member.
uint32_t ItemNumber(const HBAbstractKey& full, size_t prefixLen)
{
    HBAbstractKey s = full.Suffix(prefixLen);
    return s.IsSerial() ? uint32_t(s.GetSerialKeyValue()) : 0;
}


// The members stored under defs, in the order stored beside them. With
// mended null any damage fails the load; otherwise what cannot be read is
// left out, the order loses the entries naming no member and gains the
// members it did not name, and each of these counts one.
template <class Member, class Decode, class Catalog, class Add>
bool LoadMembers(const HBFile& f, const HBAbstractKey& defs, Decode decode, Catalog& catalog, Add add,
    size_t* mended)
{
    // First each stored member is decoded into a map by number, then the order is read, then the
    // members are added to the catalog in that order. With members 3 and 5 stored and an order
    // naming 3 and 4, a mending load keeps 3, drops entry 4, appends 5 and counts two; a strict
    // load fails.
    std::vector<uint8_t> bytes;
    std::map<uint32_t, RefCountedObjPtr<Member>> loaded;
    const size_t prefixLen = (defs + KItems).Length();
    for (const auto& k : StoredItems(f, defs)) {
        const uint32_t n = ItemNumber(k, prefixLen);
        auto member = MakeRefCounted<Member>();
        // Get returns an error, true when it fails, while decode returns true when it succeeds.
        // Number 0 is refused before the record is even read.
        if (!n || f.Get(k, bytes) || !decode(bytes, *member, n)) {
            if (!mended)
                return false;
            ++*mended;
            continue;
        }
        loaded[n] = member;
    }
    TNCatalogOrder order;
    uint32_t next = 1;
    // A missing order record is not a fault by itself: the order is then empty, and a strict load
    // fails only if there are members it should have named.
    if (f.Exists(defs + KDescription) && (f.Get(defs + KDescription, bytes) || !DecodeOrder(bytes, order, next))) {
        if (!mended)
            return false;
        ++*mended;
        order = {};
        next = 1;
    }
    std::vector<TNCatalogOrder::Entry> kept;
    for (const auto& e : order.Entries()) {
        if (e.kind != TNCatalogOrder::kMember) {
            kept.push_back(e);
            continue;
        }
        // add returns true when the catalog refuses the member. An entry naming a member twice
        // also ends here, since the first one has taken it out of the map.
        auto it = loaded.find(e.key);
        if (it == loaded.end() || add(catalog, it->second, e.hidden)) {
            if (!mended)
                return false;
            ++*mended;
            continue;
        }
        kept.push_back(e);
        loaded.erase(it);
    }
    // Members left in the map are stored but not named by the order. After this check the loop
    // below runs only with mended set, so it may count without testing the pointer.
    if (!loaded.empty() && !mended)
        return false;
    for (auto& [key, member] : loaded) {
        ++*mended;
        // Members the order did not name go to the end, visible and outside any folder. One the
        // catalog refuses is still counted but left out.
        if (!add(catalog, member, false))
            kept.push_back({ TNCatalogOrder::kMember, key, {}, false, false });
    }
    order.SetEntries(std::move(kept));
    // An order that still does not hold together loses its folders and separators and keeps just
    // the members, in their sequence and with their hidden state.
    if (mended && !order.IsWellFormed()) {
        ++*mended;
        TNCatalogOrder flat;
        for (const auto& e : order.Entries())
            if (e.kind == TNCatalogOrder::kMember)
                flat.AppendMember(e.key, e.hidden);
        order = std::move(flat);
    }
    // Raises the next key above each member's key, so a new member cannot take the key of a stored
    // one: with a stored next key of 4 and members 3 and 9 it becomes 10.
    for (uint32_t key : order.MemberKeys())
        next = std::max(next, key + 1);
    // The kept entries, with their folders, closed states and separators, replace whatever order
    // the adds above have left in the catalog.
    catalog.GetOrder() = order;
    catalog.SetNextKey(next);
    return true;
}

// Fills the catalogs from the file. With mended null the first damage returns false; with it set,
// damage is counted and left out, and the result is always true.
bool LoadSolution(const HBFile& f, TNLayoutCatalog& layouts, TNScriptCatalog& scripts, TNCustomMenuCatalog& menus,
    TNCustomMenuSetCatalog& sets, size_t* mended)
{
    auto decodeLayout = [](const std::vector<uint8_t>& bytes, TNLayout& layout, uint32_t key) {
        // Read returns an error, so ! means that it succeeded. A layout holds its key in its XML,
        // and that key must match the record it was found under.
        return !TNLayoutXML::Read(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), layout)
            && layout.GetKey() == key;
    };
    auto addLayout = [](TNLayoutCatalog& c, RefCountedObjPtr<TNLayout> l, bool hidden) {
        return bool(c.AddLayout(std::move(l), hidden));
    };
    if (!LoadMembers<TNLayout>(f, KLayoutDefs, decodeLayout, layouts, addLayout, mended))
        return false;
    auto decodeScript = [](const std::vector<uint8_t>& bytes, TNScript& script, uint32_t key) {
        if (!DecodeScript(bytes, script))
            return false;
        // A script record has no key of its own, so the script gets the number of its record.
        script.SetKey(key);
        return true;
    };
    auto addScript = [](TNScriptCatalog& c, RefCountedObjPtr<TNScript> sc, bool hidden) {
        return bool(c.AddScript(std::move(sc), hidden));
    };
    if (!LoadMembers<TNScript>(f, KScriptDefs, decodeScript, scripts, addScript, mended))
        return false;
    std::vector<uint8_t> bytes;
    // A file without a menu record simply has no custom menus.
    if (f.Exists(KMenuDefs + KDescription)
        && (f.Get(KMenuDefs + KDescription, bytes) || !DecodeMenus(bytes, menus, sets))) {
        if (!mended)
            return false;
        // The custom menus are kept together or not at all.
        menus = {};
        sets = {};
        ++*mended;
    }
    return true;
}

// Clears the whole tree first, so layouts that are gone from the catalog do not stay behind as
// records the order does not name, which would fail the next strict load. Each member key in the
// order must have a layout in the catalog, as it is used without a test.
Error SaveLayouts(HBFile& f, const TNLayoutCatalog& layouts)
{
    if (Error e = f.DeleteTree(KLayoutDefs))
        return e;
    for (uint32_t key : layouts.GetOrder().MemberKeys()) {
        std::string xml = TNLayoutXML::Write(*layouts.GetLayout(key));
        if (Error e = f.Put(ItemKey(KLayoutDefs, key), std::vector<uint8_t>(xml.begin(), xml.end())))
            return e;
    }
    return f.Put(KLayoutDefs + KDescription, EncodeOrder(layouts.GetOrder(), layouts.GetNextKey()));
}

Error SaveSolution(DBFile& file, HBFile& f, const TNLayoutCatalog& layouts, const TNScriptCatalog& scripts,
    const TNCustomMenuCatalog& menus, const TNCustomMenuSetCatalog& sets)
{
    if (Error e = file.BeginSavepoint(); e)
        return e;
    // Kept in one function so that each early return on an error still reaches EndSavepoint below.
    auto write = [&]() -> Error {
        if (Error e = SaveLayouts(f, layouts))
            return e;
        if (Error e = f.DeleteTree(KScriptDefs))
            return e;
        for (uint32_t key : scripts.GetOrder().MemberKeys())
            if (Error e = f.Put(ItemKey(KScriptDefs, key), EncodeScript(*scripts.GetScript(key))))
                return e;
        if (Error e = f.Put(KScriptDefs + KDescription, EncodeOrder(scripts.GetOrder(), scripts.GetNextKey())))
            return e;
        return f.Put(KMenuDefs + KDescription, EncodeMenus(menus, sets));
    };
    Error e = write();
    // Passes true only when each write succeeded, so that a failed save does not leave the trees
    // half written. The first error is the one returned; an error from ending the savepoint counts
    // only when the writes went well.
    Error end = file.EndSavepoint(!e);
    return e ? e : end;
}

}

namespace {

// Each layout takes the named styles its theme member of the file holds.
void LoadThemeStyles(DBFile& file, TNLayoutCatalog& layouts)
{
    TNThemeCatalog themes(file);
    for (uint32_t key : layouts.GetOrder().MemberKeys()) {
        RefCountedObjPtr<TNLayout> layout = layouts.GetLayout(key);
        if (!layout)
            continue;
        const HBAbstractKey member = themes.FindByName(unistring::FromUTF8(layout->GetThemeName()));
        // A layout whose theme is not in the file keeps the styles it was read with, and so does
        // one whose theme holds none.
        if (member == KUnknown)
            continue;
        ThemeDef styles;
        TNThemeMember(themes, member).GetStyles(styles);
        if (styles.IsEmpty())
            continue;
        layout->SetThemeStyles(std::move(styles));
        // Done after the styles are set, so that a layout just loaded does not count as changed by
        // the user.
        layout->GetObjectStore().ClearChangeFlags();
    }
}

}

Error TNSolutionStore::Load(DBFileUser& user, TNLayoutCatalog& outLayouts, TNScriptCatalog& outScripts,
    TNCustomMenuCatalog& outMenus, TNCustomMenuSetCatalog& outSets)
{
    // Everything is read into local catalogs and moved out at the end, so on failure the caller's
    // catalogs stay as they were.
    TNLayoutCatalog layouts;
    TNScriptCatalog scripts;
    TNCustomMenuCatalog menus;
    TNCustomMenuSetCatalog sets;
    if (!LoadSolution(user.GetHBFile(), layouts, scripts, menus, sets, nullptr))
        return Error(kDamaged);
    LoadThemeStyles(user.GetFile(), layouts);
    outLayouts = std::move(layouts);
    outScripts = std::move(scripts);
    outMenus = std::move(menus);
    outSets = std::move(sets);
    return {};
}

Error TNSolutionStore::Save(DBFileUser& user, const TNLayoutCatalog& layouts, const TNScriptCatalog& scripts,
    const TNCustomMenuCatalog& menus, const TNCustomMenuSetCatalog& sets)
{
    return SaveSolution(user.GetFile(), user.GetHBFile(), layouts, scripts, menus, sets);
}

Error TNSolutionStore::SaveLayouts(HBFile& file, const TNLayoutCatalog& layouts)
{
    // The qualified name is needed: a plain SaveLayouts would find this member first and call
    // itself. The same holds for EncodeMenus and DecodeMenus below.
    return Vireo::SaveLayouts(file, layouts);
}

Error TNSolutionStore::Repair(DBFile& file, size_t& mended)
{
    mended = 0;
    TNLayoutCatalog layouts;
    TNScriptCatalog scripts;
    TNCustomMenuCatalog menus;
    TNCustomMenuSetCatalog sets;
    // The result needs no test, because with a count to fill LoadSolution has no way to return
    // false.
    LoadSolution(file.GetHBFile(), layouts, scripts, menus, sets, &mended);
    // Window triggers that cannot be read are left out.
    ScriptTriggerList triggers;
    // Unreadable triggers are removed from the file, after which LoadWindowTriggers finds no
    // record and gives an empty list.
    if (LoadWindowTriggers(file.GetHBFile(), triggers)) {
        ++mended;
        if (Error e = file.GetHBFile().DeleteTree(WindowTriggersKey()))
            return e;
    }
    // With nothing to mend, nothing is written and the file stays as it was.
    if (!mended)
        return {};
    return SaveSolution(file, file.GetHBFile(), layouts, scripts, menus, sets);
}

// Replaces the order record alone. The order must name exactly the scripts stored in the file,
// otherwise the next strict load fails.
Error TNSolutionStore::SaveScriptOrder(HBFile& file, const TNCatalogOrder& order, uint32_t nextKey)
{
    return file.Put(KScriptDefs + KDescription, EncodeOrder(order, nextKey));
}

void TNSolutionStore::ConvertEarlierStepOptions(const unistring& options, TNScriptStep& step)
{
    ConvertEarlierOptions(options, step);
}

// Offers each step of each stored script to change, which returns true when it altered the step.
// Only scripts with such a step are written again, and those in the newest format. No savepoint is
// opened here, so after an error the scripts already written stay written unless the caller undoes
// them.
Error TNSolutionStore::ChangeScriptSteps(HBFile& file, const std::function<bool(TNScriptStep&)>& change)
{
    std::vector<uint8_t> bytes;
    // The keys are collected before the loop, so the writes inside it do not disturb the walk
    // through the file.
    for (const HBAbstractKey& k : StoredItems(file, KScriptDefs)) {
        auto script = MakeRefCounted<TNScript>();
        if (file.Get(k, bytes) || !DecodeScript(bytes, *script))
            return Error(kDamaged);
        bool changed = false;
        for (TNScriptStep& step : script->GetSteps())
            changed = change(step) || changed;
        if (!changed)
            continue;
        if (Error e = file.Put(k, EncodeScript(*script)))
            return e;
    }
    return {};
}

// Does for the steps in menu items what ChangeScriptSteps does for scripts. Since the menus share
// one record, it is decoded once and written once, or not at all when no step changed.
Error TNSolutionStore::ChangeMenuItemSteps(HBFile& file, const std::function<bool(TNScriptStep&)>& change)
{
    std::vector<uint8_t> bytes;
    if (!file.Exists(KMenuDefs + KDescription))
        return {};
    TNCustomMenuCatalog menus;
    TNCustomMenuSetCatalog sets;
    if (file.Get(KMenuDefs + KDescription, bytes) || !DecodeMenus(bytes, menus, sets))
        return Error(kDamaged);
    bool changed = false;
    for (const auto& [key, stored] : menus.Menus()) {
        // The catalog gives out its menus read-only, so the items are changed in a copy that
        // UpdateMenu puts back.
        TNCustomMenu menu = stored;
        bool menuChanged = false;
        for (CustomMenuItem& item : menu.items)
            menuChanged = (item.step.id != 0 && change(item.step)) || menuChanged;
        if (menuChanged && menus.UpdateMenu(menu))
            return Error(kDamaged);
        changed = changed || menuChanged;
    }
    return changed ? file.Put(KMenuDefs + KDescription, EncodeMenus(menus, sets)) : Error();
}

// Offers the objects of each stored layout to change and writes back only the layouts in which
// something changed. An empty takes means every layout; otherwise only those for which it returns
// true.
Error TNSolutionStore::ChangeLayoutObjects(HBFile& file, const std::function<bool(LayoutObject&)>& change,
    const std::function<bool(const TNLayout&)>& takes)
{
    std::vector<uint8_t> bytes;
    for (const HBAbstractKey& k : StoredItems(file, KLayoutDefs)) {
        TNLayout layout;
        if (file.Get(k, bytes)
            || TNLayoutXML::Read(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), layout))
            return Error(kDamaged);
        if (takes && !takes(layout))
            continue;
        bool changed = false;
        for (LayoutObject* object : layout.GetObjectStore().GetAllObjects())
            changed = change(*object) || changed;
        if (!changed)
            continue;
        const std::string xml = TNLayoutXML::Write(layout);
        if (Error e = file.Put(k, std::vector<uint8_t>(xml.begin(), xml.end())))
            return e;
    }
    return {};
}

std::vector<uint8_t> TNSolutionStore::EncodeMenus(const TNCustomMenuCatalog& menus, const TNCustomMenuSetCatalog& sets)
{
    return Vireo::EncodeMenus(menus, sets);
}

bool TNSolutionStore::DecodeMenus(const std::vector<uint8_t>& bytes, TNCustomMenuCatalog& menus,
    TNCustomMenuSetCatalog& sets)
{
    return Vireo::DecodeMenus(bytes, menus, sets);
}

// The script and file reference keys are written as raw bytes with a length, and the parameter
// only when its flag byte is 1, so a trigger without a parameter stays different from one with an
// empty text.
std::vector<uint8_t> TNSolutionStore::EncodeTriggers(const ScriptTriggerList& triggers)
{
    solution::Writer w;
    w.U8(kTriggerVersion);
    w.U32(uint32_t(triggers.GetTriggers().size()));
    for (const ScriptTrigger& t : triggers.GetTriggers()) {
        w.U16(t.GetID());
        const auto& script = t.GetScriptKey().Bytes();
        const auto& file = t.GetFileReferenceKey().Bytes();
        w.Bytes(std::string(script.begin(), script.end()));
        w.Bytes(std::string(file.begin(), file.end()));
        w.U32(t.GetModeFlags());
        w.U8(t.GetParameter() ? 1 : 0);
        if (t.GetParameter())
            w.Text(t.GetParamText());
    }
    return w.Data();
}

bool TNSolutionStore::DecodeTriggers(const std::vector<uint8_t>& bytes, ScriptTriggerList& out)
{
    solution::Reader r(bytes);
    uint8_t version;
    uint32_t n;
    // Each trigger takes at least 2 + 4 + 4 + 4 + 1 bytes.
    if (!r.U8(version) || version != kTriggerVersion || !r.Count(n, 15))
        return false;
    ScriptTriggerList list;
    for (uint32_t i = 0; i < n; ++i) {
        uint16_t id;
        std::string script, file;
        uint32_t modes;
        uint8_t hasParam;
        // A flag byte other than 0 or 1 and a second trigger for the same event are both taken as
        // damage.
        if (!r.U16(id) || !r.Bytes(script) || !r.Bytes(file) || !r.U32(modes) || !r.U8(hasParam) || hasParam > 1
            || list.GetScriptTrigger(id))
            return false;
        ScriptTrigger t { id };
        t.SetScriptKey(HBAbstractKey(std::vector<uint8_t>(script.begin(), script.end())));
        t.SetFileReferenceKey(HBAbstractKey(std::vector<uint8_t>(file.begin(), file.end())));
        t.SetModeFlags(modes);
        if (hasParam) {
            unistring param;
            if (!r.Text(param))
                return false;
            t.SetParamText(param);
        }
        list.SetScriptTrigger(t);
    }
    if (!r.AtEnd())
        return false;
    // The caller's list is replaced only when the whole record was read, with no bytes left over.
    out = std::move(list);
    return true;
}

Error TNSolutionStore::LoadWindowTriggers(const HBFile& file, ScriptTriggerList& out)
{
    // Cleared first, so the list is empty both when the file has no record and when the record is
    // damaged; only the second returns an error.
    out = {};
    if (!file.Exists(WindowTriggersKey()))
        return {};
    std::vector<uint8_t> bytes;
    if (file.Get(WindowTriggersKey(), bytes) || !DecodeTriggers(bytes, out))
        return Error(kDamaged);
    return {};
}

Error TNSolutionStore::SaveWindowTriggers(HBFile& file, const ScriptTriggerList& triggers)
{
    // An empty list is stored as no record at all, which LoadWindowTriggers reads back as empty.
    // The test for the record avoids a delete where there is nothing to delete.
    if (triggers.IsEmpty()) {
        if (!file.Exists(WindowTriggersKey()))
            return {};
        return file.DeleteTree(WindowTriggersKey());
    }
    return file.Put(WindowTriggersKey(), EncodeTriggers(triggers));
}

}
