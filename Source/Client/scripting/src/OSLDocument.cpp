/*
 * Answers scripting requests on an open file, both for a plain database node and for a document
 * that has windows. OSLDBDocument finds tables, scripts and layouts in the file's catalogs and
 * wraps each hit in a new node whose parent is the document. Requests on records, cells and fields
 * are passed on: a node of class 'cDB ' sends them to its first table, any other OSLDocument to
 * its default window. OSLDocument handles windows and these detours itself and leaves the rest to
 * OSLDBDocument, which in turn falls back on OSLObject. Default table and default window are
 * created on first use and kept in the same default submodel slot.
 */
#include "OSLDocument.h"

#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSession.h"
#include "Trellis/TNFileUser.h"
#include "app/TNNetSharing.h"
#include "dialogs/TNError.h"
#include "scripting/AE.h"
#include "AEThrow.h"
#include "CSDBScript.h"
#include "CSDocument.h"
#include "CSLayout.h"
#include "OSLDBScript.h"
#include "OSLDBTable.h"
#include "OMDocument.h"
#include "scripting/OSLDirector.h"
#include "OSLLayout.h"
#include "OSLWindow.h"
#include "scripting/StAEDescriptor.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNWindowModel.h"
#include "OSLFactory.h"
#include "scripting/UExtractFromAEDesc.h"

namespace {

constexpr DescType kDatabase = FourCharCode("cDB ");
constexpr DescType kTable = FourCharCode("cTBL");
constexpr DescType kScript = FourCharCode("cSCP");
constexpr DescType kLayout = FourCharCode("ctbl");
constexpr DescType kWindow = FourCharCode("cwin");
constexpr DescType kName = FourCharCode("pnam");
constexpr DescType kModified = FourCharCode("imod");
constexpr DescType kMultiUser = FourCharCode("pMUr");
constexpr uint32_t kHiddenSharing = 0x80;

// Classes a database passes to its first table.
bool IsRecordLevel(DescType c)
{
    return c == FourCharCode("crow") || c == FourCharCode("ccel") || c == FourCharCode("ccol")
        || c == FourCharCode("cRQT");
}

Vireo::TNFileUser* Solution(Vireo::DBFileUser& file)
{
    // Null for a file that is not a TNFileUser. Callers treat such a file as having no scripts,
    // layouts or default window.
    return dynamic_cast<Vireo::TNFileUser*>(&file);
}

uint64_t ReadKey(const AEDesc& id)
{
    // Ids travel as floating point numbers. Negative values, NaN and anything from 1.8e19 up, just
    // below the 64-bit limit of about 1.845e19, give 0, which callers take as no key; the test
    // comes before the cast because converting an out-of-range double is undefined. A fraction is
    // cut off, so 12.9 becomes 12.
    double value = 0;
    UExtractFromAEDesc::TheData(id, typeIEEE64BitFloatingPoint, &value, sizeof value);
    return value >= 0 && value < 1.8e19 ? uint64_t(value) : 0;
}

}

template <typename T>
T* OSLDBDocument::Create(const Vireo::DBFileUser& file, OSLModelObject* container, DescType classID, AEDesc& token)
{
    // T needs a constructor taking file, container and class. The new node goes straight to
    // OSLAttachPeer, which ties it to a CSDocument peer and fills the token.
    return OSLAttachPeer<CSDocument>(new T(file, container, classID), token);
}

// The template body is visible only in this source file, so each node type that other sources
// create has to be instantiated here.
template OSLDBDocument* OSLDBDocument::Create<OSLDBDocument>(const Vireo::DBFileUser&, OSLModelObject*, DescType,
    AEDesc&);
template OSLDocument* OSLDBDocument::Create<OSLDocument>(const Vireo::DBFileUser&, OSLModelObject*, DescType, AEDesc&);

