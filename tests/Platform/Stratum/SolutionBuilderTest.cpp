/*
 * Builds solution files from XML descriptions and checks them by opening them in a fresh session.
 * A builder takes handlers for additional elements and for the end of the build, then
 * BuildFromText writes the file or returns an error, with the explanation in GetMessage. Handlers
 * must be registered before the build starts. A refused build must leave no file at the target
 * path, which the failing cases check. The last test follows automatic login from a file without a
 * password to one that has gained one.
 */
#include "StratumFixture.h"

#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSolutionBuilder.h"
#include "Stratum/DBUserAccountCatalog.h"

using namespace Vireo;

namespace {

// Shared by two tests, which both register a handler for the note element, as an element nobody
// knows is an error. The XML entities are decoded before a formula is parsed, so Label reads Name
// & " (" & Age & ")". The records give no Id, which leaves it to the serial option.
const char* kSolution = R"(<?xml version="1.0"?>
<solution account="Owner" password="pw">
  <table name="People">
    <field name="Name" type="text" indexed="yes"/>
    <field name="Id" type="number" serial="yes"/>
    <field name="Age" type="number" validation="Age &lt; 150"/>
    <field name="Photo" type="container"/>
    <field name="Label" kind="calculation" type="text" formula="Name &amp; &quot; (&quot; &amp; Age &amp; &quot;)&quot;"/>
    <field name="Oldest" kind="summary" op="maximum" of="Age"/>
    <record><value field="Name">Anna</value><value field="Age">34</value></record>
    <record><value field="Name">Bruno</value><value field="Age">51</value></record>
  </table>
  <table name="Pets">
    <field name="Owner" type="text"/>
    <record><value field="Owner">Anna</value></record>
  </table>
  <occurrence name="Owners" table="People"/>
  <relationship left="People" right="Pets"><match left="Name" op="=" right="Owner"/></relationship>
  <valuelist name="Kinds"><value>cat</value><value>dog</value></valuelist>
  <account name="clerk" password="c" privileges="[Data Entry Only]"/>
  <function name="Twice" parameters="x">x * 2</function>
  <note text="handled by a registered element"/>
</solution>)";

}

TEST(DBSolutionBuilderTest, MakesAFileFromADescription)
{
    tn::test::TempDir dir;
    DBSolutionBuilder b;
    int notes = 0;
    b.RegisterElement("note", [&](DBSolutionBuilder&, const DBSolutionBuilder::Element& e) -> DBError {
        // The comparison adds 1 only when the attribute arrived with text, so a count of 1 shows
        // both that the handler ran and that it could read the element.
        notes += e.Attr("text").size() > 0;
        return {};
    });
    ASSERT_FALSE(b.BuildFromText(kSolution, dir / "s.tnp12")) << b.GetMessage();
    EXPECT_EQ(notes, 1);

    DBSession s;
    DBFileUserPtr u;
    // Logging in as clerk proves that the described account and its password were created; its
    // data entry privileges are why global access is false.
    ASSERT_FALSE(s.OpenFileUser(u, { dir / "s.tnp12" }, nullptr, DBAuthenticationInfo(u"clerk", u"c")));
    EXPECT_FALSE(u->HasGlobalAccess());
    DBSchema& schema = u->GetSchema();
    uint64_t people = schema.FindTableAlias(u"People");
    DBTableProxy p(*u, people);
    EXPECT_EQ(p.GetRowCount(), 2);
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(p, all));
    DBData d;
    uint64_t label = schema.FindField(p.GetTable(), u"Label");
    // Records are numbered in the order described, so record 1 is Anna, aged 34, and the formula
    // gives "Anna (34)".
    ASSERT_FALSE(p.GetField(1, label, 1, d));
    EXPECT_EQ(d.GetText(), u"Anna (34)");
    // Bruno is the second record, so the serial field gave him 2.
    ASSERT_FALSE(p.GetField(2, schema.FindField(p.GetTable(), u"Id"), 1, d));
    EXPECT_EQ(d.GetNumber(), 2);
    // The summary covers the whole row set: the larger of 34 and 51.
    ASSERT_FALSE(all->GetSummary(schema.FindField(p.GetTable(), u"Oldest"), d));
    EXPECT_EQ(d.GetNumber(), 51);
    EXPECT_TRUE(schema.FindTableAlias(u"Owners"));
    DBCalcFormula f;
    // For record 1, Twice gives 34 * 2 = 68 and the relationship finds one pet owned by Anna, so
    // joining the texts "68" and "1" gives "681".
    ASSERT_FALSE(f.Parse(u"Twice ( Age ) & Count ( Pets::Owner )", people, schema));
    ASSERT_FALSE(f.Evaluate(*u, 1, d));
    EXPECT_EQ(d.GetAsText(), u"681");
}

