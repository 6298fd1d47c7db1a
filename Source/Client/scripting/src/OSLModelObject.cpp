/*
 * Keeps the tree of objects that Apple events address, turning event keys into tokens and tokens
 * back into nodes. A lookup enters at GetModelToken, which asks the default sub-model and then
 * GetModelTokenSelf, where the key form picks a finder. The finders put node addresses into the
 * token, and GetModelFromToken accepts an address only while its node is in the live set.
 * MakeSpecifier goes the other way and describes a node by its path through its super-models. Lazy
 * nodes stay until FinalizeLazies finds them without elements.
 */
#include "scripting/OSLModelObject.h"

#include "Carbon/AEObjects.h"
#include "framework/CocoaAssists.h"
#include "AEThrow.h"
#include "OSLModelProperty.h"
#include "scripting/UAEDesc.h"
#include "scripting/UAppleEventsMgr.h"
#include "scripting/UExtractFromAEDesc.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

// Stands for the null token and serves as the container of nodes without a super-model; it can be
// null.
OSLModelObject* OSLModelObject::sDefaultModel = nullptr;
OSLModelObjectList OSLModelObject::sLazyModels;

namespace {

constexpr DescType kRelationPrevious = FourCharCode("prev");
constexpr DescType kRelationNext = FourCharCode("next");
constexpr DescType kPositionBefore = FourCharCode("befo");
constexpr DescType kPositionAfter = FourCharCode("afte");
constexpr DescType kPositionReplace = FourCharCode("rplc");
constexpr DescType kPositionBeginning = FourCharCode("bgng");
constexpr DescType kPositionEnd = FourCharCode("end ");
constexpr DescType kPropertyClass = FourCharCode("pcls");
constexpr DescType kPropertyContents = FourCharCode("pcnt");

// Tokens carry node addresses; only addresses of live nodes are taken back.
std::unordered_set<const OSLModelObject*>& LiveNodes()
{
    static std::unordered_set<const OSLModelObject*> nodes;
    return nodes;
}

bool Matches(DescType desired, const OSLModelObject* node)
{
    return desired == typeWildCard || desired == node->GetClass();
}

// What GetModelToken compares to see whether a lookup added anything.
struct TokenState {
    DescType type;
    size_t size;
    long count;
    const void* data;

    // The count is -1 for a token that cannot be counted, such as a null one, so two states of it
    // still compare equal. The data address is compared too, so a new value of the same type and
    // size shows as a change.
    explicit TokenState(const AEDesc& token)
        : type(token.descriptorType)
        , size(AEGetDescDataSize(&token))
        , count(-1)
        , data(token.dataHandle.get())
    {
        if (AECountItems(&token, &count) != noErr)
            count = -1;
    }
    bool operator==(const TokenState&) const = default;
};

}

OSLModelObject::OSLModelObject(OSLModelObject* superModel, DescType classID)
    : mSuperModel(superModel)
    , mClass(classID)
{
    LiveNodes().insert(this);
    if (mSuperModel)
        mSuperModel->AddSubModel(this);
}

OSLModelObject::~OSLModelObject()
{
    RemoveLazy(this);
    OSLModelObject::SetDefaultSubModel(nullptr);
    if (mDefaultSuperModel)
        mDefaultSuperModel->SetDefaultSubModel(nullptr);
    if (mSubModels) {
        // The list is moved out first, so when the elements unlink themselves below,
        // RemoveSubModel finds no list and the loop's copy stays intact. The newest go first; each
        // loses its super-model and then, unless it is lazy, is deleted.
        const OSLModelObjectList elements = std::move(*mSubModels);
        mSubModels.reset();
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            (*it)->SetSuperModel(nullptr);
            (*it)->SuperDeleted();
        }
    }
    if (mSuperModel)
        mSuperModel->RemoveSubModel(this);
    ReleaseCSModelObject();
    // From here on GetModelFromToken refuses tokens that still carry this address.
    LiveNodes().erase(this);
    if (sDefaultModel == this)
        sDefaultModel = nullptr;
}

void OSLModelObject::SuperDeleted()
{
    // A lazy node outlives its super-model and is left to FinalizeLazies.
    if (!IsLazy())
        delete this;
}