OSLDBDocument::OSLDBDocument(const Vireo::DBFileUser& file, OSLModelObject* superModel, DescType classID)
    : OSLObject(superModel, classID)
    , mFile(const_cast<Vireo::DBFileUser*>(&file))
{
}

OSLDBDocument::~OSLDBDocument() = default;

// Returns the node kept in the default slot, or makes one for the oldest table occurrence and
// keeps it. A file without table occurrences throws errAENoSuchObject, so callers need not test
// for null.
OSLModelObject* OSLDBDocument::GetDefaultTable() const
{
    if (OSLModelObject* table = GetDefaultSubModel())
        return table;
    const Vireo::DBCatalog& aliases = mFile->GetSchema().GetTableAliasCatalog();
    if (aliases.GetMemberCount(false) < 1)
        ThrowOSErr(errAENoSuchObject);
    // Members count from 1, and the check above has made sure that the first one exists.
    const Vireo::HBAbstractKey key = aliases.MakeIterator(Vireo::DBCatalog::kByCreation)->GetIndexedMember(1);
    AEDesc token;
    // Lookups are const throughout the tree, yet the first one has to store the node. The cast is
    // confined to this caching step and the parent link.
    auto* self = const_cast<OSLDBDocument*>(this);
    OSLModelObject* table = OSLDBTable::CreateTableObject(*mFile, key.GetSerialKeyValue(), self, token);
    self->SetDefaultSubModel(table);
    return table;
}

void OSLDBDocument::GetModelTokenSelf(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
    AEDesc& token) const
{
    // A document seen through its windows has no window here to pass the
    // records to.
    if (IsRecordLevel(desiredClass)) {
        if (GetClass() != kDatabase)
            ThrowOSErr(errAENoSuchObject);
        GetDefaultTable()->GetModelTokenSelf(desiredClass, keyForm, keyData, token);
        return;
    }
    OSLObject::GetModelTokenSelf(desiredClass, keyForm, keyData, token);
}

OSLModelObject* OSLDBDocument::HandleCreateElementEvent(DescType elementClass, DescType position,
    OSLModelObject* target, const AEDesc& event)
{
    // Records are the only elements created at this level, and only a 'cDB ' node has a table to
    // put them in.
    if (elementClass != FourCharCode("crow") || GetClass() != kDatabase)
        ThrowOSErr(errAEEventNotHandled);
    return GetDefaultTable()->HandleCreateElementEvent(elementClass, position, target, event);
}

int32_t OSLDBDocument::CountSubModels(DescType desiredClass) const
{
    // Tested first, so that counts of records, cells, fields and 'cRQT' go to the table and don't
    // end in the catalogs below.
    if (IsRecordLevel(desiredClass)) {
        if (GetClass() != kDatabase)
            ThrowOSErr(errAENoSuchObject);
        return GetDefaultTable()->CountSubModels(desiredClass);
    }
    if (desiredClass == kTable)
        return mFile->GetSchema().GetTableAliasCatalog().GetMemberCount(false);
    if (desiredClass == kScript) {
        Vireo::TNFileUser* solution = Solution(*mFile);
        return solution ? int32_t(solution->GetScriptCatalog().Count()) : 0;
    }
    if (desiredClass == kLayout) {
        Vireo::TNFileUser* solution = Solution(*mFile);
        return solution ? int32_t(solution->GetLayoutCatalog().Count()) : 0;
    }
    return OSLObject::CountSubModels(desiredClass);
}

