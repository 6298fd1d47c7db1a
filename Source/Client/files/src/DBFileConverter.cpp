/*
 * Converts an older database file by copying it to a new path and raising the copy one version at
 * a time. Convert checks the source through CanConvert and Examine, makes the copy, then lets
 * RunSteps walk the step table while RunStep does the work of each step. The source is opened
 * read-only; edits go to the copy, either straight into its key tree or through the catalogs and
 * the solution store. Later steps work on records that earlier ones built, so their order matters.
 * A failure or cancel after copying removes the copy.
 */
#include "files/DBFileConverter.h"

#include "DBLayoutRefactorConv.h"

#include "Plinth/Task.h"
#include "Stratum/DBAuthFileCatalog.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileCopy.h"
#include "Stratum/DBFileReference.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBSession.h"
#include "Stratum/HBPosition.h"
#include "Stratum/HBAbstractKey.h"
#include "Stratum/HBFile.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNSolutionStore.h"
#include "Trellis/TNTextSymbolScanner.h"
#include "Trellis/TextLayoutObject.h"
#include "Trellis/WindowState.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>

#include <string>
#include <system_error>
#include <variant>
#include "Stratum/DBError.h"

namespace Vireo {

namespace {

constexpr int16_t kLogList = 129;
constexpr int16_t kLogFailed = 965, kLogVersion = 966, kLogStart = 970, kLogCancelled = 971, kLogDone = 972;
constexpr int16_t kLogExtensions = 999, kLogScriptExtensions = 1001, kLogButtonExtensions = 1002;
constexpr int16_t kLogCopy = 996, kLogHeaders = 997, kLogAccounts = 998, kLogScriptFlags = 1004, kLogLayouts = 1003;
constexpr int16_t kReauthenticateDescription = 129;
// The first version whose headers need no update.
constexpr int16_t kCurrentHeadersVersion = 1200;
// The versions the privilege and layout steps reach.
constexpr int16_t kScriptFlagsVersion = 1203, kPrivilegesVersion = 1204, kLayoutsVersion = 1205,
                  kReauthenticateVersion = 1207;
constexpr int16_t kMissingPrivilege = 10;
// The version whose file paths lose the older extensions.
constexpr int16_t kExtensionsVersion = 1206;
// The first version whose layouts keep text alignment and vertical writing
// in the objects' flag words, and the version that moves them to styles.
constexpr int16_t kObjectFlagsVersion = 1205, kObjectStylesVersion = 1208;
// The description the converted file carries.
constexpr char kCurrentDescription[] = "15.0";

// Each step runs on files at or below its version limit and writes the
// version it reaches.
struct Step {
    int16_t runsAtMost;
    int16_t reaches;
};
// Rows must stay in rising order. A source of version 1203 skips the first five rows and runs the
// last five, from { 1203, 1204 } on. The rows reaching 1200, 1201 and 1202 have no case in RunStep
// and only write the version.
constexpr Step kSteps[] = {
    { 10, 11 }, { 1199, 1200 }, { 1200, 1201 }, { 1201, 1202 }, { 1202, 1203 },
    { 1203, 1204 }, { 1204, 1205 }, { 1205, 1206 }, { 1206, 1207 }, { 1207, 1208 },
};

bool SameText(std::string_view a, std::string_view b)
{
    // The characters are taken as unsigned because tolower is undefined for negative values, which
    // bytes above 127 could otherwise give.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// One path of a list with the older extensions replaced by the current ones.
std::string NewExtension(const std::string& path)
{
    // A slash or a colon ends a folder name. In "a.b/c" the dot at 1 lies before the separator at
    // 3, so it belongs to the folder and the path stays as it is.
    const size_t name = path.find_last_of("/:");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (name != std::string::npos && dot < name))
        return path;
    // Case is ignored and only the ending is replaced: "/Data/Old.QP7" becomes "/Data/Old.tnp12".
    const std::string_view extension = std::string_view(path).substr(dot);
    if (SameText(extension, ".qp7") || SameText(extension, ".tnp"))
        return path.substr(0, dot) + ".tnp12";
    if (SameText(extension, ".qpsl"))
        return path.substr(0, dot) + ".tnpsl";
    return path;
}

// The step's file paths with the current extensions; steps 132 and 139
// name their files themselves. True when the step changed.
bool FixupQP7Extensions(TNScriptStep& step)
{
    // The sign of the id is ignored, so -132 is left alone just like 132.
    if (std::abs(step.id) == 132 || std::abs(step.id) == 139)
        return false;
    const std::string list = step.GetTextData(TNScriptStep::kPathList).ToUTF8();
    if (list.empty())
        return false;
    std::string fixed;
    // Splits at each carriage return and puts the separators back, so "a.qp7\rb.txt" becomes
    // "a.tnp12\rb.txt". Running while start equals the size lets a list that ends in a separator
    // finish with an empty piece.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find('\r', start);
        if (end == std::string::npos)
            end = list.size();
        fixed += NewExtension(list.substr(start, end - start));
        if (end < list.size())
            fixed += '\r';
        start = end + 1;
    }
    // Reporting no change here spares the caller from writing the step back.
    if (fixed == list)
        return false;
    step.SetTextData(TNScriptStep::kPathList, unistring::FromUTF8(fixed));
    return true;
}

// One path of a file reference's list without its file name's extension.
std::string WithoutExtension(const std::string& path)
{
    const size_t name = path.find_last_of("/:");
    const size_t dot = path.rfind('.');
    // A file name that starts with its only dot keeps it: in "/d/.cfg" the separator is at 2 and
    // the dot at 3, so nothing is cut. "a.tar.gz" loses just the last part and becomes "a.tar".
    if (dot == std::string::npos || (name != std::string::npos && dot <= name + 1) || (name == std::string::npos && dot == 0))
        return path;
    return path.substr(0, dot);
}

// The file references name files without extensions; an ODBC reference
// names a data source and stays as it is.
DBError ConvertExternalQP7Extensions(DBFile& file)
{
    DBFileRefCatalog catalog(file);
    // The keys are gathered first, so the iterator is not advanced while references are being
    // rewritten.
    std::vector<HBAbstractKey> members;
    auto it = catalog.MakeIterator(DBCatalog::kByCreation);
    for (HBAbstractKey key; it->Next(key);)
        members.push_back(key);
    for (const HBAbstractKey& key : members) {
        if (DBFileReference::GetKindOf(catalog, key) != DBFileReference::kDatabaseFiles)
            continue;
        DBFileReference reference(catalog, key);
        // From here each opened reference must end in Commit or Abort; the paths below keep to
        // that.
        if (DBError e = reference.Open())
            return e;
        const std::string list = reference.GetUniversalPathListAsString(u"\r").ToUTF8();
        std::string fixed;
        for (size_t start = 0; start <= list.size();) {
            size_t end = list.find('\r', start);
            if (end == std::string::npos)
                end = list.size();
            fixed += WithoutExtension(list.substr(start, end - start));
            if (end < list.size())
                fixed += '\r';
            start = end + 1;
        }
        if (fixed == list) {
            reference.Abort();
            continue;
        }
        if (DBError e = reference.SetUniversalPathListFromString(unistring::FromUTF8(fixed), u"\r")) {
            reference.Abort();
            return e;
        }
        if (DBError e = reference.Commit())
            return e;
    }
    return {};
}

// The text settings and alternate rows an object's older flag words hold,
// as its style values. Only bits the object really carries count: a clear
// word leaves whatever alignment or rows its style already holds. True
// when the object changed.
bool ObjectFlagsToStyle(LayoutObject& object)
{
    // The first two masks give the vertical position of the text and the third its vertical
    // writing.
    constexpr uint32_t kMiddle = 0x01000000, kBottom = 0x02000000, kVertical = 0x8;
    using S = TNStyle;
    TNStyle& style = object.GetStyle().local;
    bool changed = false;
    const uint32_t flags = object.GetFlags();
    const uint8_t kind = object.GetKind();
    // Fields and the kinds that keep text flags.
    if (kind == LayoutObject::kField || kind == LayoutObject::kText || kind == LayoutObject::kTabPanel) {
        // Middle wins when both bits are set: 0x03000000 gives middle. With both clear the test
        // below leaves the style alone.
        const int align = (flags & kMiddle) ? S::kAlignMiddle : S::kAlignBottom;
        if ((flags & (kMiddle | kBottom)) && style.GetTextVerticalAlign(S::kSelf, S::kNormal) != align) {
            style.SetTextVerticalAlign(S::kSelf, S::kNormal, align);
            changed = true;
        }
        // get_if returns null for a null pointer as well as for another type, so a missing value
        // and one that is not a string are handled alike.
        const auto* vertical = std::get_if<std::string>(style.Get(S::kSelf, S::kNormal, S::kTategaki));
        if ((flags & kVertical) && !(vertical && *vertical == "true")) {
            style.Set(S::kSelf, S::kNormal, S::kTategaki, std::string("true"));
            changed = true;
        }
    }
    if (auto* portal = dynamic_cast<PortalLayoutObject*>(&object)) {
        // Unlike the text settings above, the flag is set without comparing first, so such a
        // portal always counts as changed.
        if (portal->GetPortalFlags() & PortalLayoutObject::kAlternateRows) {
            portal->SetStyleFlag(S::kPortalAltBackground, true);
            changed = true;
        }
    }
    return changed;
}

// A text object's older symbols in their current form. True when the
// object changed.
bool ConvertSymbolsInObject(LayoutObject& object)
{
    auto* text = dynamic_cast<TextLayoutObject*>(&object);
    if (!text)
        return false;
    unistring current = TNTextSymbolScanner::ToCurrentSymbols(text->GetText());
    // Comparing before SetText keeps objects without older symbols from being reported as changed.
    if (current == text->GetText())
        return false;
    text->SetText(std::move(current));
    return true;
}

// Runs the edit in a savepoint of the file: what it changed stays only
// when it succeeds.
DBError InSavepoint(DBFile& file, const std::function<DBError()>& edit)
{
    if (DBError e = file.BeginSavepoint())
        return e;
    const DBError e = edit();
    // The savepoint is closed on failure too, which drops the edit's changes. The edit's own error
    // is returned before one from closing, since it names the first cause.
    const DBError end = file.EndSavepoint(!e);
    return e ? e : end;
}

// The older mobile and style-sheet privileges go; the built-in ones the
// file lacks are made. Error 10 for a file without the mobile privilege.
DBError ConvertV1203ToV1204(DBFile& file)
{
    DBPrivilegeExtensionsCatalog catalog(file);
    const HBAbstractKey mobile = catalog.FindByName(u"tnmobile");
    // Tested before the savepoint starts, so a file without this privilege fails with nothing
    // changed by this step, and the error ends the conversion.
    if (mobile == KUnknown)
        return DBError(kMissingPrivilege);
    return InSavepoint(file, [&]() -> DBError {
        if (DBError e = catalog.DeleteMember(mobile))
            return e;
        if (const HBAbstractKey xslt = catalog.FindByName(u"tnxslt"); xslt != KUnknown)
            if (DBError e = catalog.DeleteMember(xslt))
                return e;
        for (const char16_t* name : DBPrivilegeExtensions::kBuiltInExtensions) {
            HBAbstractKey made;
            // A built-in privilege the file already has is kept as it is, together with its list
            // of sets.
            if (catalog.FindByName(name) == KUnknown)
                if (DBError e = catalog.CreateMember(name, made))
                    return e;
        }
        return {};
    });
}

// Every privilege set that the restore-login privilege does not list
// must sign in again after the computer wakes; the restore-login
// privilege goes.
DBError ConvertV1206ToV1207(DBFile& file)
{
    DBPrivilegeExtensionsCatalog catalog(file);
    const HBAbstractKey restore = catalog.FindByName(u"tnrestorelogin");
    return InSavepoint(file, [&]() -> DBError {
        // Made only when the first set needs it, so a file whose sets are all in the restore-login
        // list gets no new privilege.
        std::unique_ptr<DBPrivilegeExtensions> reauthenticate;
        DBCatalog sets(file, DBCatalogKeys::kPrivileges);
        auto it = sets.MakeIterator(DBCatalog::kByCreation);
        HBAbstractKey set;
        while (it->Next(set)) {
            // Without a restore-login privilege no set is skipped, and each one must sign in
            // again.
            if (restore != KUnknown && DBPrivilegeExtensions(catalog, restore).IsPrivilegeSetInList(set))
                continue;
            if (!reauthenticate)
                if (DBError e = PrepareReauthenticateExtPrivilege(u"tnreauthenticate0", catalog, reauthenticate))
                    return e;
            if (DBError e = reauthenticate->AddPrivilegeSet(set))
                return e;
        }
        if (reauthenticate)
            if (DBError e = reauthenticate->Commit())
                return e;
        // Deleted last, because the loop above still reads its list.
        if (restore != KUnknown)
            return catalog.DeleteMember(restore);
        return {};
    });
}

constexpr uint64_t kNotAMember = DBFileConverter::kNotAMember, kNotInMenu = DBFileConverter::kNotInMenu,
                   kSeparator = DBFileConverter::kSeparatorEntry;

std::vector<uint8_t> BigEndian64(uint64_t v)
{
    std::vector<uint8_t> out(8);
    // The highest byte comes first: 0x0102 becomes six zero bytes, then 1 and 2.
    for (int i = 0; i < 8; ++i)
        out[i] = uint8_t(v >> (56 - 8 * i));
    return out;
}

uint64_t ReadBigEndian(const std::vector<uint8_t>& b)
{
    // Works for any length up to eight bytes: { 1, 2 } gives 258 and an empty vector gives 0. Of a
    // longer one only the last eight bytes count.
    uint64_t v = 0;
    for (uint8_t byte : b)
        v = v << 8 | byte;
    return v;
}

bool IsSeparatorName(const HBPosition& item)
{
    std::vector<uint8_t> name;
    // Get returns an error that tests true on failure, so the negation means that a name was
    // found.
    return !item.Get(KName, name) && name == std::vector<uint8_t> { '-' };
}

// The flags on the entry and, when it has one, on its index entry.
DBError PutMemberFlags(HBPosition item, HBPosition index, uint64_t member, uint64_t privateFlags)
{
    // Looked up before anything is written, so an entry that has no index entry is not given one.
    const bool indexed = index.Exists();
    for (HBPosition* at : { &item, &index }) {
        if (at == &index && !indexed)
            continue;
        if (DBError e = at->Put(KMemberFlags, BigEndian64(member)))
            return e;
        if (DBError e = at->Put(KPrivateMemberFlags, BigEndian64(privateFlags)))
            return e;
    }
    return {};
}

// The scripts of an older file, each a tree of its flags, name and record
// (at KList), become records under their keys with the order beside them:
// separators and members kept out of the menu as the program keeps them.
DBError FixScriptCatalogCRC(HBFile& file)
{
    const HBPosition items(file, KScriptDefs + KItems);
    TNCatalogOrder order;
    // Ends one above the highest serial kept: serials 3, 7 and 5 give 8, so a new script cannot
    // take a number in use.
    uint32_t next = 1;
    bool older = false;
    for (const HBAbstractKey& key : items.Children()) {
        const HBPosition item = items.Child(key);
        std::vector<uint8_t> record;
        if (!key.IsSerial())
            continue;
        const uint32_t serial = uint32_t(key.GetSerialKeyValue());
        // Member flags mark a script still stored as a tree. An entry without them is either a
        // finished record, which goes into the order, or has no value of its own and is passed
        // over.
        if (!item.Exists(KMemberFlags)) {
            // A script already stored as a record keeps its place.
            if (file.Exists(item.GetAnchor())) {
                order.AppendMember(serial);
                next = std::max(next, serial + 1);
            }
            continue;
        }
        older = true;
        const uint64_t member = DBFileConverter::GetMemberFlags(item);
        // The flags and the record are both read before DeleteTree, which removes them from the
        // file.
        const bool hasRecord = !item.Get(KList, record);
        if (DBError e = file.DeleteTree(item.GetAnchor()))
            return e;
        if (DBError e = file.DeleteTree(KScriptDefs + KIndex + KList + key))
            return e;
        // Such an entry is already deleted by now and gets no place in the order.
        if (member & kNotAMember)
            continue;
        if (member & kSeparator) {
            order.AppendSeparator();
            continue;
        }
        // A script without its record is left out.
        if (!hasRecord)
            continue;
        // The record goes directly under the script's key, where its tree stood.
        if (DBError e = file.Put(item.GetAnchor(), record))
            return e;
        order.AppendMember(serial, member & kNotInMenu);
        next = std::max(next, serial + 1);
    }
    // With nothing older found, the stored order is not written again.
    if (!older)
        return {};
    return DBError(TNSolutionStore::SaveScriptOrder(file, order, next));
}

// The older layout definition: its flag word, then the record the later
// versions keep without it.
class OldLayoutDef {
public:
    // The record is 54 bytes: a flag word of 4, then 14 bytes of keys, then 36 more. The third key
    // starts at byte 40. Changing one of these sizes moves what Read and ReWrite touch.
    static constexpr size_t kKeysSize = 6 + 8, kSize = 4 + kKeysSize + 4 + 2 + 8 + 8 + 6 + 4 + 4;
    static constexpr size_t kThirdKey = 4 + kKeysSize + 4 + 2 + 8 + 8;