void OSLModelObject::SetSuperModel(OSLModelObject* superModel)
{
    if (superModel == mSuperModel)
        return;
    if (mSuperModel)
        mSuperModel->RemoveSubModel(this);
    mSuperModel = superModel;
    if (mSuperModel)
        mSuperModel->AddSubModel(this);
}

void OSLModelObject::SetLaziness(bool lazy)
{
    if (lazy == mLazy)
        return;
    if (lazy)
        AddLazy(this);
    else
        RemoveLazy(this);
    mLazy = lazy;
}

// Turning the list on does not collect nodes made earlier, so it must be on before the elements
// are made. Turning it off drops the list without deleting the nodes in it.
void OSLModelObject::SetUseSubModelList(bool use)
{
    if (use && !mSubModels)
        mSubModels = std::make_unique<OSLModelObjectList>();
    else if (!use)
        mSubModels.reset();
}

void OSLModelObject::AddSubModel(OSLModelObject* node)
{
    if (mSubModels && std::find(mSubModels->begin(), mSubModels->end(), node) == mSubModels->end())
        mSubModels->push_back(node);
}

void OSLModelObject::RemoveSubModel(OSLModelObject* node)
{
    if (!mSubModels)
        return;
    auto at = std::find(mSubModels->begin(), mSubModels->end(), node);
    if (at != mSubModels->end())
        mSubModels->erase(at);
}

bool OSLModelObject::IsSubModelOf(const OSLModelObject* node) const
{
    for (const OSLModelObject* up = mSuperModel; up; up = up->mSuperModel)
        if (up == node)
            return true;
    return false;
}

// Keeps both ends of the link in step: the old default loses its back pointer before the new one
// gets its own.
void OSLModelObject::SetDefaultSubModel(OSLModelObject* node)
{
    if (node == mDefaultSubModel)
        return;
    if (mDefaultSubModel)
        mDefaultSubModel->SetDefaultSuperModel(nullptr);
    mDefaultSubModel = node;
    if (node)
        node->SetDefaultSuperModel(this);
}

void OSLModelObject::SetDefaultSuperModel(OSLModelObject* node)
{
    mDefaultSuperModel = node;
}

bool OSLModelObject::IsDefaultSubModel() const
{
    if (this == sDefaultModel)
        return true;
    return mDefaultSuperModel && mDefaultSuperModel->IsDefaultSubModel();
}

// The default sub-model goes first and its errors are dropped, because this node may still know
// the answer; this node is asked only while the token is null. The finders report a miss by doing
// nothing, so an unchanged token is what raises errAENoSuchObject at the end.
void OSLModelObject::GetModelToken(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
    AEDesc& token) const
{
    const TokenState before(token);
    if (mDefaultSubModel) {
        try {
            mDefaultSubModel->GetModelToken(desiredClass, keyForm, keyData, token);
        } catch (...) {
        }
    }
    if (token.descriptorType == typeNull) {
        try {
            GetModelTokenSelf(desiredClass, keyForm, keyData, token);
        } catch (OSErr) {
            // An error code reaches the caller as it is; other exceptions become
            // errAENoSuchObject.
            throw;
        } catch (...) {
            ThrowOSErr(errAENoSuchObject);
        }
    }
    if (TokenState(token) == before)
        ThrowOSErr(errAENoSuchObject);
}

void OSLModelObject::GetModelTokenSelf(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
    AEDesc& token) const
{
    switch (keyForm) {
    case formUniqueID:
        GetSubModelByUniqueID(desiredClass, keyData, token);
        return;
    case formAbsolutePosition: {
        // An index of -1 asks for all elements and 1 or more for a single one; 0 or another
        // negative index finds nothing. The count is passed as a function, so it costs nothing
        // unless it is called.
        const int position = UAppleEventsMgr::GetAbsolutePositionIndex(keyData, [&] { return int(CountSubModels(desiredClass)); });
        if (position == -1)
            GetAllSubModels(desiredClass, token);
        else if (position >= 1)
            GetSubModelByPosition(desiredClass, position, token);
        return;
    }
    case formName: {
        unsigned char name[256];
        UExtractFromAEDesc::ThePString(keyData, name, sizeof name);
        GetSubModelByName(desiredClass, name, token);
        return;
    }
    case formPropertyID: {
        DescType property = 0;
        UExtractFromAEDesc::TheData(keyData, typeType, &property, sizeof property);
        if (OSLModelObject* node = GetModelProperty(property))
            PutInToken(node, token);
        else
            AEPropertyExists(property);
        return;
    }
    case formRelativePosition: {
        DescType relation = 0;
        UExtractFromAEDesc::TheData(keyData, typeEnumerated, &relation, sizeof relation);
        GetModelByRelativePosition(desiredClass, relation, token);
        return;
    }
    default:
        GetSubModelByComplexKey(desiredClass, keyForm, keyData, token);
    }
}