void OSLDBDocument::GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const
{
    switch (desiredClass) {
    case kDatabase:
        // A database contains itself as its only database, so position 1 yields this very node and
        // no new one is made.
        if (position != 1)
            ThrowOSErr(errAENoSuchObject);
        PutInToken(this, token);
        return;
    case kTable: {
        const Vireo::DBCatalog& aliases = mFile->GetSchema().GetTableAliasCatalog();
        if (position < 1 || position > aliases.GetMemberCount(false))
            ThrowOSErr(errAENoSuchObject);
        // Creation order has to match the one used in GetPositionOfSubModel and GetDefaultTable.
        // Otherwise a position reported for a table would lead back to a different one.
        auto members = aliases.MakeIterator(Vireo::DBCatalog::kByCreation);
        const Vireo::HBAbstractKey key = members->GetIndexedMember(position);
        OSLDBTable::CreateTableObject(*mFile, key.GetSerialKeyValue(), const_cast<OSLDBDocument*>(this), token);
        return;
    }
    case kScript: {
        Vireo::TNFileUser* solution = Solution(*mFile);
        // Key 0 stands for no script, which covers both a position outside the catalog and a file
        // that is not a TNFileUser. Layouts below work the same way.
        const uint32_t script = solution ? solution->GetScriptCatalog().GetScriptKey(position, false) : 0;
        if (!script)
            ThrowOSErr(errAENoSuchObject);
        CreateScriptObject(*mFile, script, token);
        return;
    }
    case kLayout: {
        Vireo::TNFileUser* solution = Solution(*mFile);
        const uint32_t layout = solution ? solution->GetLayoutCatalog().GetLayoutKey(position) : 0;
        if (!layout)
            ThrowOSErr(errAENoSuchObject);
        CreateLayoutObject(*mFile, layout, token);
        return;
    }
    default:
        OSLObject::GetSubModelByPosition(desiredClass, position, token);
    }
}

void OSLDBDocument::GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const
{
    switch (desiredClass) {
    case kDatabase:
        if (mFile->GetName() != name)
            ThrowOSErr(errAENoSuchObject);
        PutInToken(this, token);
        return;
    case kTable: {
        const Vireo::HBAbstractKey key = mFile->GetSchema().GetTableAliasCatalog().FindByName(name);
        // The catalog has two values for a name that leads to no table, and both must be caught
        // before the serial value is taken from the key.
        if (key == Vireo::KUnknown || key == Vireo::KNull)
            ThrowOSErr(errAENoSuchObject);
        OSLDBTable::CreateTableObject(*mFile, key.GetSerialKeyValue(), const_cast<OSLDBDocument*>(this), token);
        return;
    }
    case kScript: {
        Vireo::TNFileUser* solution = Solution(*mFile);
        auto script = solution ? solution->GetScriptCatalog().FindScriptByName(name) : nullptr;
        if (!script)
            ThrowOSErr(errAENoSuchObject);
        CreateScriptObject(*mFile, script->GetKey(), token);
        return;
    }
    case kLayout: {
        Vireo::TNFileUser* solution = Solution(*mFile);
        auto layout = solution ? solution->GetLayoutCatalog().FindLayoutByName(name) : nullptr;
        if (!layout)
            ThrowOSErr(errAENoSuchObject);
        CreateLayoutObject(*mFile, layout->GetKey(), token);
        return;
    }
    default:
        return;
    }
}

void OSLDBDocument::GetSubModelByUniqueID(DescType desiredClass, const AEDesc& id, AEDesc& token) const
{
    if (desiredClass == kTable) {
        const uint64_t key = ReadKey(id);
        // The key comes from the script, so it is checked against the catalog before a node is
        // built on it. Key 0 is turned down first, as ReadKey uses it for unusable ids.
        if (!key || !mFile->GetSchema().GetTableAliasCatalog().MemberExists(Vireo::HBAbstractKey::Serial(key)))
            ThrowOSErr(errAENoSuchObject);
        OSLDBTable::CreateTableObject(*mFile, key, const_cast<OSLDBDocument*>(this), token);
        return;
    }
    if (desiredClass == kScript) {
        const uint64_t key = ReadKey(id);
        Vireo::TNFileUser* solution = Solution(*mFile);
        // Script and layout keys have 32 bits. The range test has to come before the cast:
        // 4294967297 would otherwise shrink to 1 and find an unrelated script.
        if (!key || key > UINT32_MAX || !solution || !solution->GetScriptCatalog().GetScript(uint32_t(key)))
            ThrowOSErr(errAENoSuchObject);
        CreateScriptObject(*mFile, uint32_t(key), token);
        return;
    }
    if (desiredClass == kLayout) {
        const uint64_t key = ReadKey(id);
        Vireo::TNFileUser* solution = Solution(*mFile);
        if (!key || key > UINT32_MAX || !solution || !solution->GetLayoutCatalog().GetLayout(uint32_t(key)))
            ThrowOSErr(errAENoSuchObject);
        CreateLayoutObject(*mFile, uint32_t(key), token);
        return;
    }
    OSLObject::GetSubModelByUniqueID(desiredClass, id, token);
}

