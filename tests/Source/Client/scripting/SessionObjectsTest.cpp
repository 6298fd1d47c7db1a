/*
 * Sends Apple events to the program itself and checks the value or error number of each reply
 * against the schema and catalogs of the open file. The fixture opens a copy of the primary file
 * and makes its session the one scripting works on, so document 1 is that copy. Specifiers nest
 * from the document down to tables, scripts and their properties. No window is opened, which is
 * why events that need one fail here.
 */
#include "AdminSession.h"
#include "TempDir.h"

#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNFileUser.h"
#include "scripting/CSModelDirector.h"
#include "scripting/OSLDirector.h"
#include "scripting/OSLModelObject.h"
#include "scripting/StAEDescriptor.h"
#include "scripting/UAppleEventsMgr.h"

#include "ScriptingEvents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr DescType kDocument = FourCharCode("docu");
constexpr DescType kDatabase = FourCharCode("cDB ");
constexpr DescType kTable = FourCharCode("cTBL");
constexpr DescType kScript = FourCharCode("cSCP");

// Scripting over a copy of the primary file opened in its own session.
class SessionObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSModelDirector::sharedModelDirector()->configureAppleEventHandlers();
        const auto path = dir / "Praxis.tnp12";
        std::filesystem::copy_file(TN_PRIMARY_FILE, path);
        ASSERT_FALSE(session.OpenFileUser(file, { path }));
        OSLDirector::SetAESession(&session);
    }
    void TearDown() override
    {
        // Scripting lets go of the session before the file closes and the session member is
        // destroyed. The file is null here when a test had it closed by an event.
        OSLDirector::SetAESession(nullptr);
        if (file)
            session.CloseFileUser(file);
    }

    static AEDesc Index(DescType want, AEDesc from, int32_t n)
    {
        // Positions count from 1.
        return tn::test::AESpec(want, from, formAbsolutePosition, tn::test::AEValue(typeSInt32, n));
    }
    static AEDesc Property(AEDesc of, const char (&code)[5])
    {
        return tn::test::AESpec(typeProperty, of, formPropertyID, tn::test::AEValue(typeType, FourCharCode(code)));
    }
    static std::u16string Get(const AEDesc& specifier)
    {
        const AppleEvent reply = tn::test::AESendToSelf("core", "getd", { { keyDirectObject, specifier } });
        EXPECT_EQ(tn::test::AEReplyError(reply), 0);
        AEDesc text;
        // Asks for the value coerced to Unicode text. A reply without a value gives "(none)",
        // which a comparison then shows, instead of reading an empty descriptor.
        if (AEGetParamDesc(&reply, keyDirectObject, typeUnicodeText, &text) != noErr)
            return u"(none)";
        std::u16string s(AEGetDescDataSize(&text) / 2, u'\0');
        AEGetDescData(&text, s.data(), s.size() * 2);
        return s;
    }
    static int32_t Count(const AEDesc& container, DescType classID)
    {
        const AppleEvent reply
            = tn::test::AESendToSelf("core", "cnte", { { keyDirectObject, container }, { FourCharCode("kocl"), tn::test::AEValue(typeType, classID) } });
        EXPECT_EQ(tn::test::AEReplyError(reply), 0);
        // The start value -1 survives when the reply holds no count, so a missing count cannot
        // pass for a count of 0.
        int32_t n = -1;
        AEGetParamPtr(&reply, keyDirectObject, typeSInt32, nullptr, &n, sizeof n, nullptr);
        return n;
    }

    // Members are destroyed in reverse order: the file handle first, then the session, and the
    // directory with the copy last.
    tn::test::TempDir dir;
    tn::test::AdminSession session;
    Vireo::DBFileUserPtr file;
};

