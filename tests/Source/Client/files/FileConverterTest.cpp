/*
 * Runs the file converter on engine files built on the spot and checks the copies it writes, the
 * codes it returns and the log it keeps. A source is created through a session in the current
 * format, given whatever older content the test is about, and then stamped with an older version
 * number, which is what selects the conversion steps. Sources are closed before their bytes are
 * taken, except in the journal test, where an open writer is the point. Results are read back
 * three ways: raw keys through HBFile, whole catalogs through TNSolutionStore, and stored XML
 * through sqlite3 and xmllint. Expected values come in pairs, before and after, so that versions
 * on the far side of a limit can be checked to stay unchanged.
 */
#include "files/DBFileConverter.h"

#include "Plinth/Task.h"
#include "Stratum/DBAuthFileCatalog.h"
#include "Stratum/DBFileReference.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSession.h"
#include "Stratum/HBAbstractKey.h"
#include "Stratum/HBFile.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/TNCustomMenuCatalog.h"
#include "Trellis/TNCustomMenuSetCatalog.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNSolutionStore.h"
#include "Trellis/TextLayoutObject.h"

#include "CommandOutput.h"
#include "OldLayoutFile.h"
#include "SqliteCli.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace Vireo;

TEST(FileConverter, ConverterBringsOldFilesToTheCurrentFormat)
{
    tn::test::TempDir dir;
    {
        // The inner scope drops the user and then the session before the converter opens the file;
        // nothing in this test closes the user explicitly.
        DBSession s;
        DBFileUserPtr u;
        // The calls return an error object that tests true on failure, so ASSERT_FALSE around a
        // call reads as "this succeeded" here and in the tests below.
        ASSERT_FALSE(s.CreateFileUser(u, dir / "old.tnp12", DBAuthenticationInfo(u"Admin", u"pw")));
        // Only the stored number changes; the content stays what the current code wrote. The
        // conversion is therefore chosen by the number alone.
        ASSERT_FALSE(u->GetHBFile().SetVersion(1207));
    }
    DBFileConverter conv(dir / "old.tnp12", dir / "new.tnp12");
    ASSERT_FALSE(conv.Convert());
    int16_t version = 0;
    // The source still reads 1207 after the conversion, which shows that the new number went to
    // the destination only.
    ASSERT_FALSE(HBFile::ReadVersion(dir / "old.tnp12", version));
    EXPECT_EQ(version, 1207);
    ASSERT_FALSE(HBFile::ReadVersion(dir / "new.tnp12", version));
    EXPECT_EQ(version, HBFile::kCurrentVersion);
    // new.tnp12 has just been brought to the current version, so this also pins down that a file
    // needing no conversion is refused with 806, the same code the junk file gets below.
    EXPECT_EQ(DBFileConverter(dir / "new.tnp12", dir / "again.tnp12").Convert().Code(), 806);
    // The temporary stream is destroyed at the end of the statement, which writes the 200 bytes
    // out before the converter looks at the file.
    std::ofstream(dir / "junk.tnp12") << std::string(200, 'j');
    EXPECT_EQ(DBFileConverter(dir / "junk.tnp12", dir / "x.tnp12").Convert().Code(), 806);
    // The source is convertible, as the first call proved; what differs now is that new.tnp12
    // exists. An existing destination gives 807, so this line depends on the earlier conversion
    // having run.
    EXPECT_EQ(DBFileConverter(dir / "old.tnp12", dir / "new.tnp12").Convert().Code(), 807);
}

namespace {

// Reads in binary mode so that no byte is translated, up to the default-made iterator that marks
// the end. A file that cannot be opened gives an empty string rather than an error, so a
// comparison of two results proves something only if the file is known to exist.
std::string Bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An engine file that says it was written by the given version.
void MakeFileOfVersion(const std::filesystem::path& path, int16_t version)
{
    DBSession s;
    DBFileUserPtr u;
    // A failed ASSERT leaves only this helper, not the test that called it; the caller goes on and
    // fails at its own checks.
    ASSERT_FALSE(s.CreateFileUser(u, path, DBAuthenticationInfo(u"Admin", u"pw")));
    // Conversion of files up to 1203 looks for the older privileges: the test
    // ExtendedPrivilegesOfOlderFiles expects code 10 for a 1203 file without the mobile one.
    // Without this step the older cases would stop there instead of converting.
    if (version <= 1203)
        tn::test::AddOlderPrivileges(u->GetFile());
    // The number is stamped last, after the session has finished adding content under the current
    // version.
    ASSERT_FALSE(u->GetHBFile().SetVersion(version));
    // Closing matters to callers that take the file's bytes next: with a SQLite write-ahead
    // journal, changes can sit beside the main file until the last connection closes.
    ASSERT_FALSE(s.CloseFileUser(u));
}

// Cancels when the conversion reaches the given percent.
class CancellingHandler : public TaskHandler {
public:
    explicit CancellingHandler(int cancelAt) : m_cancelAt(cancelAt) {}
    // The comparison is "less than", so progress that jumps past the mark still cancels: with 5, a
    // value of 4 continues, while 5 or 8 stops. With 0 the first question asked at progress 0
    // already cancels.
    bool Continue(Task* task) override { return task->GetCurrentValue() < m_cancelAt; }

private:
    int m_cancelAt;
};

}