int32_t OSLModelObject::CountSubModels(DescType desiredClass) const
{
    // Elements of the default sub-model are counted in: 3 there and 2 matching here give 5.
    int32_t count = mDefaultSubModel ? mDefaultSubModel->CountSubModels(desiredClass) : 0;
    if (mSubModels)
        count += int32_t(std::count_if(mSubModels->begin(), mSubModels->end(),
            [desiredClass](const OSLModelObject* n) { return Matches(desiredClass, n); }));
    return count;
}

// Positions count matching nodes only: in a list of classes A, B, A, position 2 of class A is the
// third node. A position past the end leaves the token alone.
void OSLModelObject::GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const
{
    if (!mSubModels || position < 1)
        return;
    int seen = 0;
    for (const OSLModelObject* node : *mSubModels)
        if (Matches(desiredClass, node) && ++seen == position) {
            PutInToken(node, token);
            return;
        }
}

void OSLModelObject::GetSubModelByName(DescType desiredClass, const unsigned char* name, AEDesc& token) const
{
    if (!mSubModels)
        return;
    for (const OSLModelObject* node : *mSubModels) {
        if (!Matches(desiredClass, node))
            continue;
        unsigned char own[256];
        node->GetModelName(own);
        if (SystemEqualString(own, name, false, false)) {
            PutInToken(node, token);
            return;
        }
    }
}

void OSLModelObject::GetSubModelByUniqueID(DescType desiredClass, const AEDesc& id, AEDesc& token) const
{
    if (!mSubModels)
        return;
    // The class must match exactly, with no wildcard. It is tested first, so nodes of other
    // classes are not asked to compare, which throws in the base class.
    for (const OSLModelObject* node : *mSubModels)
        if (node->GetClass() == desiredClass && node->CompareToUniqueID(kAEOpEquals, id)) {
            PutInToken(node, token);
            return;
        }
}

void OSLModelObject::GetModelByRelativePosition(DescType desiredClass, DescType relation, AEDesc& token) const
{
    if (desiredClass != mClass)
        return;
    const OSLModelObject* container = mSuperModel ? mSuperModel : sDefaultModel;
    if (!container)
        return;
    // Before the first node comes position 0, which the base GetSubModelByPosition ignores, so
    // GetModelToken ends up reporting no such object.
    const int32_t position = container->GetPositionOfSubModel(desiredClass, this);
    if (relation == kRelationPrevious)
        container->GetSubModelByPosition(desiredClass, position - 1, token);
    else if (relation == kRelationNext)
        container->GetSubModelByPosition(desiredClass, position + 1, token);
}

void OSLModelObject::GetSubModelByComplexKey(DescType, DescType, const AEDesc&, AEDesc&) const
{
    ThrowOSErr(errAEEventNotHandled);
}

void OSLModelObject::GetAllSubModels(DescType desiredClass, AEDesc& token) const
{
    const int32_t count = CountSubModels(desiredClass);
    // A null token becomes a list even when nothing matches, so GetModelToken takes an empty list
    // as an answer.
    if (token.descriptorType == typeNull)
        ThrowIfOSErr(AECreateList(nullptr, 0, false, &token));
    for (int32_t i = 1; i <= count; ++i) {
        AEDesc element;
        GetSubModelByPosition(desiredClass, i, element);
        UAEDesc::AddDesc(&token, 0, element);
    }
}

// The inverse of GetSubModelByPosition, counting from 1 with the same match rule. A node not in
// the list throws and never gives 0.
int32_t OSLModelObject::GetPositionOfSubModel(DescType desiredClass, const OSLModelObject* node) const
{
    if (!mSubModels)
        ThrowOSErr(errAENoSuchObject);
    int32_t count = 0;
    for (const OSLModelObject* element : *mSubModels) {
        if (!Matches(desiredClass, element))
            continue;
        ++count;
        if (element == node)
            return count;
    }
    ThrowOSErr(errAENoSuchObject);
}