int32_t OSLDBDocument::GetPositionOfSubModel(DescType desiredClass, const OSLModelObject* node) const
{
    // The node's type and the wanted class must both fit. Index 0 means that the table is no
    // longer in the catalog, and control then runs on to the throw at the end.
    if (auto* table = dynamic_cast<const OSLDBTable*>(node); table && desiredClass == kTable) {
        auto members = mFile->GetSchema().GetTableAliasCatalog().MakeIterator(Vireo::DBCatalog::kByCreation);
        if (int32_t index = members->GetIndexByKey(Vireo::HBAbstractKey::Serial(table->GetTableKeyOfInterest())))
            return index;
    }
    if (auto* script = dynamic_cast<const OSLDBScript*>(node); script && desiredClass == kScript)
        if (Vireo::TNFileUser* solution = Solution(*mFile)) {
            const Vireo::TNScriptCatalog& scripts = solution->GetScriptCatalog();
            // Goes through the positions from 1 with the same call that GetSubModelByPosition
            // uses, so both agree on the numbering. The cost grows with the number of scripts.
            for (int i = 1; i <= int(scripts.Count()); ++i)
                if (scripts.GetScriptKey(i, false) == script->GetScriptKey())
                    return i;
        }
    if (auto* layout = dynamic_cast<const OSLDBLayout*>(node); layout && desiredClass == kLayout)
        if (Vireo::TNFileUser* solution = Solution(*mFile))
            if (int index = solution->GetLayoutCatalog().GetLayoutIndex(uint32_t(layout->GetLayoutKeyOfInterest())))
                return index;
    ThrowOSErr(errAENoSuchObject);
}

void OSLDBDocument::GetSubModelZeroPosition(DescType desiredClass, AEDesc& token) const
{
    // Position 0 has a meaning for layouts only: it yields the default table in place of a layout,
    // so records can be reached without one.
    if (desiredClass != kLayout)
        ThrowOSErr(errAENoSuchObject);
    PutInToken(GetDefaultTable(), token);
}

void OSLDBDocument::GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const
{
    if (property == kName) {
        const std::u16string name = mFile->GetName().str();
        // The size is given in bytes and each UTF-16 unit takes two, so a name of 5 units is
        // passed as 10 bytes.
        ThrowIfOSErr(AECreateDesc(typeUnicodeText, name.data(), name.size() * 2, &result));
        return;
    }
    if (property == kModified) {
        // typeBoolean data is a single byte, hence the uint8_t whose address and size 1 are passed
        // on.
        const uint8_t writable = !mFile->IsReadOnly();
        ThrowIfOSErr(AECreateDesc(typeBoolean, &writable, 1, &result));
        return;
    }
    if (property == kMultiUser) {
        // Three answers are possible. Without any network access privilege it is typeFalse,
        // whatever the sharing flags say; otherwise bit 0x80 decides, so flags of 0x81 give 'mltH'
        // and 0x01 gives typeTrue.
        DescType state = typeFalse;
        if (Vireo::DBPrivilegeExtensions(mFile->GetFile(), Vireo::DBPrivilegeExtensions::kNetworkAccess)
                .AnyPrivilegeSetInList())
            state = mFile->GetSharingFlags() & kHiddenSharing ? FourCharCode("mltH") : typeTrue;
        ThrowIfOSErr(AECreateDesc(typeEnumerated, &state, sizeof state, &result));
        return;
    }
    OSLObject::GetAEProperty(property, requestedType, result);
}