    bool Read(const HBPosition& at, const HBAbstractKey& key)
    {
        // A record shorter than 54 bytes is refused, so the fixed offsets used here and below stay
        // within it.
        if (at.Get(key, m_bytes) || m_bytes.size() < kSize)
            return false;
        m_bytes[kThirdKey + 1] = 1;
        return true;
    }
    uint32_t GetFlags() const { return uint32_t(ReadBigEndian({ m_bytes.begin(), m_bytes.begin() + 4 })); }
    DBError ReWrite(HBPosition at, const HBAbstractKey& key, bool full) const
    {
        // Both forms drop the 4-byte flag word. The full one writes bytes 4 to 53, the short one
        // for the index only the 14 bytes of keys.
        return at.Put(key, { m_bytes.begin() + 4, m_bytes.begin() + (full ? kSize : 4 + kKeysSize) });
    }

private:
    std::vector<uint8_t> m_bytes;
};

unistring Name(const std::filesystem::path& p) { return unistring::FromUTF8(p.filename().string()); }

DBError FileError(int16_t code, const std::filesystem::path& path, const unistring& text = {})
{
    return DBFileError::Make(code, DBFileError(code, unistring::FromUTF8(path.string()), text));
}

}

// Hands back the named privilege with no sets in it, either newly created or opened and emptied.
// It is not committed here; the caller adds its sets and then commits, as ConvertV1206ToV1207
// does.
DBError PrepareReauthenticateExtPrivilege(const unistring& name, DBPrivilegeExtensionsCatalog& catalog,
    std::unique_ptr<DBPrivilegeExtensions>& member)
{
    const HBAbstractKey key = catalog.FindByName(name);
    member = std::make_unique<DBPrivilegeExtensions>(catalog, key == KUnknown ? KUnknown : key);
    if (key == KUnknown) {
        if (DBError e = member->Create(name))
            return e;
    } else {
        if (DBError e = member->Open())
            return e;
        // Sets left from an earlier use are taken out, so the list ends up holding just what the
        // caller adds.
        DBCatalog sets(catalog.GetFile(), DBCatalogKeys::kPrivileges);
        auto it = sets.MakeIterator(DBCatalog::kByCreation);
        HBAbstractKey set;
        while (it->Next(set))
            if (member->IsPrivilegeSetInList(set))
                if (DBError e = member->RemovePrivilegeSet(set))
                    return e;
    }
    const std::string text = DBResource::GetResourceString(kLogList, kReauthenticateDescription).ToUTF8();
    return member->SetData(KDescription, std::vector<uint8_t>(text.begin(), text.end()));
}