// Files of versions 7 to 1207 convert to the current version with its
// description; others are refused before anything is written. The source's
// bytes never change, and the log tells the version found and the outcome.
TEST(FileConverter, ConverterRunsTheVersionStepsAndLeavesTheSourceAlone)
{
    tn::test::TempDir dir;
    // The last field is the version as the log words it: stored version 7 appears as "7.0" and
    // 1207 as "1207.0".
    struct Case { int16_t version; int16_t code; const char* found; };
    // 7 and 1207 are the ends of the convertible range, and 6 and 1208 lie just outside it. 1203
    // and 1204 sit on either side of a limit inside the converter.
    const Case cases[] = {
        { 6, 806, "6.0" }, { 7, 0, "7.0" }, { 1200, 0, "1200.0" }, { 1203, 0, "1203.0" },
        { 1204, 0, "1204.0" }, { 1207, 0, "1207.0" }, { 1208, 806, "1208.0" },
    };
    for (const Case& c : cases) {
        // File names carry the version, giving "v7.tnp12", "v7 new.tnp12" and "v7.log", so no case
        // meets the destination of an earlier one and gets 807 for it.
        const std::string stem = "v" + std::to_string(c.version);
        const auto source = dir / (stem + ".tnp12"), dest = dir / (stem + " new.tnp12"), log = dir / (stem + ".log");
        MakeFileOfVersion(source, c.version);
        const std::string before = Bytes(source);
        DBFileConverter::AppInterface app(log, true);
        // The converter is handed a pointer to the interface, so app is declared first and is
        // destroyed after it.
        DBFileConverter converter(source, dest, &app);
        EXPECT_EQ(converter.Convert().Code(), c.code) << c.version;
        // The interface is still alive when the log is read through a separate stream; without the
        // flush, lines could still be waiting in the logger's buffer.
        app.GetLogger().Flush();
        EXPECT_EQ(Bytes(source), before) << c.version;
        const std::string text = Bytes(log);
        // Looked for before the cases split, because refused files must log their version too. For
        // 6 the text is "version 6.0 (stored version 6)".
        EXPECT_NE(text.find(std::string("version ") + c.found + " (stored version " + std::to_string(c.version) + ")"),
            std::string::npos) << text;
        if (c.code) {
            // A refusal must not even create an empty destination. There is then nothing to open,
            // so the case ends here.
            EXPECT_FALSE(std::filesystem::exists(dest)) << c.version;
            EXPECT_NE(text.find("The file was not converted."), std::string::npos) << text;
            continue;
        }
        EXPECT_NE(text.find("The file was converted."), std::string::npos) << text;
        HBFile converted(dest);
        int16_t version = 0;
        // The second argument receives the version stored in the opened file, so one call checks
        // both that the result opens and what number it carries.
        ASSERT_FALSE(converted.Open(HBFile::kReadOnly, &version));
        EXPECT_EQ(version, HBFile::kCurrentVersion);
        std::vector<uint8_t> description;
        // The description is stored as plain bytes and compared as such, without going through a
        // session.
        ASSERT_FALSE(converted.Get(KStatus + KDescription, description));
        EXPECT_EQ(std::string(description.begin(), description.end()), "15.0");
    }
}