// Finish handlers run once, after every element, inside the build: what
// they write is kept, and their error leaves no file.
TEST(DBSolutionBuilderTest, FinishHandlersRunOnceAtTheEnd)
{
    tn::test::TempDir dir;
    // Both passes build the same description, so the outcome differs only by the error of the
    // second handler.
    for (bool fail : { false, true }) {
        DBSolutionBuilder b;
        int notes = 0;
        std::vector<int> seen;
        b.RegisterElement("note", [&](DBSolutionBuilder&, const DBSolutionBuilder::Element&) -> DBError {
            ++notes;
            return {};
        });
        b.AddFinishHandler([&](DBSolutionBuilder& builder, const DBSolutionBuilder::Element&) -> DBError {
            // The two handlers record the note count with opposite signs, so { 1, -1 } shows that
            // each ran once, in the order added, and after the note element.
            seen.push_back(notes);
            uint64_t table = 0;
            return builder.GetFileUser().GetSchema().CreateTable(u"Made at the end", table);
        });
        b.AddFinishHandler([&](DBSolutionBuilder& builder, const DBSolutionBuilder::Element& root) -> DBError {
            seen.push_back(-notes);
            // By now the first handler has created its table, so a refusal here has to discard
            // work already done.
            return fail ? builder.Fail(root, "refused at the end") : DBError();
        });
        std::filesystem::path out = dir / (fail ? "refused.tnp12" : "kept.tnp12");
        DBError e = b.BuildFromText(kSolution, out);
        EXPECT_EQ(seen, (std::vector<int> { 1, -1 }));
        if (fail) {
            EXPECT_TRUE(e);
            EXPECT_NE(b.GetMessage().find("refused at the end"), std::string::npos) << b.GetMessage();
            EXPECT_FALSE(std::filesystem::exists(out));
            continue;
        }
        ASSERT_FALSE(e) << b.GetMessage();
        DBSession s;
        DBFileUserPtr u;
        ASSERT_FALSE(s.OpenFileUser(u, { out }, nullptr, DBAuthenticationInfo(u"Owner", u"pw")));
        EXPECT_TRUE(u->GetSchema().FindTable(u"Made at the end"));
    }
}

TEST(DBSolutionBuilderTest, ErrorsNameTheLineAndLeaveNoFile)
{
    struct Case {
        const char* xml;
        // A part of the expected message, not all of it.
        const char* message;
    };
    const Case cases[] = {
        { "<solution><table name=\"T\"><field name=\"F\" type=\"colour\"/></table></solution>", "line 1: unknown field type" },
        { "<solution>\n<table name=\"T\"><field name=\"F\" formula=\"F &amp;\" kind=\"calculation\"/></table></solution>", "line 2: formula" },
        { "<solution><table name=\"T\"><field name=\"N\" type=\"number\"/><record><value field=\"N\">abc</value></record></table></solution>", "does not fit" },
        { "<solution><relationship left=\"A\" right=\"B\"/></solution>", "unknown occurrence" },
        { "<solution><layout/></solution>", "unknown element <layout>" },
        { "<solution><table name=\"T\"></solution>", "not well-formed" },
        { "<other/>", "root element" },
        // Entities are never expanded: a DTD is refused.
        { "<!DOCTYPE s [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><solution><table name=\"&b;\"/></solution>", "DTD" },
    };
    for (const auto& c : cases) {
        // A new folder for each case, so a file left by one cannot affect the check of another.
        tn::test::TempDir dir;
        DBSolutionBuilder b;
        DBError e = b.BuildFromText(c.xml, dir / "x.tnp12");
        EXPECT_TRUE(e) << c.xml;
        EXPECT_NE(b.GetMessage().find(c.message), std::string::npos) << b.GetMessage();
        EXPECT_FALSE(std::filesystem::exists(dir / "x.tnp12")) << c.xml;
    }
}

namespace {

// Counts the times the engine asked for credentials.
class CountingSession : public DBSession {
public:
    int asked = 0;
    DBAuthenticationInfo answer;
    DBError Authenticate(const DBError&, LoginFlags, const std::filesystem::path&, DBAuthenticationInfo& info,
        unistring*&, int) override
    {
        // Counted before the answer is looked at, so a cancelled request counts as well.
        ++asked;
        // With no answer set, the session acts like a user who dismisses the login, and opening
        // ends with kCancelled.
        if (answer.IsEmpty())
            return DBError(DBErr::kCancelled);
        info = answer;
        return {};
    }
};

}

TEST(DBSolutionBuilderTest, AFileThatOpensByItselfAsksOnlyOnceItsAccountHasAPassword)
{
    tn::test::TempDir dir;
    auto path = dir / "auto.tnp12";
    DBSolutionBuilder b;
    // Automatic login is accepted here because the account's password is empty.
    ASSERT_FALSE(b.BuildFromText(R"(<solution account="Admin" password="" autologin="yes"/>)", path)) << b.GetMessage();

    CountingSession s;
    DBFileUserPtr user;
    ASSERT_FALSE(s.OpenFileUser(user, { path }));
    // The file opened without credentials and without a request for them.
    EXPECT_EQ(s.asked, 0);
    EXPECT_EQ(user->GetAccountName(), u"Admin");
    EXPECT_TRUE(user->HasGlobalAccess());

    // Once its account has a password, the file no longer opens by itself.
    DBUserAccountCatalog accounts(user->GetFile());
    ASSERT_FALSE(accounts.SetPassword(u"Admin", u"now-secret"));
    // Closed so that the next session has to log in anew.
    ASSERT_FALSE(s.CloseFileUser(user));

    CountingSession later;
    // The automatic login no longer fits, so the engine asks once, gets no answer and gives up.
    EXPECT_EQ(later.OpenFileUser(user, { path }).Code(), DBErr::kCancelled);
    EXPECT_EQ(later.asked, 1) << "a failed automatic login is not shown as a wrong password";
    // The same session can try again: Authenticate now hands over this name and password.
    later.answer = DBAuthenticationInfo(u"Admin", u"now-secret");
    ASSERT_FALSE(later.OpenFileUser(user, { path }));
    later.CloseFileUser(user);

    tn::test::TempDir other;
    DBSolutionBuilder refused;
    // Asking for automatic login on an account that has a password is refused when the file is
    // built.
    EXPECT_TRUE(refused.BuildFromText(R"(<solution account="Admin" password="pw" autologin="yes"/>)", other / "x.tnp12"));
    EXPECT_FALSE(std::filesystem::exists(other / "x.tnp12"));
}