uint64_t DBFileConverter::GetMemberFlags(const HBPosition& entry)
{
    std::vector<uint8_t> flags;
    // Missing flags read as 0, the same as a stored 0. Code that must tell the two apart has to
    // test for the key itself, as FixScriptCatalogCRC does.
    return entry.Get(KMemberFlags, flags) ? 0 : ReadBigEndian(flags);
}

DBError DBFileConverter::FixupScriptFlags1203(HBFile& file)
{
    const HBPosition items(file, KScriptDefs + KItems), index(file, KScriptDefs + KIndex + KList);
    for (const HBAbstractKey& key : items.Children()) {
        const HBPosition item = items.Child(key);
        std::vector<uint8_t> type;
        // Entries without a 4-byte type are passed over, which includes those already converted,
        // since the type is deleted below.
        if (item.Get(KType, type) || type.size() != 4)
            continue;
        const uint32_t t = uint32_t(ReadBigEndian(type));
        // The low three bits stay, bit 13 moves to bit 3, and bit 14 becomes the private flag. A
        // type of 0x6005 gives 5 + 8 = 13 as member flags and 1 as private flags.
        const uint64_t member = (t & 7) | ((t >> 10) & 8) | (IsSeparatorName(item) ? kSeparator : 0);
        if (DBError e = PutMemberFlags(item, index.Child(key), member, (t >> 14) & 1))
            return e;
        // The type goes only after the new flags are written, since they are worked out from it.
        for (HBPosition at : { item, index.Child(key) })
            if (DBError e = at.Delete(KType))
                return e;
    }
    return {};
}