// Files older than 11 gain the id other files authorize them by, unless
// they hold one; later files are left as they are.
TEST(FileConverter, OldestFilesGainTheirAuthorizationId)
{
    tn::test::TempDir dir;
    // A recognisable pattern: an id that was replaced or reordered on the way cannot equal it by
    // chance.
    const DBAuthFileCatalog::UUID kept { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
    const struct {
        int16_t version;
        std::vector<uint8_t> stored; // empty: none
        // The struct has no name, so its enumerators are reached through an element, as in
        // cases[0].kNew, even inside the array's own initialiser. Only the constant is used there;
        // no element is read. Versions 10 and 11 stand on the two sides of the limit: 10 is still
        // looked at, 11 is left without an id.
        enum { kKept, kNew, kNone } expect;
    } cases[] = {
        { 7, {}, cases[0].kNew },
        { 7, std::vector<uint8_t>(16, 0), cases[0].kNew },
        { 10, { kept.begin(), kept.end() }, cases[0].kKept },
        { 11, {}, cases[0].kNone },
    };
    // Collects the newly made ids for the comparison after the loop.
    std::vector<DBAuthFileCatalog::UUID> made;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        // Names come from the index and not from the version, because two cases share version 7
        // and would otherwise use the same files.
        const auto source = dir / ("a" + std::to_string(i) + ".tnp12"), dest = dir / ("a" + std::to_string(i) + " new.tnp12");
        MakeFileOfVersion(source, c.version);
        if (!c.stored.empty()) {
            // Written as a raw key after the session has closed the file. The handle goes out of
            // scope before the conversion starts.
            HBFile f(source);
            ASSERT_FALSE(f.Open(HBFile::kReadWrite));
            ASSERT_FALSE(f.Put(KAuthFileCatalog + KIndex, c.stored));
        }
        ASSERT_FALSE(DBFileConverter(source, dest).Convert());
        HBFile converted(dest);
        ASSERT_FALSE(converted.Open(HBFile::kReadOnly));
        DBAuthFileCatalog::UUID id {};
        // GetUUID reports by its result whether an id is stored, which is what tells the kNone
        // case from the others.
        const bool has = DBAuthFileCatalog(converted).GetUUID(id);
        EXPECT_EQ(has, c.expect != c.kNone);
        if (c.expect == c.kKept) {
            EXPECT_EQ(id, kept);
        }
        if (c.expect == c.kNew) {
            // The upper four bits of a UUID's seventh byte give its version, and 4 means randomly
            // made: a byte of 0x4A shifted right by 4 gives 4.
            EXPECT_EQ(id[6] >> 4, 4);
            made.push_back(id);
        }
    }
    // An ASSERT, because the next line indexes both elements. The two come from the version 7
    // cases, the only ones that expect a new id.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NE(made[0], made[1]) << "each file its own id";
}

// The copy takes what the write-ahead journal of a file still open holds;
// a cancelled or failed conversion leaves no half-converted file behind.
TEST(FileConverter, ConverterCopiesTheJournalAndCleansUpAfterItself)
{
    tn::test::TempDir dir;
    const auto source = dir / "open.tnp12";
    MakeFileOfVersion(source, 1200);
    // This handle stays open across the first conversion on purpose. Closing it would let SQLite
    // move the journal into the main file, and the test would no longer show that the journal is
    // read.
    HBFile writer(source);
    ASSERT_FALSE(writer.Open(HBFile::kReadWrite));
    const HBAbstractKey key = KTemp + KOne;
    ASSERT_FALSE(writer.Put(key, { 'k', 'e', 'p', 't' }));
    // Checks the precondition: if the value had already gone into the main file, the copy would
    // hold it without the converter having dealt with the journal.
    ASSERT_TRUE(std::filesystem::exists(dir / "open.tnp12-wal"));
    {
        DBFileConverter::AppInterface app(dir / "a.log", true);
        ASSERT_FALSE(DBFileConverter(source, dir / "copy.tnp12", &app).Convert());
        HBFile copy(dir / "copy.tnp12");
        ASSERT_FALSE(copy.Open(HBFile::kReadOnly));
        std::vector<uint8_t> value;
        ASSERT_FALSE(copy.Get(key, value));
        EXPECT_EQ(std::string(value.begin(), value.end()), "kept");
    }
    // The cancelled runs below use the source without a writer, so the side files looked for there
    // can only concern the destination.
    writer.Close();
    // The marks stop the work at its start, early on and half way, so the cleanup is tried with
    // different amounts already done.
    for (int cancelAt : { 0, 5, 50 }) {
        CancellingHandler handler(cancelAt);
        // Handler, interface and converter depend on each other by pointer, in this order of
        // declaration; the handler therefore outlives both.
        DBFileConverter::AppInterface app(dir / "c.log", true, &handler);
        const auto dest = dir / ("cancelled " + std::to_string(cancelAt) + ".tnp12");
        EXPECT_EQ(DBFileConverter(source, dest, &app).Convert().Code(), DBErr::kCancelled) << cancelAt;
        EXPECT_FALSE(std::filesystem::exists(dest)) << cancelAt;
        // SQLite keeps its journal beside the database under the name with "-wal" added, so
        // removing the main file alone would leave this one behind.
        EXPECT_FALSE(std::filesystem::exists(dest.string() + "-wal")) << cancelAt;
    }
}


