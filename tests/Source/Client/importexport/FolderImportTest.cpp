/*
 * Builds small folders of pictures, PDFs and texts, imports them through the modal dialogs of a
 * headless application, and reads the resulting tables back to compare them with what was written.
 * Dialog answers are queued before the call that opens the dialogs, so they must be queued in the
 * order the dialogs appear, a nested panel right after the dialog that opens it. A count of zero
 * afterwards shows that the queue was used up. The first two tests go through the menu command,
 * while the later ones call the batch reader and the script step functions directly. Controls are
 * reached by their view tags, so the tests depend on the tag numbers of the dialogs.
 */
#include "../app/ProgramShellFixture.h"

#include "ImportAnswers.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "dialogs/CTNAlert.h"
#include "framework/CocoaBridge.h"
#include "importexport/TNImportBatch.h"
#include "importexport/TNImportManagerUI.h"

#include "AppKit/NSAlert.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "Plinth/UniversalPath.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBData.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNImportOptions.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNTranslationData.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tn::test::HeadlessApp;
using namespace import_answers;

// Writes a picture of one opaque colour in the given size; the tests care about its dimensions,
// not its content. The drawing context is released before the surface is written, and the surface
// last, since the PNG is made from it.
void WritePNG(const fs::path& file, int width, int height)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
}

// Writes a page of 300 by 400 points with one filled rectangle. There is no separate write call:
// dropping the last reference to the surface finishes it, and that completes the file, so both
// destroy calls are needed before anyone reads it.
void WritePDF(const fs::path& file)
{
    cairo_surface_t* s = cairo_pdf_surface_create(file.c_str(), 300, 400);
    cairo_t* cr = cairo_create(s);
    cairo_rectangle(cr, 20, 20, 100, 50);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

// The options dialog: the folder through its button (the panel's answer
// follows), then the choices.
void AnswerOptions(HeadlessApp& headless, fs::path folder, bool enclosed, bool text, std::string* shown = nullptr)
{
    // The handler runs only when the dialog opens, after this function has returned, so it
    // captures by copy. Of the string only the pointer is copied: the caller's string must live
    // until the command has run.
    headless.answerModal(Act([=](NSWindow* w) {
        // This click opens the folder panel while the options dialog is still up, so the panel
        // takes the next answer in the queue, the one added below. The click returns once the
        // panel is answered.
        CocoaPerformClick(w->contentView()->viewWithTag(102));
        // Read after the click, when the panel has closed and the label can name the chosen
        // folder.
        if (shown)
            *shown = ControlText(w, 103);
        // False means no click at all, not a click that switches the choice off, so the dialog has
        // to open in the state that stands for false. The same holds for the text choice.
        if (enclosed)
            CocoaPerformClick(w->contentView()->viewWithTag(104));
        if (text)
            CocoaPerformClick(w->contentView()->viewWithTag(107));
        CocoaPerformClick(w->contentView()->viewWithTag(1));
    }));
    // Queued second although it is used up in the middle of the first answer: the options dialog
    // takes its own answer when it opens, before its handler can open the panel.
    headless.answerModal(PickFile(folder));
}

// Every record of the table, as its fields' values by name.
std::vector<std::map<std::string, Vireo::DBData>> Records(TNDocWindow& window, const char16_t* tableName)
{
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    // Zero stands for a table that does not exist. It gives an empty list, so a failed import
    // shows up in the caller's check of the record count.
    const uint64_t table = schema.FindTable(tableName);
    std::vector<std::map<std::string, Vireo::DBData>> records;
    if (!table)
        return records;
    Vireo::DBTableProxy proxy(window.GetFileUser(), schema.FindTableAlias(tableName));
    // Record IDs start at 1 and may have gaps, which are skipped. A position in the result is
    // therefore a place in ID order, not the record's ID.
    for (uint64_t rid = 1; rid <= proxy.GetLastRecordID(); ++rid) {
        if (!proxy.RecordExists(rid))
            continue;
        std::map<std::string, Vireo::DBData> record;
        for (uint64_t f : schema.GetFields(table)) {
            Vireo::unistring name;
            schema.GetFieldCatalog(table).GetMemberName(Vireo::HBAbstractKey::Serial(f), name);
            // Indexing the map creates the entry even when the field holds nothing. So an empty
            // field is found by name and has an empty value, while a missing name means the table
            // has no such field; the tests rely on this difference.
            proxy.GetField(rid, f, 1, record[name.ToUTF8()]);
        }
        records.push_back(std::move(record));
    }
    return records;
}

}