DBError DBFileConverter::FixupLayoutFlags1203(HBFile& file)
{
    constexpr uint32_t kFirst = 0x08000000, kSecond = 0x10000000;
    const HBPosition items(file, KLayoutDefs + KItems), index(file, KLayoutDefs + KIndex + KList);
    for (const HBAbstractKey& key : items.Children()) {
        const HBPosition item = items.Child(key);
        if (!item.Exists(KType))
            continue;
        OldLayoutDef def;
        // The -1 for a record that is too short reaches Convert, which turns it into the
        // damaged-file error.
        if (!def.Read(item, KType))
            return DBError(-1);
        if (DBError e = def.ReWrite(item, KType, true))
            return e;
        // The index keeps the short form, and a layout without an index entry is not given one.
        if (index.Exists(key))
            if (DBError e = def.ReWrite(index.Child(key), KType, false))
                return e;
        const uint32_t f = def.GetFlags();
        // Both bits give 5, the first alone 1, the second alone 2, and neither 0. With bit 13
        // moved to bit 3 as for scripts, 0x08002000 gives 1 + 8 = 9.
        uint64_t member = (f & kFirst) ? ((f & kSecond) ? 5 : 1) : ((f & kSecond) ? 2 : 0);
        member |= ((f >> 10) & 8) | (IsSeparatorName(item) ? kSeparator : 0);
        // The word is sign-extended before masking, so a set top bit fills the upper half:
        // 0x80000001 becomes 0xFFFFFFFF80000000. The mask removes the bits already carried into
        // the member flags, among others.
        const uint64_t privateFlags = uint64_t(int64_t(int32_t(f))) & ~uint64_t(0x1A002001);
        if (DBError e = PutMemberFlags(item, index.Child(key), member, privateFlags))
            return e;
    }
    return {};
}