void OSLDBDocument::SetAEProperty(DescType property, const AEDesc& value, AEDesc&)
{
    // The sharing mode is the only property that can be set here; the others, the name included,
    // are refused.
    if (property != kMultiUser)
        ThrowOSErr(errAENotModifiable);
    DescType state = 0;
    UExtractFromAEDesc::TheData(value, typeEnumerated, &state, sizeof state);
    const bool hidden = state == FourCharCode("mltH");
    // 'mltH' switches sharing on and hides the file, typeTrue switches it on openly, and every
    // other value switches it off.
    const Vireo::DBError e = SetBackwardCompatibleMultiUserMode(*mFile, hidden || state == typeTrue, hidden);
    // This one code is reported as a missing privilege, which scripts can test for. Other failures
    // keep their database error inside a TNError.
    if (e.Code() == 9)
        ThrowOSErr(errAEPrivilegeError);
    if (e)
        throw TNError(e);
}

bool OSLDBDocument::AEPropertyExists(DescType property) const
{
    // Has to list the same properties as GetAEProperty, or a script is told that a readable
    // property doesn't exist.
    return property == kName || property == kModified || property == kMultiUser
        || OSLObject::AEPropertyExists(property);
}

OSLModelObject* OSLDBDocument::CreateScriptObject(const Vireo::DBFileUser& file, uint32_t script, AEDesc& token) const
{
    return OSLAttachPeer<CSDBScript>(new OSLDBScript(file, script, const_cast<OSLDBDocument*>(this)), token);
}

OSLModelObject* OSLDBDocument::CreateLayoutObject(const Vireo::DBFileUser& file, uint32_t layout, AEDesc& token) const
{
    return OSLAttachPeer<CSLayout>(new OSLDBLayout(file, layout, const_cast<OSLDBDocument*>(this)), token);
}

void OSLDBDocument::CloseDocument()
{
    // Without a scripting session there is nothing to close the file through, and the call does
    // nothing. The session is handed a local copy of the pointer, so mFile itself stays as it is.
    if (Vireo::DBSession* session = OSLDirector::GetAESession()) {
        Vireo::DBFileUserPtr file = mFile;
        session->CloseFileUser(file);
    }
}

OSLModelObject* OSLDocument::CreateLayoutObject(const Vireo::DBFileUser& file, uint32_t layout, AEDesc& token) const
{
    // Unlike the plain database version, the layout node is tied to the first window of the file.
    return OSLLayout::CreateLayoutObject(file, layout, OMDocument::GetIndexedWindow(file, 1),
        const_cast<OSLDocument*>(this), token);
}

OSLModelObject* OSLDocument::CreateWindowObject(Vireo::TNWindowModel* window, AEDesc& token) const
{
    return OSLWindow::CreateWindowObject(window, const_cast<OSLDocument*>(this), token);
}

// Counterpart of GetDefaultTable for documents seen through their windows. It uses the same slot,
// so a node found there must be checked: anything but a window is refused with errAENoSuchObject.
OSLModelObject* OSLDocument::GetDefaultWindow() const
{
    if (OSLModelObject* node = GetDefaultSubModel()) {
        if (node->GetClass() != kWindow)
            ThrowOSErr(errAENoSuchObject);
        return node;
    }
    Vireo::TNFileUser* solution = Solution(GetFile());
    Vireo::TNWindowModel* window = solution ? solution->GetDefaultWindow() : nullptr;
    if (!window)
        ThrowOSErr(errAENoSuchObject);
    // The token is needed only for the creation call. What is kept and returned is the node.
    StAEDescriptor token;
    OSLModelObject* node = CreateWindowObject(window, token.mDesc);
    const_cast<OSLDocument*>(this)->SetDefaultSubModel(node);
    return node;
}