TEST_F(SessionObjects, DocumentsTablesAndScriptsOfTheOpenFile)
{
    // A null descriptor as container stands for the application itself.
    EXPECT_EQ(Count(AEDesc(), kDocument), 1);
    const AEDesc document = Index(kDocument, AEDesc(), 1);
    EXPECT_EQ(Get(Property(document, "pnam")), file->GetName().str());
    const AEDesc byName = tn::test::AESpec(kDocument, AEDesc(), formName, tn::test::AEUText(file->GetName().str()));
    EXPECT_EQ(Get(Property(byName, "pnam")), file->GetName().str());

    Vireo::DBSchema& schema = file->GetSchema();
    EXPECT_EQ(Count(document, kTable), schema.GetTableAliasCatalog().GetMemberCount(false));
    // The name is given in lower case on purpose: the lookup ignores case, and the table answers
    // with its own spelling.
    const AEDesc patients = tn::test::AESpec(kTable, document, formName, tn::test::AEUText(u"patients"));
    EXPECT_EQ(Get(Property(patients, "pnam")), u"Patients");
    Vireo::DBTableProxy proxy(*file, schema.FindTableAlias(u"Patients"));
    EXPECT_EQ(Count(patients, FourCharCode("crow")), proxy.GetRowCount());
    // A table's cells are its records times its fields, so 10 records of 4 fields would count 40.
    EXPECT_EQ(Count(patients, FourCharCode("ccel")),
        proxy.GetRowCount() * int64_t(schema.GetFields(proxy.GetTable()).size()));

    // A table describes itself by name inside its document; that resolves
    // to the same table.
    StAEDescriptor token, again;
    // Resolve is called directly here, outside an event, so the test itself finalizes the lazy
    // objects left by it; the last line of the test expects none to remain.
    ASSERT_EQ(OSLDirector::Resolve(patients, token.mDesc), noErr);
    AEDesc specifier;
    OSLModelObject::GetModelFromToken(token)->MakeSpecifier(specifier);
    ASSERT_EQ(OSLDirector::Resolve(specifier, again.mDesc), noErr);
    OSLModelObject::FinalizeLazies();

    auto* solution = dynamic_cast<Vireo::TNFileUser*>(file.get());
    ASSERT_NE(solution, nullptr);
    // Without a script the key at position 1 below would name nothing.
    ASSERT_GT(solution->GetScriptCatalog().Count(), 0u);
    const uint32_t first = solution->GetScriptCatalog().GetScriptKey(1, false);
    const AEDesc script = Index(kScript, document, 1);
    EXPECT_EQ(Get(Property(script, "pnam")), solution->GetScriptCatalog().GetScript(first)->GetName().str());
    // The key travels as a double, which holds every 32-bit number exactly.
    const AEDesc byID = tn::test::AESpec(kScript, document, formUniqueID, tn::test::AEValue(typeIEEE64BitFloatingPoint, double(first)));
    EXPECT_EQ(Get(Property(byID, "pnam")), solution->GetScriptCatalog().GetScript(first)->GetName().str());
    EXPECT_TRUE(OSLModelObject::LazyModels().empty());
}