DBFileConverter::DBFileConverter(std::filesystem::path source, std::filesystem::path dest, AppInterface* app)
    : m_source(std::move(source)), m_dest(std::move(dest)), m_app(app)
{
}

void DBFileConverter::Log(int16_t index, int32_t code, std::initializer_list<unistring> params)
{
    if (m_app)
        m_app->GetLogger().Log(kLogList, index, code, params);
}


DBError DBFileConverter::Examine()
{
    // The file is read once per converter; later calls return the first result, even if the file
    // has changed since.
    if (m_examined)
        return m_examination;
    m_examined = true;
    HBFile file(m_source);
    int16_t version = 0;
    DBError e = file.Open(HBFile::kReadOnly, &version);
    // A newer file cannot be opened, but its version is still read, so CanConvert can refuse it by
    // number instead of as an unknown file.
    if (e.Code() == DBErr::kNewerVersion)
        e = HBFile::ReadVersion(m_source, version);
    const unistring source = unistring::FromUTF8(m_source.string());
    if (e.Code() == DBErr::kDamaged)
        m_examination = FileError(805, m_source);
    else if (e)
        m_examination = DBFileError::HandleNonConvertibleFile(source, u"not a file of this engine");
    if (m_examination)
        return m_examination;
    m_version = version;
    std::vector<uint8_t> text;
    // A file that is not open or has no description is described by its number, so version 1100
    // reads "1100.0".
    if (file.IsOpen() && !file.Get(KStatus + KDescription, text) && !text.empty())
        m_description = unistring::FromUTF8(std::string(text.begin(), text.end()));
    else
        m_description = unistring::FromUTF8(std::to_string(version) + ".0");
    return {};
}