void OSLDocument::GetModelTokenSelf(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
    AEDesc& token) const
{
    // Records and layouts asked of a document mean those its window shows, so they go to the
    // window. A 'cDB ' node skips this and reaches table and catalogs through the base class.
    if (GetClass() != kDatabase && (IsRecordLevel(desiredClass) || desiredClass == kLayout)) {
        GetDefaultWindow()->GetModelTokenSelf(desiredClass, keyForm, keyData, token);
        return;
    }
    OSLDBDocument::GetModelTokenSelf(desiredClass, keyForm, keyData, token);
}

int32_t OSLDocument::CountSubModels(DescType desiredClass) const
{
    // Layouts are not included here, in contrast to GetModelTokenSelf: their number comes from the
    // file's catalog, not from the window.
    if (GetClass() != kDatabase && IsRecordLevel(desiredClass))
        return GetDefaultWindow()->CountSubModels(desiredClass);
    if (desiredClass == kWindow)
        return OMDocument::GetWindowCount(GetFile());
    return OSLDBDocument::CountSubModels(desiredClass);
}

void OSLDocument::GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const
{
    if (desiredClass != kWindow) {
        OSLDBDocument::GetSubModelByPosition(desiredClass, position, token);
        return;
    }
    // The window lookup takes a short, so the range is tested before the cast. Position 65537
    // would otherwise wrap round to 1 and return the first window.
    Vireo::TNWindowModel* window
        = position >= 1 && position <= SHRT_MAX ? OMDocument::GetIndexedWindow(GetFile(), short(position)) : nullptr;
    if (!window)
        ThrowOSErr(errAENoSuchObject);
    CreateWindowObject(window, token);
}

void OSLDocument::GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const
{
    if (desiredClass != kWindow) {
        OSLDBDocument::GetSubModelByUName(desiredClass, name, token);
        return;
    }
    Vireo::TNWindowModel* window = OMDocument::GetNamedWindow(GetFile(), name);
    if (!window)
        ThrowOSErr(errAENoSuchObject);
    CreateWindowObject(window, token);
}

OSLModelObject* OSLDocument::GetModelProperty(DescType property) const
{
    switch (property) {
    case FourCharCode("pCCL"):
    case FourCharCode("pCLY"):
    case FourCharCode("pCRW"):
    case FourCharCode("pCTB"):
        // These four depend on what a window currently shows, so they are asked of the default
        // window for every class of this node. With no window the call throws errAENoSuchObject.
        return GetDefaultWindow()->GetModelProperty(property);
    default:
        return OSLDBDocument::GetModelProperty(property);
    }
}

bool OSLDocument::AEPropertyExists(DescType property) const
{
    switch (property) {
    // Keep these codes in step with GetModelProperty. The answer is true without looking for a
    // window, so reading the property can still fail when none is open.
    case FourCharCode("pCCL"):
    case FourCharCode("pCLY"):
    case FourCharCode("pCRW"):
    case FourCharCode("pCTB"):
        return true;
    default:
        return OSLDBDocument::AEPropertyExists(property);
    }
}

OSLModelObject* OSLDocument::HandleCreateElementEvent(DescType elementClass, DescType position, OSLModelObject* target,
    const AEDesc& event)
{
    // A new record is made through the window, except for a 'cDB ' node, where the base class uses
    // the first table. Other element classes also go to the base class, which refuses them with
    // errAEEventNotHandled.
    if (elementClass == FourCharCode("crow") && GetClass() != kDatabase)
        return GetDefaultWindow()->HandleCreateElementEvent(elementClass, position, target, event);
    return OSLDBDocument::HandleCreateElementEvent(elementClass, position, target, event);
}
