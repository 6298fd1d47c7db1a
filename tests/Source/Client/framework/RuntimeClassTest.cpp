/*
 * Checks the run-time class records: their fields, casts along the base chain, creation of
 * objects, and look-up by name. A small family of test classes supplies a parent, two siblings and
 * a class known to both the global list and the X-layer list. Hand-made records add duplicate
 * names. Records are registered during static initialisation, in the order of their definitions in
 * this file, and the look-up tests depend on that order.
 */
#include "framework/CMacCmdTarget.h"
#include "framework/CMacObject.h"
#include "framework/XRTClassInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class RtShape : public CMacObject {
    MAC_DECLARE_DYNAMIC(RtShape)
};

class RtCircle : public RtShape {
    MAC_DECLARE_DYNCREATE(RtCircle)
public:
    int radius = 7;
};

class RtSquare : public RtShape {
    MAC_DECLARE_DYNAMIC(RtSquare)
};

class RtLayerMenu : public CMacObject {
    MAC_DECLARE_DYNCREATE(RtLayerMenu)
    X_DECLARE_RTCLASSINFO(RtLayerMenu)
};

}

MAC_IMPLEMENT_DYNAMIC(RtShape, CMacObject)
MAC_IMPLEMENT_DYNCREATE(RtCircle, RtShape)
MAC_IMPLEMENT_DYNAMIC(RtSquare, RtShape)

namespace {

// Two records of one name, registered in this order: the global list must
// answer the first.
CMacRuntimeClass gTwinFirst { "RtTwin", 1, 0xFFFF, nullptr, &CMacObject::classCMacObject, nullptr };
// The values 1 and 2 differ only to tell the twins apart; the look-up test compares addresses.
CMacRuntimeClass gTwinSecond { "RtTwin", 2, 0xFFFF, nullptr, &CMacObject::classCMacObject, nullptr };
MAC_CLASSINIT gTwinFirstInit(&gTwinFirst);
MAC_CLASSINIT gTwinSecondInit(&gTwinSecond);

// A global-list record that shares its name with an X-layer class.
CMacRuntimeClass gShadow { "RtLayerMenu", 3, 0xFFFF, nullptr, &CMacObject::classCMacObject, nullptr };
MAC_CLASSINIT gShadowInit(&gShadow);

}

// Must stay below gShadowInit. Were it moved above, the class's own record would be registered
// first and the global list would no longer answer the shadow.
MAC_IMPLEMENT_DYNCREATE(RtLayerMenu, CMacObject)
X_IMPLEMENT_RTCLASSINFO(RtLayerMenu)

TEST(RuntimeClass, RecordsCarryNameSizeSchemaAndBase)
{
    const CMacRuntimeClass& r = RtCircle::classRtCircle;
    EXPECT_STREQ(r.m_lpszClassName, "RtCircle");
    EXPECT_EQ(r.m_nObjectSize, static_cast<int32_t>(sizeof(RtCircle)));
    EXPECT_EQ(r.m_wSchema, 0xFFFFu);
    EXPECT_EQ(r.m_pBaseClass, &RtShape::classRtShape);
    EXPECT_EQ(CMacObject::classCMacObject.m_pBaseClass, nullptr);
    EXPECT_EQ(CMacCmdTarget::classCMacCmdTarget.m_pBaseClass, &CMacObject::classCMacObject);
}

TEST(RuntimeClass, DownCastFollowsTheBaseChainByIdentity)
{
    RtCircle circle;
    // The chain of the circle is RtCircle, RtShape, CMacObject. CMacCmdTarget and the twin also
    // have CMacObject as base but are not on that chain, so a shared ancestor is not enough for a
    // match.
    struct Case {
        CMacRuntimeClass* wanted;
        bool found;
    } cases[] = {
        { MAC_RUNTIME_CLASS(RtCircle), true },
        { MAC_RUNTIME_CLASS(RtShape), true },
        { MAC_RUNTIME_CLASS(CMacObject), true },
        { MAC_RUNTIME_CLASS(RtSquare), false },
        { MAC_RUNTIME_CLASS(CMacCmdTarget), false },
        { &gTwinFirst, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted->m_lpszClassName);
        EXPECT_EQ(CMacDynamicDownCast(c.wanted, &circle), c.found ? &circle : nullptr);
        EXPECT_EQ(circle.IsKindOf(c.wanted), c.found);
    }

    RtShape shape;
    EXPECT_EQ(CMacDynamicDownCast(MAC_RUNTIME_CLASS(RtCircle), &shape), nullptr) << "a base is not its derived class";
    RtSquare square;
    EXPECT_EQ(MAC_DYNAMIC_DOWNCAST(RtCircle, &square), nullptr) << "a sibling is not the class";
    EXPECT_EQ(CMacDynamicDownCast(MAC_RUNTIME_CLASS(RtCircle), nullptr), nullptr);
    // The pointer is first widened to the root class, so the cast has to recover the derived type
    // before radius can be read.
    EXPECT_EQ(MAC_DYNAMIC_DOWNCAST(RtCircle, static_cast<CMacObject*>(&circle))->radius, 7);
}

TEST(RuntimeClass, CreateObjectRunsTheDefaultConstructorOrAnswersNull)
{
    // The caller owns the new object, here through the unique_ptr.
    std::unique_ptr<CMacObject> made(RtCircle::classRtCircle.CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), &RtCircle::classRtCircle);
    // RtShape is declared with the DYNAMIC macro rather than DYNCREATE, so its record cannot make
    // an object and answers null.
    EXPECT_EQ(RtShape::classRtShape.CreateObject(), nullptr);
    EXPECT_EQ(CMacObject::classCMacObject.CreateObject(), nullptr);
}

TEST(RuntimeClass, NameLookUpIsExactAndPrefersTheFirstRegistered)
{
    EXPECT_EQ(MacStrToClass("RtSquare"), &RtSquare::classRtSquare);
    EXPECT_EQ(MacStrToClass("CMacObject"), &CMacObject::classCMacObject);
    EXPECT_EQ(MacStrToClass("CMacCmdTarget"), &CMacCmdTarget::classCMacCmdTarget);
    // Case counts and a part of a name does not match. A null name is accepted and finds nothing.
    EXPECT_EQ(MacStrToClass("rtsquare"), nullptr);
    EXPECT_EQ(MacStrToClass("RtSquar"), nullptr);
    EXPECT_EQ(MacStrToClass("NoSuchClass"), nullptr);
    EXPECT_EQ(MacStrToClass(nullptr), nullptr);
    EXPECT_EQ(MacStrToClass("RtTwin"), &gTwinFirst);
}

TEST(RuntimeClass, XLayerListIsAskedBeforeTheGlobalList)
{
    // One name gives two answers: the X-layer list holds the class's real record, while the global
    // list finds the shadow.
    EXPECT_EQ(XStrToClass("RtLayerMenu"), &RtLayerMenu::classRtLayerMenu);
    EXPECT_EQ(MacStrToClass("RtLayerMenu"), &gShadow) << "the global list holds the shadow, registered first";
    EXPECT_EQ(XStrToClass("RtCircle"), &RtCircle::classRtCircle) << "falls back to the global list";
    EXPECT_EQ(XStrToClass("RTLAYERMENU"), nullptr);
}