OSLModelObject* OSLModelObject::GetInsertionTarget(DescType position)
{
    if (mDefaultSubModel)
        if (OSLModelObject* target = mDefaultSubModel->GetInsertionTarget(position))
            return target;
    return this;
}

// Works with GetInsertionElement. For before, after and replace the node is a sibling, so its
// super-model is the container, which is null at the top of the tree; for beginning and end the
// node itself is. A null position is treated like replace.
OSLModelObject* OSLModelObject::GetInsertionContainer(DescType position)
{
    switch (position) {
    case kPositionBefore:
    case kPositionAfter:
    case kPositionReplace:
    case typeNull:
        return mSuperModel;
    case kPositionBeginning:
    case kPositionEnd:
        return this;
    default:
        ThrowOSErr(errAEEventNotHandled);
    }
}

OSLModelObject* OSLModelObject::GetInsertionElement(DescType position)
{
    switch (position) {
    case kPositionBefore:
    case kPositionAfter:
    case kPositionBeginning:
    case kPositionEnd:
        return nullptr;
    case typeNull:
    case kPositionReplace:
        return this;
    default:
        ThrowOSErr(errAEEventNotHandled);
    }
}

void OSLModelObject::GetModelName(unsigned char* buffer) const
{
    buffer[0] = 0;
}

bool OSLModelObject::CompareToModel(DescType, const OSLModelObject*) const
{
    // The base class has no way to compare, so a class that supports this or the comparisons below
    // must override them.
    ThrowOSErr(errAEEventNotHandled);
}

bool OSLModelObject::CompareToDescriptor(DescType, const AEDesc&) const
{
    ThrowOSErr(errAEEventNotHandled);
}

bool OSLModelObject::CompareToUniqueID(DescType, const AEDesc&) const
{
    ThrowOSErr(errAEEventNotHandled);
}

bool OSLModelObject::CompareProperty(DescType, DescType, const AEDesc&) const
{
    ThrowOSErr(errAEEventNotHandled);
}

OSLModelObject* OSLModelObject::GetModelPropertyAll(DescType property)
{
    if (OSLModelObject* node = GetModelProperty(property))
        return node;
    // Stands for the property when no node does, so the result is never null. Whether the object
    // has such a property is not checked here.
    return new OSLModelProperty(property, this, true);
}

void OSLModelObject::MakeSpecifier(AEDesc& specifier) const
{
    // A default sub-model does not appear in the path: it gives the specifier of the node it
    // stands in for. Other nodes nest their own part inside their super-model's, with an empty
    // container at the top.
    if (mDefaultSuperModel) {
        mDefaultSuperModel->MakeSpecifier(specifier);
        return;
    }
    AEDesc container;
    if (mSuperModel)
        mSuperModel->MakeSpecifier(container);
    MakeSelfSpecifier(container, specifier);
}

OSLModelObject* OSLModelObject::HandleCreateElementEventAll(DescType elementClass, DescType position,
    OSLModelObject* target, const AEDesc& event)
{
    // A failed try by the default sub-model is dropped and this node tries next, so only this
    // node's error reaches the caller.
    if (mDefaultSubModel) {
        try {
            return mDefaultSubModel->HandleCreateElementEventAll(elementClass, position, target, event);
        } catch (...) {
        }
    }
    return HandleCreateElementEvent(elementClass, position, target, event);
}

OSLModelObject* OSLModelObject::HandleCreateElementEvent(DescType, DescType, OSLModelObject*, const AEDesc&)
{
    ThrowOSErr(errAEEventNotHandled);
}

void OSLModelObject::Finalize()
{
    // A node that still has listed elements stays, as they point to it.
    if (IsLazy() && (!mSubModels || mSubModels->empty()))
        delete this;
}

void OSLModelObject::GetAEProperty(DescType property, const AEDesc&, AEDesc& result) const
{
    if (property == kPropertyClass) {
        ThrowIfOSErr(AECreateDesc(typeType, &mClass, sizeof mClass, &result));
        return;
    }
    if (property == kPropertyContents) {
        MakeSpecifier(result);
        return;
    }
    ThrowOSErr(errAEUnknownObjectType);
}