// File > Import Records > Folder: the pictures and PDFs of the folder (and
// of its enclosed folders when asked) become records of a new table with
// their contents, names, paths and thumbnails; what is of another kind, and
// links that lead out of the folder, are left out and counted.
TEST(FolderImportTest, PicturesAndPDFsOfAFolderBecomeRecordsWithThumbnails)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        tn::test::TempDir dir;
        const fs::path folder = dir / "Referrals";
        fs::create_directories(folder / "2026");
        WritePNG(folder / "letter wide.png", 512, 256);
        WritePDF(folder / "SCAN.PDF");
        std::ofstream(folder / "notes.txt") << "not a picture";
        // Starts with the PNG signature but has no image data after it. It passes as a picture by
        // its extension and fails only when its contents are read, which is why it still gets a
        // record below.
        std::ofstream(folder / "damaged.png") << "\x89PNG\r\n\x1a\n broken";
        WritePNG(folder / "2026" / "small.png", 40, 30);
        WritePNG(dir / "elsewhere.png", 20, 20);
        // The link has a picture's extension and a real picture behind it, so only its target
        // outside the folder can keep it out.
        fs::create_symlink(dir / "elsewhere.png", folder / "outside.png");
        // Points to the parent of the folder. An import that followed it would come back into the
        // same folder and find its files again.
        fs::create_directory_symlink(dir.path(), folder / "up");
        ASSERT_TRUE(AppCommandEnabled(&window, 50220, Scripted::No));

        // Without enclosed folders: the folder's own files, in name order.
        std::string shown, source;
        // The queue for this run is: options, folder panel, target table, alert about the files
        // left out, summary.
        AnswerOptions(headless, folder, false, false, &shown);
        headless.answerModal(IntoNewTable(&source));
        headless.answerModal(kAlertOK);
        headless.answerModal(Press(1)); // the summary
        // Forgets earlier alerts, so that the text read after the command comes from this run.
        sAlert.ClearLastRequest();
        EXPECT_TRUE(AppExecuteCommand(&window, 50220, Scripted::No, Confirm::Yes));
        const std::string skipped = LastAlert();
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(shown, "Folder: “Referrals”");
        EXPECT_EQ(source, "Referrals");
        // The three are notes.txt and the two links, outside.png and up. The file damaged.png is
        // not among them, as it becomes a record.
        EXPECT_NE(skipped.find("3 files in the folder “Referrals” were not imported"), std::string::npos) << skipped;
        const auto records = Records(window, u"Referrals");
        ASSERT_EQ(records.size(), 3u);
        std::vector<std::string> names;
        for (const auto& r : records)
            names.push_back(r.at("File_Name").GetAsText().ToUTF8());
        // Capital letters sort before small ones, so SCAN.PDF comes before damaged.png. The
        // indexes used below depend on this order.
        EXPECT_EQ(names, (std::vector<std::string> { "SCAN.PDF", "damaged.png", "letter wide.png" }));
        const auto& pdf = records[0];
        const auto& damaged = records[1];
        const auto& picture = records[2];
        EXPECT_EQ(picture.at("File_Path").GetAsText().ToUTF8(), "file://" + (fs::canonical(folder) / "letter wide.png").string().substr(1));
        EXPECT_EQ(pdf.at("Image").GetBinary().GetMasterType(), Vireo::QuadChar::kType_PDF);
        EXPECT_TRUE(damaged.at("Image").IsEmpty()) << "a file that is no picture leaves its field empty";
        EXPECT_TRUE(damaged.at("Image_Thumbnail").IsEmpty());
        double w = 0, h = 0;
        picture.at("Image").GetBinary().GetImageDimensions(w, h);
        EXPECT_EQ(std::pair(w, h), std::pair(512.0, 256.0));
        // The longer side sets the scale: 512 to 128 is a quarter, so 256 becomes 64.
        picture.at("Image_Thumbnail").GetBinary().GetImageDimensions(w, h);
        EXPECT_EQ(std::pair(w, h), std::pair(128.0, 64.0)) << "at most 128 by 128, in proportion";
        EXPECT_TRUE(picture.at("Image_Thumbnail").GetBinary().HasStream(Vireo::DBBinaryData::Type("JPEG")));
        pdf.at("Image_Thumbnail").GetBinary().GetImageDimensions(w, h);
        // The page is 300 by 400, so its height is the side that reaches 128 and the width comes
        // to about 96. Only the longer side is checked.
        EXPECT_EQ(std::max(w, h), 128.0) << "the first page's thumbnail";

        // With enclosed folders, into the table the window shows now: the
        // enclosed folder's picture comes too; the link to a folder is not followed.
        AnswerOptions(headless, folder, true, false);
        headless.answerModal(Act([](NSWindow* w) {
            // The fields in their creation order: the columns' order.
            auto* arrange = NSDynamicCast<NSPopUpButton>(w->contentView()->viewWithTag(112));
            arrange->selectItemAtIndex(2);
            // Selecting an item in code does not send the control's action, so the click is needed
            // for the dialog to take notice of the new order.
            arrange->performClick(nullptr);
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        headless.answerModal(kAlertOK); // files left out
        headless.answerModal(Press(1)); // the summary
        EXPECT_TRUE(AppExecuteCommand(&window, 50220, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        const auto again = Records(window, u"Referrals");
        // The second run adds to the table: three records from before, then four new ones, the
        // same three files and small.png from the enclosed folder.
        ASSERT_EQ(again.size(), 7u);
        // Index 3 is the first new record. The folder name 2026 sorts before SCAN.PDF, so its
        // picture comes ahead of the files beside it.
        EXPECT_EQ(again[3].at("File_Name").GetAsText().ToUTF8(), "small.png") << "the enclosed folder where its name falls";
    });
}

// Text files as records: their text read in the set their bytes show;
// pictures left out. An empty folder, a cancelled dialog and a cancelled
// folder panel import nothing.
TEST(FolderImportTest, TextFilesBecomeRecordsAndAnEmptyFolderImportsNothing)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        tn::test::TempDir dir;
        const fs::path folder = dir / "Session notes";
        fs::create_directories(folder / "older");
        // The literals are split because a hex escape takes every hex digit that follows: without
        // the break, the c of "ch" would become part of \xA4.
        std::ofstream(folder / "a.txt") << "Erstgespr\xC3\xA4" "ch: R\xC3\xBC" "ckenschmerzen";
        // The byte order mark FF FE announces little-endian UTF-16. The length 4 is given because
        // a string built from the bare literal would end at the first NUL, after the H.
        std::ofstream(folder / "b.TXT") << "\xFF\xFE" << std::string("H\0i\0", 4);
        // The byte E9 followed by a t is not valid UTF-8, so this text can only be read in a
        // single-byte set, where E9 is é.
        std::ofstream(folder / "older" / "c.txt") << "Windows \xE9t\xE9";
        WritePNG(folder / "photo.png", 10, 10);
        const fs::path empty = dir / "Empty";
        fs::create_directory(empty);
        // The folder is not really empty: it holds a file, but of a kind that a text import does
        // not take.
        std::ofstream(empty / "picture.png") << "";

        AnswerOptions(headless, folder, true, true);
        headless.answerModal(IntoNewTable());
        headless.answerModal(kAlertOK); // the picture left out
        headless.answerModal(Press(1)); // the summary
        EXPECT_TRUE(AppExecuteCommand(&window, 50220, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        const auto records = Records(window, u"Session_notes");
        ASSERT_EQ(records.size(), 3u);
        std::vector<std::string> texts;
        // Name and text are joined, so one comparison checks the order of the records and that
        // each text went to its own file's record.
        for (const auto& r : records)
            texts.push_back(r.at("File_Name").GetAsText().ToUTF8() + "=" + r.at("Text_Content").GetAsText().ToUTF8());
        EXPECT_EQ(texts, (std::vector<std::string> { "a.txt=Erstgespr\xC3\xA4" "ch: R\xC3\xBC" "ckenschmerzen", "b.TXT=Hi",
                             "c.txt=Windows \xC3\xA9t\xC3\xA9" }));
        EXPECT_EQ(records[0].count("Image_Thumbnail"), 0u) << "a text import has three columns";

        // A folder without files of the kind: an alert naming it, no table.
        AnswerOptions(headless, empty, false, true);
        // The alert is the last dialog of this run; with no target table or summary answer queued,
        // the import has to stop here.
        headless.answerModal(kAlertOK);
        sAlert.ClearLastRequest();
        EXPECT_TRUE(AppExecuteCommand(&window, 50220, Scripted::No, Confirm::Yes));
        const std::string alert = LastAlert();
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_NE(alert.find("The folder “Empty” holds no files of the chosen kind."), std::string::npos) << alert;
        EXPECT_EQ(window.GetFileUser().GetSchema().FindTable(u"Empty"), 0u);

        // Cancel in the options, and in the folder panel of the options: OK
        // stays disabled without a folder, and nothing is asked further.
        bool okEnabled = true;
        // One run covers both cancels: the click on 102 opens the panel, which takes the Cancel
        // queued below, then the state of OK is read, then the dialog itself is cancelled.
        // Capturing by reference works because the command runs while this scope is still alive.
        headless.answerModal(Act([&](NSWindow* w) {
            CocoaPerformClick(w->contentView()->viewWithTag(102));
            okEnabled = NSDynamicCast<NSControl>(w->contentView()->viewWithTag(1))->isEnabled();
            CocoaPerformClick(w->contentView()->viewWithTag(2));
        }));
        headless.answerModal({ NSModalResponseCancel, 0, nullptr });
        EXPECT_TRUE(AppExecuteCommand(&window, 50220, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_FALSE(okEnabled);
    });
}

// An import script step's options: the folder is the first of the step's
// paths, relative to the file; OK needs no folder; Cancel is error 1 and
// keeps the paths.
TEST(FolderImportTest, AScriptStepTakesItsFolderFromItsPaths)
{
    WithBrowseWindow(0.4, [](HeadlessApp& headless, TNDocWindow& window) {
        const fs::path base = window.GetFileUser().GetFile().GetPath();
        // Created beside the database file, since the relative path of the step is resolved from
        // the folder that holds that file.
        fs::create_directory(base.parent_path() / "Scans");
        std::string title, ok, folder;
        bool okWithoutFolder = false;
        headless.answerModal(Act([&](NSWindow* w) {
            title = ControlText(w, 100);
            ok = ControlText(w, 1);
            okWithoutFolder = NSDynamicCast<NSControl>(w->contentView()->viewWithTag(1))->isEnabled();
            // Here the button opens a dialog with a text field for the path list instead of a
            // folder panel; the second answer in the queue fills it in. The label is read
            // afterwards, when it can show the new path.
            CocoaPerformClick(w->contentView()->viewWithTag(102));
            folder = ControlText(w, 103);
            CocoaPerformClick(w->contentView()->viewWithTag(107));
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        headless.answerModal(Act([](NSWindow* w) {
            NSDynamicCast<NSTextField>(w->contentView()->viewWithTag(100))->setStringValue("file:Scans/");
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        TNImportBatch batch;
        std::vector<Vireo::UniversalPath> paths;
        // An error counts as true when it is set, so false means success. The paths come back
        // through the first argument, which starts out empty.
        EXPECT_FALSE(batch.EditOptions(paths, window.GetFileUser()));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(title, "Choose the folder whose files the script step imports.");
        EXPECT_EQ(ok, "OK");
        EXPECT_TRUE(okWithoutFolder);
        EXPECT_NE(folder.find("Scans"), std::string::npos) << folder;
        EXPECT_EQ(Vireo::UniversalPathListToUnistring(paths).ToUTF8(), "file:Scans/");
        fs::path chosen;
        ASSERT_TRUE(batch.GetProfile().GetFolderLocation(chosen));
        // Compares the directories themselves, so a different spelling of the same path does not
        // matter.
        EXPECT_TRUE(fs::equivalent(chosen, base.parent_path() / "Scans"));
        EXPECT_FALSE(batch.GetProfile().picturesAndMovies);

        headless.answerModal(Press(2));
        // The batch and paths from the first edit are used again, so the one path that remains
        // shows that Cancel did not clear the list.
        EXPECT_EQ(batch.EditOptions(paths, window.GetFileUser()).Code(), 1);
        EXPECT_EQ(paths.size(), 1u);
    });
}

// The reader on its own: acceptance by extension in any case, the path
// text, cut texts, and the placeholders the mapping shows.
TEST(FolderImportTest, FilesAreAcceptedByKindAndTextsAreCutAtWholeCharacters)
{
    WithBrowseWindow(0.5, [](HeadlessApp&, TNDocWindow&) {
        struct Case {
            const char* name;
            bool pictures;
            bool accepted;
            // Compared only for accepted names; in the refused rows it is just a filler.
            TNImportBatch::BatchFileKind kind;
        } const cases[] = {
            { "Scan.PDF", true, true, TNImportBatch::kPDF },
            { "photo.JPG", true, true, TNImportBatch::kPicture },
            { "x.png", true, true, TNImportBatch::kPicture },
            { "talk.mp3", true, true, TNImportBatch::kAudioVideo },
            { "clip.mov", true, true, TNImportBatch::kAudioVideo },
            { "notes.txt", true, false, TNImportBatch::kPicture },
            { "letter.doc", true, false, TNImportBatch::kPicture },
            { "notes.TXT", false, true, TNImportBatch::kText },
            { "x.png", false, false, TNImportBatch::kText },
        };
        for (const Case& c : cases) {
            Vireo::TNBatchFileProfile profile;
            profile.picturesAndMovies = c.pictures;
            TNImportBatch batch(profile);
            TNImportBatch::BatchFileKind kind = TNImportBatch::kPicture;
            EXPECT_EQ(batch.IsValidFile(c.name, kind), c.accepted) << c.name;
            if (c.accepted) {
                EXPECT_EQ(kind, c.kind) << c.name;
            }
        }
        // As in the import above, the path's leading slash is not doubled up to three, and the
        // space is not escaped.
        EXPECT_EQ(TNImportBatch::TranslateFilePath("/home/u/a b.png").ToUTF8(), "file://home/u/a b.png");

        tn::test::TempDir dir;
        // Three characters of two bytes each, six bytes in all. With the limit of 5 set below, the
        // cut would fall inside the third character, so the text ends after four bytes, which is
        // two whole characters.
        std::ofstream(dir / "long.txt") << "\xC3\xA4\xC3\xA4\xC3\xA4";
        // Serves both readers of this folder: the text reader skips it and counts it, and the
        // picture reader further down returns it as its one record.
        WritePNG(dir / "p.png", 8, 8);
        Vireo::TNBatchFileProfile profile;
        profile.folder = dir.path();
        profile.picturesAndMovies = false;
        TNImportBatch text(profile);
        text.SetExecutionMode(true);
        // The list of paths is empty, so the folder comes from the profile.
        ASSERT_FALSE(text.Open({}));
        text.SetTextLimit(5);
        std::vector<Vireo::DBData> values;
        bool end = false;
        ASSERT_FALSE(text.NextRecordData(values, end));
        ASSERT_EQ(values.size(), 3u);
        EXPECT_EQ(values[0].GetAsText().ToUTF8(), "\xC3\xA4\xC3\xA4") << "cut before the character the limit splits";
        EXPECT_TRUE(text.WasTruncated());
        EXPECT_EQ(text.GetSkippedCount(), 1);

        // Unmarked UTF-16 reads by its NUL bytes in either order, whichever
        // set is chosen (3 and 4 are the two UTF-16 orders).
        for (const int16_t set : { -1, 2, 3, 4 }) {
            for (const bool little : { true, false }) {
                SCOPED_TRACE(::testing::Message() << "set " << set << (little ? ", little-endian" : ", big-endian"));
                tn::test::TempDir wideDir;
                std::string bytes;
                // No byte order mark is written. Each character here is below U+0100, so one byte
                // of every pair is NUL and its place tells the order: ü, U+00FC, is FC 00 in
                // little-endian and 00 FC in big-endian.
                for (char16_t c : std::u16string_view(u"Frau M\u00FCller"))
                    bytes += little ? std::string { char(c & 0xFF), char(c >> 8) } : std::string { char(c >> 8), char(c & 0xFF) };
                std::ofstream(wideDir / "wide.txt", std::ios::binary) << bytes;
                Vireo::TNBatchFileProfile wideProfile;
                wideProfile.folder = wideDir.path();
                wideProfile.picturesAndMovies = false;
                TNImportBatch batch(wideProfile);
                batch.SetExecutionMode(true);
                batch.SetCharacterSet(set);
                ASSERT_FALSE(batch.Open({}));
                std::vector<Vireo::DBData> read;
                bool done = false;
                ASSERT_FALSE(batch.NextRecordData(read, done));
                ASSERT_FALSE(read.empty());
                EXPECT_EQ(read[0].GetAsText().ToUTF8(), "Frau M\xC3\xBCller");
            }
        }

        // The same folder with the kinds swapped: now long.txt is left out and p.png is read.
        profile.picturesAndMovies = true;
        TNImportBatch pictures(profile);
        pictures.SetExecutionMode(true);
        ASSERT_FALSE(pictures.Open({}));
        // In display mode the values are texts for the mapping dialog: placeholders stand for the
        // contents and the thumbnail, while the name is the real one.
        pictures.SetDisplayMode(true);
        std::vector<Vireo::unistring> shown;
        ASSERT_FALSE(pictures.NextRecord(shown, end));
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_EQ(shown[0].ToUTF8(), "(the file’s contents)");
        EXPECT_EQ(shown[1].ToUTF8(), "p.png");
        EXPECT_EQ(shown[3].ToUTF8(), "(a thumbnail of the picture)");
        // Running out of files is not an error: the call succeeds and reports the end through its
        // flag.
        ASSERT_FALSE(pictures.NextRecord(shown, end));
        EXPECT_TRUE(end);

        // A folder that is not there, in execution mode: error 100.
        profile.folder = dir / "gone";
        TNImportBatch missing(profile);
        missing.SetExecutionMode(true);
        EXPECT_EQ(missing.Open({}), Vireo::Error(100));
    });
}

// An Import Records step's folder options: edited in the options dialog and
// kept on the step (Cancel keeps the step as it was), then used as they are
// when the step runs, without a dialog; other types have no such options.
TEST(FolderImportTest, AnImportStepKeepsItsFolderOptionsAndRunsWithThem)
{
    WithBrowseWindow(0.4, [](HeadlessApp& headless, TNDocWindow& window) {
        const fs::path base = window.GetFileUser().GetFile().GetPath();
        const fs::path folder = base.parent_path() / "Letters";
        fs::create_directory(folder);
        std::ofstream(folder / "first.txt") << "Dear Dr. Roth";
        WritePNG(folder / "scan.png", 20, 20);

        Vireo::TNScriptStep step(35);
        step.optionBits = Vireo::TNScriptStep::kWithoutDialog;
        step.SetTextData(Vireo::TNScriptStep::kPathList, u"file:Letters/");
        // No answer is queued for this call, because a type without folder options must return its
        // error before any dialog opens.
        EXPECT_EQ(TNImportManagerUI::EditProfile(window.GetFileUser(), Vireo::TNTranslationData::FTCommaSep, step).Code(),
            700);
        headless.answerModal(Press(2));
        EXPECT_EQ(TNImportManagerUI::EditProfile(window.GetFileUser(), Vireo::TNTranslationData::FTBatchFile, step).Code(), 1);
        EXPECT_TRUE(step.GetTextData(TNImportManagerUI::kStepSourceOptions).empty()) << "cancelled";

        headless.answerModal(Act([](NSWindow* w) {
            CocoaPerformClick(w->contentView()->viewWithTag(107));
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        ASSERT_FALSE(TNImportManagerUI::EditProfile(window.GetFileUser(), Vireo::TNTranslationData::FTBatchFile, step));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        // Only pictures changes with the click on 107; the other two options keep the values the
        // dialog opened with.
        EXPECT_EQ(step.GetTextData(TNImportManagerUI::kStepSourceOptions).ToUTF8(), "enclosed=0;pictures=0;reference=0");
        EXPECT_EQ(step.GetTextData(Vireo::TNScriptStep::kPathList).ToUTF8(), "file:Letters/");

        // Run into a new table: only the text file, with its text.
        Vireo::TNImportOptions options;
        options.table = Vireo::TNImportOptions::KNewTable;
        // The step carries two separate sets of options: the source options written by the dialog
        // say how the folder is read, and these say which table receives the records.
        step.SetTextData(TNImportManagerUI::kStepImportOptions, Vireo::unistring::FromUTF8(options.Write()));
        // The resolved folder is passed in beside the step, whose own path list stays relative.
        ASSERT_FALSE(TNImportManagerUI::PerformScriptImport(window, step, { base.parent_path() / "Letters" }));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "no dialog";
        const auto records = Records(window, u"Letters");
        // The picture scan.png is left out because the stored options say pictures=0, which shows
        // that the run used them.
        ASSERT_EQ(records.size(), 1u);
        bool found = false;
        // Looks through all fields for the text, so the check does not depend on what the text
        // field is called.
        for (const auto& [name, value] : records.front())
            found = found || value.GetAsText().ToUTF8() == "Dear Dr. Roth";
        EXPECT_TRUE(found);

        // Differs from the string the dialog wrote only in its first value. A 2 has to end in an
        // error and must not pass as switched on.
        step.SetTextData(TNImportManagerUI::kStepSourceOptions, u"enclosed=2;pictures=0;reference=0");
        EXPECT_TRUE(TNImportManagerUI::PerformScriptImport(window, step, { folder })) << "damaged options";
    });
}