namespace {

// The layouts and scripts a file stores.
struct StoredSolution {
    TNLayoutCatalog layouts;
    TNScriptCatalog scripts;
};

// Opens the file in a session of its own, loads it and closes it again, so callers work on
// catalogs in memory and may convert or reopen the file at once. It returns a value, which rules
// out ASSERT; a failed open is recorded by EXPECT and gives empty catalogs.
StoredSolution LoadStored(const std::filesystem::path& file)
{
    DBSession s;
    DBFileUserPtr u;
    StoredSolution out;
    EXPECT_FALSE(s.OpenFileUser(u, { file }, nullptr, DBAuthenticationInfo(u"Admin", u"pw")));
    if (!u)
        return out;
    // Load fills four catalogs together. The menus and menu sets are needed only to make the call
    // and are dropped on return.
    TNCustomMenuCatalog menus;
    TNCustomMenuSetCatalog sets;
    EXPECT_FALSE(TNSolutionStore::Load(*u, out.layouts, out.scripts, menus, sets));
    s.CloseFileUser(u);
    return out;
}

// The paths of the script's first two steps.
std::vector<std::string> StepPaths(const std::filesystem::path& file)
{
    // The loop collects the path list of each step of the script "Copies", in order; with no such
    // script the result is empty and fails the comparison. The loaded catalogs are a temporary
    // that is gone once the script is found, so the code relies on the returned pointer to keep
    // the script alive.
    std::vector<std::string> paths;
    if (auto script = LoadStored(file).scripts.FindScriptByName(u"Copies"))
        for (const TNScriptStep& step : script->GetSteps())
            paths.push_back(step.GetTextData(TNScriptStep::kPathList).ToUTF8());
    return paths;
}

}