DBError DBFileConverter::CanConvert()
{
    if (DBError e = Examine())
        return e;
    // One unsigned comparison checks both ends of the range. A version one below the first
    // convertible gives -1, which wraps to 65535 and fails like a version that is too high.
    if (uint16_t(m_version - kFirstConvertible) > uint16_t(HBFile::kLastOldVersion - kFirstConvertible))
        return DBFileError::HandleNonConvertibleFile(unistring::FromUTF8(m_source.string()),
            m_version > HBFile::kLastOldVersion ? u"already in the current format" : u"too old to convert");
    return {};
}

DBError DBFileConverter::CreateDestFile()
{
    Log(kLogCopy);
    std::error_code ec;
    // An existing destination is refused, never overwritten. The caller marks the copy as created
    // only after success here, so its cleanup does not delete a file that was there before.
    if (std::filesystem::exists(m_dest, ec) || std::filesystem::equivalent(m_source, m_dest, ec))
        return FileError(807, m_dest);
    if (DBFileCopy::CopyFile(m_source, m_dest))
        return FileError(807, m_dest);
    return {};
}

namespace {

// The older window state record becomes the grid and guides windows read
// now; a file without one, or with one cut short, gets the default state.
DBError ConvertWindowState(const HBFile& source, HBFile& dest)
{
    std::vector<uint8_t> older;
    // A failed read is not an error here; clearing the buffer leads to the default state.
    if (source.Get(KStatus + KState, older))
        older.clear();
    return dest.Put(KStatus + KState, WindowState::FromOlderRecord(older).Write());
}

}