TEST_F(SessionObjects, LookupsThatFindNothingAndEventsThatCannotRun)
{
    const AEDesc document = Index(kDocument, AEDesc(), 1);
    struct Case {
        const char* what;
        AppleEvent reply;
        int32_t error;
    };
    // The events are sent while this array is initialized, in the order of its rows; the loop
    // afterwards only compares their replies.
    const Case cases[] = {
        { "second document", tn::test::AESendToSelf("core", "getd", { { keyDirectObject, Property(Index(kDocument, AEDesc(), 2), "pnam") } }),
            errAENoSuchObject },
        { "database 2 of a document", tn::test::AESendToSelf("core", "getd", { { keyDirectObject, Property(Index(kDatabase, document, 2), "pnam") } }),
            errAENoSuchObject },
        { "unknown table", tn::test::AESendToSelf("core", "getd", { { keyDirectObject, Property(tn::test::AESpec(kTable, document, formName, tn::test::AEUText(u"Nope")), "pnam") } }),
            errAENoSuchObject },
        { "table property that cannot change",
            tn::test::AESendToSelf("core", "setd", { { keyDirectObject, Property(Index(kTable, document, 1), "pnam") }, { FourCharCode("data"), tn::test::AEUText(u"x") } }),
            errAENotModifiable },
        { "find in a file without windows", tn::test::AESendToSelf("TNPR", "FIND", { { keyDirectObject, document } }),
            errAEEventFailed },
        { "save of a table goes to the application", tn::test::AESendToSelf("core", "save", { { keyDirectObject, Index(kTable, document, 1) } }),
            errAEEventFailed },
        { "save of a document goes to the application", tn::test::AESendToSelf("core", "save", { { keyDirectObject, document } }),
            errAEEventFailed },
        { "go to a file without windows", tn::test::AESendToSelf("TNPR", "GOTO", { { keyDirectObject, document } }), 0 },
        { "script of a file without windows", tn::test::AESendToSelf("misc", "dosc", { { keyDirectObject, Index(kScript, document, 1) } }),
            errAEEventNotHandled },
    };
    for (const Case& c : cases)
        EXPECT_EQ(tn::test::AEReplyError(c.reply), c.error) << c.what;

    // Database 1 of a document is the document itself.
    EXPECT_EQ(Get(Property(Index(kDatabase, document, 1), "pnam")), file->GetName().str());
}

TEST_F(SessionObjects, ClosingTheDocumentClosesTheFile)
{
    const AppleEvent reply = tn::test::AESendToSelf("core", "clos", { { keyDirectObject, Index(kDocument, AEDesc(), 1) } });
    EXPECT_EQ(tn::test::AEReplyError(reply), 0);
    EXPECT_EQ(session.GetFileUserCount(), 0u);
    // The event has closed the file already. Clearing the handle keeps TearDown from closing it a
    // second time.
    file = nullptr;
}

}

namespace {

// The application answers events that name no object; without a window
// those that need one fail, and the others succeed without doing anything.
TEST_F(SessionObjects, ApplicationEventsWithoutAWindow)
{
    AEDesc urls;
    AECreateList(nullptr, 0, false, &urls);
    const AEDesc web = tn::test::AEUText(u"https://example.org/");
    // Index 0 appends to the list.
    AEPutDesc(&urls, 0, &web);
    struct Case {
        const char* what;
        AppleEvent reply;
        int32_t error;
    };
    // The two copy events differ in their error: with a stray parameter it is errAEParamMissed,
    // not the failure for a missing window, so parameters are checked before a window is looked
    // for. Here too the events run while the array is built.
    const Case cases[] = {
        { "run", tn::test::AESendToSelf("aevt", "oapp", {}), 0 },
        { "save", tn::test::AESendToSelf("core", "save", {}), errAEEventFailed },
        { "find", tn::test::AESendToSelf("TNPR", "FIND", {}), errAEEventFailed },
        { "copy", tn::test::AESendToSelf("misc", "copy", {}), errAEEventFailed },
        { "copy with a stray parameter", tn::test::AESendToSelf("misc", "copy", { { FourCharCode("xtra"), web } }),
            errAEParamMissed },
        { "do script by name", tn::test::AESendToSelf("misc", "dosc", { { keyDirectObject, tn::test::AEUText(u"Start") } }), 0 },
        { "do script of nothing", tn::test::AESendToSelf("misc", "dosc", {}), errAENoSuchObject },
        { "another scheme's address", tn::test::AESendToSelf("GURL", "GURL", { { keyDirectObject, urls } }), 0 },
        { "sort without a direct object", tn::test::AESendToSelf("DATA", "SORT", {}), errAEEventNotHandled },
    };
    for (const Case& c : cases)
        EXPECT_EQ(tn::test::AEReplyError(c.reply), c.error) << c.what;
}

}