// Files up to 1205 name older files by their old extensions in script
// steps; the conversion gives them the current ones, in any letter case,
// and leaves steps that name their own files alone. Their file references
// lose the extensions of the files they name; an ODBC reference keeps its
// data source.
TEST(FileConverter, ScriptPathsTakeTheCurrentExtensions)
{
    // Entries are separated by carriage returns. "Old.QP7" becomes "Old" and "Archive.tnp" becomes
    // "Archive"; "Plain" has nothing to lose, and in "a.b/c" the dot belongs to a folder, so the
    // entry stays whole.
    const std::string olderReference = "file:Old.QP7\rfilelinux:/srv/Archive.tnp\rfile:Plain\rfile:a.b/c";
    const std::string currentReference = "file:Old\rfilelinux:/srv/Archive\rfile:Plain\rfile:a.b/c";
    // Returns two strings: the path list of the reference "Archive" and the data source name of
    // "Referrals". Both return statements spell out the same vector type, since the lambda's
    // result type is deduced from them.
    const auto references = [](const std::filesystem::path& path) {
        DBSession s;
        DBFileUserPtr u;
        EXPECT_FALSE(s.OpenFileUser(u, { path }, nullptr, { u"Admin", u"pw" }));
        if (!u)
            return std::vector<std::string>();
        DBFileRefCatalog catalog(u->GetFile());
        DBFileReference files(catalog, catalog.FindByName(u"Archive"));
        DBFileReference odbc(catalog, catalog.FindByName(u"Referrals"));
        EXPECT_FALSE(files.Open());
        EXPECT_FALSE(odbc.Open());
        std::vector<std::string> out { files.GetUniversalPathListAsString(u"\r").ToUTF8(), odbc.GetDsn().ToUTF8() };
        // The references were opened only to be read, so they are let go without a commit before
        // the session closes the file.
        files.Abort();
        odbc.Abort();
        s.CloseFileUser(u);
        return out;
    };
    tn::test::TempDir dir;
    // Traced against the next line: ".QP7" and ".tnp" become ".tnp12", ".qpsl" becomes ".tnpsl".
    // "Kept.tnp12" begins like ".tnp" but must not be extended again, "$path" is a variable
    // without an extension, and "a.b/c" has its dot in a folder name.
    const std::string older = "file:Old.QP7\rfilelinux:/tmp/snap.qpsl\rfile:Kept.tnp12\rfile:Plain.tnp\r$path\rfile:a.b/c";
    const std::string current = "file:Old.tnp12\rfilelinux:/tmp/snap.tnpsl\rfile:Kept.tnp12\rfile:Plain.tnp12\r$path\rfile:a.b/c";
    // 1205 is the last version whose paths are rewritten, 1206 the first that keeps them although
    // they look just as old.
    const struct {
        int16_t version;
        bool changed;
    } cases[] = { { 7, true }, { 1205, true }, { 1206, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const auto source = dir / ("v" + std::to_string(c.version) + ".tnp12");
        const auto dest = dir / ("v" + std::to_string(c.version) + " new.tnp12");
        {
            DBSession s;
            DBFileUserPtr u;
            ASSERT_FALSE(s.CreateFileUser(u, source, DBAuthenticationInfo(u"Admin", u"pw")));
            TNLayoutCatalog layouts;
            TNScriptCatalog scripts;
            auto script = MakeRefCounted<TNScript>();
            script->SetName(u"Copies");
            // Both steps hold an old extension, but only the one with id 37 is expected to change.
            // The step with id 132 names a file of its own, so the rewrite has to go by the kind
            // of step and not by the path text alone.
            script->GetSteps() = { TNScriptStep(37).SetTextData(TNScriptStep::kPathList, unistring::FromUTF8(older)),
                TNScriptStep(132).SetTextData(TNScriptStep::kPathList, u"file:Own.qp7") };
            ASSERT_FALSE(scripts.AddScript(script));
            ASSERT_FALSE(TNSolutionStore::Save(*u, layouts, scripts, {}, {}));
            // The version 7 case needs the older privileges to get through the conversion, as in
            // MakeFileOfVersion. That helper is not used here because scripts and references have
            // to be written before the number is stamped.
            tn::test::AddOlderPrivileges(u->GetFile());
            DBFileRefCatalog catalog(u->GetFile());
            DBFileReference files(catalog);
            ASSERT_FALSE(files.Create(u"Archive"));
            ASSERT_FALSE(files.SetUniversalPathListFromString(unistring::FromUTF8(olderReference), u"\r"));
            ASSERT_FALSE(files.Commit());
            DBFileReference odbc(catalog);
            ASSERT_FALSE(odbc.Create(u"Referrals"));
            // A data source name that ends like an older file name; it has to come through
            // unchanged at each version.
            ASSERT_FALSE(odbc.SetDsn(u"Referrals.qp7"));
            ASSERT_FALSE(odbc.Commit());
            ASSERT_FALSE(s.CloseFileUser(u));
        }
        // Reads the source back while it still carries the current version number. A difference
        // found in the destination later can then be put down to the conversion and not to saving
        // or loading.
        ASSERT_EQ(StepPaths(source), (std::vector<std::string> { older, "file:Own.qp7" }));
        ASSERT_EQ(references(source), (std::vector<std::string> { olderReference, "Referrals.qp7" }));
        {
            // The number is changed through the raw file once the session reads are done. The
            // handle closes with the scope, before the bytes are taken.
            HBFile file(source);
            ASSERT_FALSE(file.Open(HBFile::kReadWrite));
            ASSERT_FALSE(file.SetVersion(c.version));
        }
        const std::string before = Bytes(source);
        DBFileConverter::AppInterface app(dir / "paths.log", true);
        ASSERT_FALSE(DBFileConverter(source, dest, &app).Convert());
        EXPECT_EQ(Bytes(source), before);
        // Two entries are expected at each version; only the first depends on whether the version
        // is one that is rewritten.
        EXPECT_EQ(StepPaths(dest), (std::vector<std::string> { c.changed ? current : older, "file:Own.qp7" }));
        EXPECT_EQ(references(dest),
            (std::vector<std::string> { c.changed ? currentReference : olderReference, "Referrals.qp7" }));
    }
}

namespace {

// The path list of the own step of an object of the named layout, as
// sqlite3 and xmllint read the stored layout.
std::string StoredStepPaths(const std::filesystem::path& file, LayoutObject::Key key, const char* layout = "Buttons")
{
    // The search goes through the stored values as text and takes the one that holds a layout
    // element and the wanted name. The layout name is put into the SQL as it is, so it must not
    // contain quotes. Since the program's own loader is not involved, this also works on a file
    // stamped with an older version.
    const std::string xml = tn::test::Cli(file,
        std::string("SELECT CAST(v AS TEXT) FROM store WHERE instr(CAST(v AS TEXT), '<layout ') > 0"
                    " AND instr(CAST(v AS TEXT), 'name=\"")
            + layout + "\"') > 0",
        true);
    // The XML goes to a file beside the database because xmllint is run as a command with a path;
    // the stream is closed at the end of the next statement, before the command starts.
    const std::filesystem::path copy = file.string() + ".layout.xml";
    std::ofstream(copy, std::ios::binary) << xml;
    // string() gives an empty text when no object or step matches, so a wrong key shows up as an
    // empty result. Error output is joined to the result and appears in the failed comparison.
    std::string paths = tn::test::CommandOutput("xmllint --xpath 'string(//object[@key=\"" + std::to_string(key)
        + "\"]/step/text[@n=\"43\"])' '" + copy.string() + "' 2>&1");
    std::filesystem::remove(copy);
    // xmllint ends its output with a newline. One is taken off; the carriage returns between the
    // paths are part of the value and stay.
    if (!paths.empty() && paths.back() == '\n')
        paths.pop_back();
    return paths;
}

}

// Buttons', button groups' and custom menu items' own steps name older
// files by their current extensions after the conversion, as scripts do;
// steps that name their own files stay, and so do layouts of member flags
// 0x1 or 0x2 and files from 1206 on.
TEST(FileConverter, ButtonAndMenuItemStepsTakeTheCurrentExtensions)
{
    using LO = LayoutObject;
    tn::test::TempDir dir;
    const std::string older = "file:Old.QP7\rfilelinux:/tmp/snap.qpsl\rfile:Kept.tnp12";
    const std::string current = "file:Old.tnp12\rfilelinux:/tmp/snap.tnpsl\rfile:Kept.tnp12";
    // Builds a step with the given id and path list, so the cases below differ only in those two.
    const auto step = [](int16_t id, const std::string& paths) {
        TNScriptStep s(id);
        s.SetTextData(TNScriptStep::kPathList, unistring::FromUTF8(paths));
        return s;
    };
    const struct {
        int16_t version;
        bool changed;
    } cases[] = { { 1205, true }, { 1206, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const auto source = dir / ("b" + std::to_string(c.version) + ".tnp12");
        const auto dest = dir / ("b" + std::to_string(c.version) + " new.tnp12");
        // Declared outside the scope that builds the file: AddObject reports the assigned keys
        // there, and the XML lookups need them after the session has gone.
        LO::Key button = LO::kNoObjectKey, group = LO::kNoObjectKey, own = LO::kNoObjectKey, passedButton = LO::kNoObjectKey;
        {
            DBSession s;
            DBFileUserPtr u;
            ASSERT_FALSE(s.CreateFileUser(u, source, DBAuthenticationInfo(u"Admin", u"pw")));
            auto layout = MakeRefCounted<TNLayout>();
            layout->SetName(u"Buttons");
            auto b = std::make_unique<ButtonLayoutObject>();
            b->SetScriptStep(step(37, older));
            ASSERT_FALSE(layout->GetObjectStore().AddObject(std::move(b), LO::kNoObjectKey, &button));
            auto g = std::make_unique<GroupLayoutObject>();
            // The group's step carries the negated id of the button's. Its paths are expected to
            // change in the same way, so the rewrite may not depend on the sign.
            g->SetScriptStep(step(-37, older));
            ASSERT_FALSE(layout->GetObjectStore().AddObject(std::move(g), LO::kNoObjectKey, &group));
            auto o = std::make_unique<ButtonLayoutObject>(LO::kPopoverButton);
            // Another step with a file of its own, this time on a popover button: ".qp7" has to
            // survive here as it does for id 132 in the menu.
            o->SetScriptStep(step(139, "file:Own.qp7"));
            ASSERT_FALSE(layout->GetObjectStore().AddObject(std::move(o), LO::kNoObjectKey, &own));
            TNLayoutCatalog layouts;
            ASSERT_FALSE(layouts.AddLayout(layout));
            // A layout of member flag 0x1 is passed over.
            auto passed = MakeRefCounted<TNLayout>();
            passed->SetName(u"Passed");
            passed->SetMemberFlags(0x1);
            auto kept = std::make_unique<ButtonLayoutObject>();
            // Holds the same paths that change in the other layout, so finding them unchanged
            // later shows that the layout was not touched.
            kept->SetScriptStep(step(37, older));
            ASSERT_FALSE(passed->GetObjectStore().AddObject(std::move(kept), LO::kNoObjectKey, &passedButton));
            ASSERT_FALSE(layouts.AddLayout(passed));
            TNCustomMenuCatalog menus;
            TNCustomMenu menu;
            menu.name = u"Files";
            CustomMenuItem item;
            item.flags |= CustomMenuItem::kOwnAction;
            item.step = step(37, older);
            // Copied from the first item so that the own-action flag is set here too; the two
            // items differ only in their step.
            CustomMenuItem ownFile = item;
            ownFile.step = step(132, "file:Own.qp7");
            // The third item is default-made and has no step, to check that the conversion does
            // not give it one.
            menu.items = { item, ownFile, CustomMenuItem() };
            ASSERT_FALSE(menus.AddMenu(std::move(menu)));
            ASSERT_FALSE(TNSolutionStore::Save(*u, layouts, {}, menus, {}));
            // Stamped while the session is still open. The baseline below is read by sqlite3 and
            // not by a session, so the older number is no obstacle.
            ASSERT_FALSE(u->GetHBFile().SetVersion(c.version));
            ASSERT_FALSE(s.CloseFileUser(u));
        }
        ASSERT_EQ(StoredStepPaths(source, button), older);
        const std::string before = Bytes(source);
        DBFileConverter::AppInterface app(dir / "buttons.log", true);
        ASSERT_FALSE(DBFileConverter(source, dest, &app).Convert());
        EXPECT_EQ(Bytes(source), before);
        const std::string expected = c.changed ? current : older;
        EXPECT_EQ(StoredStepPaths(dest, button), expected);
        EXPECT_EQ(StoredStepPaths(dest, group), expected);
        EXPECT_EQ(StoredStepPaths(dest, own), "file:Own.qp7");
        // The layout name has to be given: keys are handed out by each layout's own object store
        // and may be the same in both layouts.
        EXPECT_EQ(StoredStepPaths(dest, passedButton, "Passed"), older);

        DBSession s;
        DBFileUserPtr u;
        ASSERT_FALSE(s.OpenFileUser(u, { dest }, nullptr, DBAuthenticationInfo(u"Admin", u"pw")));
        TNLayoutCatalog layouts;
        TNScriptCatalog scripts;
        TNCustomMenuCatalog menus;
        TNCustomMenuSetCatalog sets;
        // Menus are checked through the loader, unlike the buttons, which are checked in the
        // stored XML. The loaded catalogs are used after the session has closed the file.
        ASSERT_FALSE(TNSolutionStore::Load(*u, layouts, scripts, menus, sets));
        s.CloseFileUser(u);
        ASSERT_EQ(menus.Menus().size(), 1u);
        const auto& items = menus.Menus().begin()->second.items;
        // The size is asserted before the items are indexed. It also shows that the conversion
        // neither drops nor adds items.
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].step.GetTextData(TNScriptStep::kPathList).ToUTF8(), expected);
        EXPECT_EQ(items[1].step.GetTextData(TNScriptStep::kPathList).ToUTF8(), "file:Own.qp7");
        EXPECT_EQ(items[2].step.id, 0) << "an item without a step gains none";
    }
}