void OSLModelObject::SetAEProperty(DescType, const AEDesc&, AEDesc&)
{
    ThrowOSErr(errAEUnknownObjectType);
}

bool OSLModelObject::AEPropertyExists(DescType property) const
{
    // Answered without reading, since building the contents throws for a node that cannot make a
    // specifier. Other properties are probed by reading them into a scratch value, and any error
    // means no.
    if (property == kPropertyClass || property == kPropertyContents)
        return true;
    try {
        AEDesc scratch;
        GetAEProperty(property, UAppleEventsMgr::sAnyType, scratch);
        return true;
    } catch (...) {
        return false;
    }
}

void OSLModelObject::GetImportantAEProperties(AEDesc& record) const
{
    try {
        // The addition is made on a copy, so the record keeps its old value if the contents cannot
        // be made or added.
        AEDesc contents, grown;
        GetAEProperty(kPropertyContents, AEDesc(), contents);
        ThrowIfOSErr(AEDuplicateDesc(&record, &grown));
        UAEDesc::AddKeyDesc(&grown, kPropertyContents, contents);
        record = std::move(grown);
    } catch (...) {
    }
}

void OSLModelObject::MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const
{
    if (!mSuperModel)
        ThrowOSErr(errAEEventNotHandled);
    // The position is counted among nodes of the same class, so the specifier means this node only
    // while those before it stay as they are. A class whose nodes have no super-model must
    // override this to get a specifier.
    const int32_t position = mSuperModel->GetPositionOfSubModel(mClass, this);
    if (position == 0)
        ThrowOSErr(errAEEventNotHandled);
    AEDesc offset;
    ThrowIfOSErr(CreateOffsetDescriptor(position, &offset));
    ThrowIfOSErr(CreateObjSpecifier(mClass, &container, formAbsolutePosition, &offset, false, &specifier));
}

OSLModelObject* OSLModelObject::GetModelProperty(DescType) const
{
    return nullptr;
}

void OSLModelObject::SetCSModelObject(NSObject* peer)
{
    if (peer == mPeer.get())
        return;
    mPeer = NSRef<NSObject>(peer);
}

void OSLModelObject::ReleaseCSModelObject()
{
    mPeer = nullptr;
}

void OSLModelObject::PutInToken(const OSLModelObject* node, AEDesc& token)
{
    if (!node)
        ThrowOSErr(errAENoSuchObject);
    // The token holds the node's address, not a copy, and does not keep the node alive.
    AEDesc model;
    ThrowIfOSErr(AECreateDesc(typeModelToken, &node, sizeof node, &model));
    UAEDesc::AddDesc(&token, 0, model);
}

OSLModelObject* OSLModelObject::GetModelFromToken(const AEDesc& token)
{
    switch (token.descriptorType) {
    case typeModelToken: {
        OSLModelObject* node = nullptr;
        if (AEGetDescDataSize(&token) != sizeof node)
            ThrowOSErr(errAENoSuchObject);
        ThrowIfOSErr(AEGetDescData(&token, &node, sizeof node));
        // The address is looked up before it is followed, so a node deleted since the token was
        // made is refused without being touched.
        if (!LiveNodes().count(node))
            ThrowOSErr(errAENoSuchObject);
        return node;
    }
    case typeNull:
        return sDefaultModel;
    case typeAEList:
        ThrowOSErr(errAENotASingleObject);
    default:
        ThrowOSErr(errAEUnknownObjectType);
    }
}

void OSLModelObject::FinalizeLazies()
{
    // A copy is walked because deleting nodes changes sLazyModels. Newest first lets an element go
    // before its container: with P made lazy and then its element C, deleting C empties P's list,
    // so P can go in the same pass.
    const OSLModelObjectList snapshot = sLazyModels;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        // An earlier step may have deleted this node, so its address is only compared until it is
        // known to be still listed.
        if (std::find(sLazyModels.begin(), sLazyModels.end(), *it) == sLazyModels.end())
            continue;
        try {
            (*it)->Finalize();
        } catch (...) {
        }
    }
}

void OSLModelObject::AddLazy(OSLModelObject* node)
{
    sLazyModels.push_back(node);
}

void OSLModelObject::RemoveLazy(OSLModelObject* node)
{
    std::erase(sLazyModels, node);
}