// Does the work of one table row on the copy. The source file object is passed in unopened and is
// opened only by the layout step, which rebuilds layouts from the original records.
DBError DBFileConverter::RunStep(int16_t reaches, DBFileUser& user, HBFile& source)
{
    HBFile& dest = user.GetHBFile();
    switch (reaches) {
    case 11: {
        // Files of this age had no id for other files to authorize.
        Log(kLogAccounts);
        DBAuthFileCatalog auth(dest);
        DBAuthFileCatalog::UUID id {};
        if (!auth.GetUUID(id))
            return auth.Create();
        return {};
    }
    case kScriptFlagsVersion: {
        // Must come before FixScriptCatalogCRC, which knows an older script by the member flags
        // written here.
        if (DBError e = FixupScriptFlags1203(dest))
            return e;
        Log(kLogScriptFlags);
        if (DBError e = FixScriptCatalogCRC(dest))
            return e;
        return FixupLayoutFlags1203(dest);
    }
    case kPrivilegesVersion:
        return ConvertV1203ToV1204(user.GetFile());
    case kLayoutsVersion: {
        Log(kLogLayouts);
        // Opened on first need, so a conversion that skips this step does not open the source
        // again.
        if (!source.IsOpen())
            if (DBError e = source.Open(HBFile::kReadOnly))
                return e;
        // Takes the version of the source, not the one the copy has reached, because it reads the
        // source's records.
        DBLayoutRefactorConv layouts(HBPosition(source), user, m_version, m_app ? &m_app->GetLogger() : nullptr,
            m_app ? m_app->GetTaskHandler() : nullptr);
        if (DBError e = layouts.Convert())
            return e;
        // The text objects' older symbols, in the layouts just built.
        if (DBError e = DBError(TNSolutionStore::ChangeLayoutObjects(dest, ConvertSymbolsInObject)))
            return e;
        return ConvertWindowState(source, dest);
    }
    case kExtensionsVersion:
        Log(kLogExtensions);
        // The savepoint covers all references together, so an error in one also undoes those
        // already committed.
        if (DBError e = InSavepoint(user.GetFile(), [&] { return ConvertExternalQP7Extensions(user.GetFile()); }))
            return e;
        Log(kLogScriptExtensions);
        if (DBError e = DBError(TNSolutionStore::ChangeScriptSteps(dest, FixupQP7Extensions)))
            return e;
        // The custom menu items' own steps are written back changed.
        if (DBError e = DBError(TNSolutionStore::ChangeMenuItemSteps(dest, FixupQP7Extensions)))
            return e;
        // Layouts of member flags 0x1 or 0x2 are left as they are.
        Log(kLogButtonExtensions);
        return DBError(TNSolutionStore::ChangeLayoutObjects(
            dest,
            [](LayoutObject& object) {
                TNScriptStep* step = object.GetButtonStep();
                // An object without a button step, or with a step of id 0, is reported as
                // unchanged.
                return step && step->id != 0 && FixupQP7Extensions(*step);
            },
            [](const TNLayout& layout) { return (layout.GetMemberFlags() & 0x3) == 0; }));
    case kReauthenticateVersion:
        return ConvertV1206ToV1207(user.GetFile());
    case kObjectStylesVersion:
        // Files up to 1204 had their styles made from their older records.
        if (m_version >= kObjectFlagsVersion)
            return DBError(TNSolutionStore::ChangeLayoutObjects(dest, ObjectFlagsToStyle));
        return {};
    default:
        return {};
    }
}