// A script, or in a file from 1205 on a layout, that cannot be read stops
// the conversion with 805: no new file is left and the old one is
// untouched.
TEST(FileConverter, ADamagedScriptOrLayoutStopsTheConversionAndLeavesNoFile)
{
    tn::test::TempDir dir;
    const struct {
        const char* name;
        // Holds a reference, so it has to name a lasting key such as KScriptDefs; a key made on
        // the spot in the initialiser would not do.
        const HBAbstractKey& defs;
        int16_t version;
    } cases[] = { { "script", KScriptDefs, 1205 }, { "layout", KLayoutDefs, 1207 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = dir / (std::string(c.name) + ".tnp12"), dest = dir / (std::string(c.name) + " new.tnp12");
        const auto logPath = dir / (std::string(c.name) + ".log");
        {
            DBSession s;
            DBFileUserPtr u;
            ASSERT_FALSE(s.CreateFileUser(u, source, DBAuthenticationInfo(u"Admin", u"pw")));
            TNLayoutCatalog layouts;
            auto layout = MakeRefCounted<TNLayout>();
            layout->SetName(u"Form");
            // Both cases store one layout and one script; only the entry under the case's own
            // definitions key is spoiled, so the failure can be traced to it.
            ASSERT_FALSE(layouts.AddLayout(layout));
            TNScriptCatalog scripts;
            auto script = MakeRefCounted<TNScript>();
            script->SetName(u"Copies");
            ASSERT_FALSE(scripts.AddScript(script));
            ASSERT_FALSE(TNSolutionStore::Save(*u, layouts, scripts, {}, {}));
            HBFile& file = u->GetHBFile();
            HBAbstractKey item;
            // Starting from no key, NextKey gives the first entry under the items, which spares
            // the test from knowing the key the save assigned.
            ASSERT_TRUE(file.NextKey(c.defs + KItems, nullptr, item));
            // Replaces the whole entry with three bytes that do not form a stored script or
            // layout. The key still exists, so this is an entry that cannot be read and not one
            // that is absent.
            ASSERT_FALSE(file.Put(item, { 0xFF, 0x00, 0x13 }));
            ASSERT_FALSE(file.SetVersion(c.version));
            ASSERT_FALSE(s.CloseFileUser(u));
        }
        const std::string before = Bytes(source);
        DBFileConverter::AppInterface app(logPath, true);
        EXPECT_EQ(DBFileConverter(source, dest, &app).Convert().Code(), 805);
        app.GetLogger().Flush();
        EXPECT_FALSE(std::filesystem::exists(dest));
        EXPECT_EQ(Bytes(source), before);
        const std::string log = Bytes(logPath);
        // The code has to reach the log as well as the caller.
        EXPECT_NE(log.find("(error 805)"), std::string::npos) << log;
    }
}

namespace {

using S = TNStyle;

// Gives the value set on the object itself, for its own part and normal state. std::get_if returns
// null for a null pointer as well as for another type, so a property that is not set and one that
// holds no string both come out as "-".
std::string StyleText(const LayoutObject& object, S::Property p)
{
    const auto* text = std::get_if<std::string>(object.GetStyle().local.Get(S::kSelf, S::kNormal, p));
    return text ? *text : "-";
}

// Each object of the layout "Flags" as "name: vertical alignment, vertical
// writing, alternate rows, older row mark" ("-" where the style holds none).
std::vector<std::string> FlagStyles(const std::filesystem::path& file)
{
    std::vector<std::string> out;
    if (auto layout = LoadStored(file).layouts.FindLayoutByName(u"Flags"))
        for (const LayoutObject* o : layout->GetObjectStore().GetAllObjects()) {
            // The cast gives null for objects that are no portals, which then show "-" for the row
            // mark. A portal that still carries it ends in "mark", as in "Rows: -, -, -, mark".
            const auto* portal = dynamic_cast<const PortalLayoutObject*>(o);
            out.push_back(o->GetName().ToUTF8() + ": " + StyleText(*o, S::kTextVerticalAlign) + ", "
                + StyleText(*o, S::kTategaki) + ", " + StyleText(*o, S::kPortalAltBackground) + ", "
                + (portal && (portal->GetPortalFlags() & PortalLayoutObject::kAlternateRows) ? "mark" : "-"));
        }
    return out;
}

}

// Files from 1205 on keep text alignment, vertical writing and a portal's
// alternate rows in flag words; the conversion moves the bits an object
// carries into its style. A clear word leaves the style as stored, and
// files up to 1204 (whose styles came from their older records) are not
// walked.
TEST(FileConverter, ObjectFlagWordsBecomeStyleValues)
{
    tn::test::TempDir dir;
    // Takes the base-class pointer by value, so buttons, texts, fields and portals can be passed
    // alike, and gives ownership back for AddObject. The flag word is set whole, not added to.
    auto object = [](std::unique_ptr<LayoutObject> o, const char16_t* name, uint32_t flags) {
        o->SetName(name);
        o->SetFlags(flags);
        return o;
    };
    // Entries stand in the order the objects are added below, since the comparison is on the whole
    // list.
    const std::vector<std::string> stored = {
        "Middle: -, -, -, -", "Bottom: -, -, -, -", "Upright: -, -, -, -", "Kept: middle, true, -, -",
        "Rows: -, -, -, mark", "Own rows: -, -, true, -",
    };
    // Of the flag words, 0x1000000 becomes "middle", 0x2000000 becomes "bottom" and 0x8 becomes
    // vertical writing. "Rows" trades its mark for the style value, so the mark has to be cleared
    // as well. "Kept" and "Own rows" are the same as before.
    const std::vector<std::string> converted = {
        "Middle: middle, -, -, -", "Bottom: bottom, -, -, -", "Upright: -, true, -, -", "Kept: middle, true, -, -",
        "Rows: -, -, true, -", "Own rows: -, -, true, -",
    };
    const struct {
        int16_t version;
        bool walked;
    } cases[] = { { 1204, false }, { 1205, true }, { 1207, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const auto source = dir / ("f" + std::to_string(c.version) + ".tnp12");
        const auto dest = dir / ("f" + std::to_string(c.version) + " new.tnp12");
        {
            DBSession s;
            DBFileUserPtr u;
            ASSERT_FALSE(s.CreateFileUser(u, source, DBAuthenticationInfo(u"Admin", u"pw")));
            auto layout = MakeRefCounted<TNLayout>();
            layout->SetName(u"Flags");
            LayoutObjectStore& store = layout->GetObjectStore();
            ASSERT_FALSE(store.AddObject(object(std::make_unique<TextLayoutObject>(), u"Middle", 0x1000000), 0));
            ASSERT_FALSE(store.AddObject(object(std::make_unique<FieldLayoutObject>(), u"Bottom", 0x2000000), 0));
            ASSERT_FALSE(store.AddObject(object(std::make_unique<TextLayoutObject>(), u"Upright", 0x8), 0));
            // kLocked alone carries none of the moved bits, so the "middle" and "true" set next
            // must not be overwritten with defaults.
            auto kept = object(std::make_unique<TextLayoutObject>(), u"Kept", LayoutObject::kLocked);
            kept->GetStyle().local.SetTextVerticalAlign(S::kSelf, S::kNormal, S::kAlignMiddle);
            kept->GetStyle().local.Set(S::kSelf, S::kNormal, S::kTategaki, std::string("true"));
            ASSERT_FALSE(store.AddObject(std::move(kept), 0));
            auto rows = std::make_unique<PortalLayoutObject>();
            // The row mark lives in the portal's own flags, apart from the object flag word, which
            // stays 0 here.
            rows->SetPortalFlags(PortalLayoutObject::kAlternateRows);
            ASSERT_FALSE(store.AddObject(object(std::move(rows), u"Rows", 0), 0));
            auto own = std::make_unique<PortalLayoutObject>();
            // The style value without the mark: a clear mark must not switch the stored style off.
            own->SetStyleFlag(S::kPortalAltBackground, true);
            ASSERT_FALSE(store.AddObject(object(std::move(own), u"Own rows", 0), 0));
            TNLayoutCatalog layouts;
            ASSERT_FALSE(layouts.AddLayout(layout));
            ASSERT_FALSE(TNSolutionStore::Save(*u, layouts, {}, {}, {}));
            ASSERT_FALSE(s.CloseFileUser(u));
        }
        // Confirms that saving and loading alone do not turn flags into style values; otherwise
        // the check at the end would prove nothing about the conversion.
        ASSERT_EQ(FlagStyles(source), stored);
        {
            HBFile file(source);
            ASSERT_FALSE(file.Open(HBFile::kReadWrite));
            ASSERT_FALSE(file.SetVersion(c.version));
        }
        const std::string before = Bytes(source);
        DBFileConverter::AppInterface app(dir / "flags.log", true);
        ASSERT_FALSE(DBFileConverter(source, dest, &app).Convert());
        EXPECT_EQ(Bytes(source), before);
        EXPECT_EQ(FlagStyles(dest), c.walked ? converted : stored);
    }
}