DBError DBFileConverter::RunSteps(DBFileUser& user, Task& task)
{
    HBFile& dest = user.GetHBFile();
    HBFile source(m_source);
    for (const Step& step : kSteps) {
        // Compared with the source's version, which does not change during the run, so once one
        // row applies all rows after it apply too.
        if (m_version > step.runsAtMost)
            continue;
        if (DBError e = RunStep(step.reaches, user, source))
            return e;
        // Written after the step's work, so the copy does not carry a version whose step has
        // failed.
        if (DBError e = dest.SetVersion(step.reaches))
            return e;
        const std::string_view description = kCurrentDescription;
        if (DBError e = dest.Put(KStatus + KDescription, std::vector<uint8_t>(description.begin(), description.end())))
            return e;
        // Progress runs from 10 after the first row to 10 + 8 * 9 = 82 after the last. A cancel
        // takes effect between steps, and Convert then removes the copy.
        if (!task.Step(10 + 8 * int(&step - kSteps)))
            return DBError(DBErr::kCancelled);
    }
    return ConvertAppNodes(dest);
}

DBError DBFileConverter::Convert()
{
    // The log names the source while it is being checked and changes to the destination once the
    // conversion goes ahead.
    if (m_app)
        m_app->GetLogger().SetCheckedFileName(Name(m_source));
    Log(kLogStart);
    DBError result = CanConvert();
    Log(kLogVersion, 0, { m_description, unistring::FromUTF8(std::to_string(m_version)) });
    if (result) {
        Log(kLogCancelled);
        return result;
    }
    if (m_app)
        m_app->GetLogger().SetCheckedFileName(Name(m_dest));
    // Tells the cleanup below whether the destination is this run's own copy and may be removed.
    bool created = false;
    Task task(m_app ? m_app->GetTaskHandler() : nullptr, kConversionTask, true, 0, 100);
    const unistring base = unistring::FromUTF8(m_source.stem().string());
    task.Begin(&base);
    if (!task.Continue()) {
        result = DBError(DBErr::kCancelled);
    } else if (!(result = CreateDestFile())) {
        created = true;
        if (m_version < kCurrentHeadersVersion)
            Log(kLogHeaders);
        // The steps work as the engine itself, with every access.
        RefCountedObjPtr<DBFile> file;
        result = DBFile::Open(m_dest, HBFile::kReadWrite | HBFile::kConverting, file);
        if (!result && !task.Step(5))
            result = DBError(DBErr::kCancelled);
        if (!result) {
            DBSession session;
            // User, session and file reference are all local to these blocks, so they are released
            // before the cleanup below removes the file from disk.
            DBFileUserPtr user(new DBFileUser(session, file.get(), &file->GetHBFile()));
            result = RunSteps(*user, task);
        }
    }
    if (!result) {
        Log(kLogDone);
        task.SetCurrentValue(100);
        return {};
    }
    // Half a conversion is no file to open.
    if (created) {
        std::error_code ec;
        // The copy's write-ahead log, shared memory and journal go with it, since they would
        // otherwise stay beside a file that is gone. Files that are not there, or cannot be
        // removed, are passed over through the error code.
        for (const char* suffix : { "", "-wal", "-shm", "-journal" })
            std::filesystem::remove(m_dest.string() + suffix, ec);
    }
    if (result.Code() == DBErr::kCancelled)
        Log(kLogCancelled);
    else
        Log(kLogFailed, result.Code(), { unistring::FromUTF8(std::to_string(result.Code())) });
    // The general -1 of the steps becomes the damaged-file error for the caller, while the log
    // above keeps the raw code.
    return result.Code() == -1 ? DBError(DBErr::kDamaged) : result;
}

}
