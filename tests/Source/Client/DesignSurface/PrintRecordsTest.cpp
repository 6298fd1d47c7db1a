// The page format and print settings as a file stores them: the common
// block, then the printing system's records, kept in step by the key.
#include "CommandOutput.h"
#include "DesignSurface/PageFormat.h"
#include "DesignSurface/PrintJob.h"
#include "DesignSurface/PrintSettings.h"
#include "Stratum/HBFile.h"
#include "Stratum/HBPosition.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The fixture keeps one file open with one key, which the helpers and tests share. Stored and
// Stream both write under that key, so each write replaces the record before it. A test therefore
// has to read a stream to the end of what it needs before it stores anything else.
class PrintRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Create and Open return an error that tests true on failure, hence the false assertions.
        // The file must exist on disk before it can be opened.
        m_file = std::make_unique<Vireo::HBFile>(m_dir / "Records.tnp12");
        ASSERT_FALSE(m_file->Create());
        ASSERT_FALSE(m_file->Open());
    }

    template <class Object>
    Bytes Stored(Object& object)
    {
        {
            // The inner scope destroys the stream before Get runs, so whatever it writes out as it
            // closes is part of the bytes returned.
            Vireo::HBCharOStream out(*m_file, kKey);
            object.Write(out);
        }
        Bytes bytes;
        m_file->Get(kKey, bytes);
        return bytes;
    }

    Vireo::HBCharIStream Stream(const Bytes& bytes)
    {
        // An EXPECT and not an ASSERT, since a fatal gtest assertion can't be used in a function
        // that returns a value.
        EXPECT_FALSE(m_file->Put(kKey, bytes));
        return Vireo::HBCharIStream(*m_file, kKey);
    }

    // The tags and lengths of the records after the common block, read by
    // Python's struct module from the bytes as stored.
    std::string RecordsByPython(const Bytes& bytes, size_t commonBytes)
    {
        const auto path = m_dir / "records.bin";
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // before Python opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        // A record is a four-byte tag, a big-endian 32-bit length and the body, so the script
        // steps on by 8 + n bytes. It prints each tag and length followed by a blank, as in "M_PD
        // 10 ", which lets a test search for a whole entry.
        return tn::test::CommandOutput("python3 -c \"import struct,sys\n"
                                       "d=open(sys.argv[1],'rb').read()[int(sys.argv[2]):]\n"
                                       "while d:\n"
                                       "  t,n=struct.unpack('>4sI',d[:8]); print(t.decode(),n,end=' '); d=d[8+n:]\n\" '"
            + path.string() + "' " + std::to_string(commonBytes));
    }

    const Vireo::HBAbstractKey kKey = Vireo::HBAbstractKey::Serial(7);
    // Declared before the file so that it is destroyed after it: members go in reverse order.
    tn::test::TempDir m_dir;
    std::unique_ptr<Vireo::HBFile> m_file;
};

TEST_F(PrintRecordsTest, APageFormatStoresItsDataAndTwoKeysAPrintSettingsOneKeyAndADestinationOnlyWhenSaved)
{
    PageFormat format;
    const Bytes formatBytes = Stored(format);
    Vireo::PageFormatCommon common;
    // The common block has no length of its own to read here, so a default one is stored alone and
    // measured. This works as long as the common half of the full object takes the same number of
    // bytes.
    const size_t formatCommon = Stored(common).size();
    const std::string formatRecords = RecordsByPython(formatBytes, formatCommon);
    EXPECT_EQ(formatRecords.substr(0, 5), "M_PM ");
    // The leading blank requires another record in front, and the repeated entry shows that the
    // two keys follow each other directly.
    EXPECT_NE(formatRecords.find(" MMod 8 MMod 8 "), std::string::npos) << formatRecords;

    PrintSettings settings;
    Vireo::PrintSettingsCommon settingsCommon;
    const size_t settingsCommonBytes = Stored(settingsCommon).size();
    std::string records = RecordsByPython(Stored(settings), settingsCommonBytes);
    EXPECT_EQ(records.find("M_PD"), std::string::npos) << records;
    EXPECT_NE(records.find(" MMod 8 "), std::string::npos) << records;
    // The second search starts one character past the first hit, so it finds nothing unless there
    // is another key record.
    EXPECT_EQ(records.find("MMod", records.find("MMod") + 1), std::string::npos) << "one key";
    {
        Vireo::HBCharIStream in = Stream(Stored(settings));
        PrintSettings back(in);
        EXPECT_FALSE(back.HasDestination());
        // With no destination record the stored type still reads as the printer, which
        // GetDestinationType numbers 0.
        EXPECT_EQ(back.GetStoredDestinationType(), kPMDestinationPrinter);
        EXPECT_EQ(back.GetDestinationType(), 0);
    }

    // A destination with neither format nor location: type and two zero lengths.
    PMPrintSession& session = *PrintJob::GetPMPrintSession();
    // The destination is set on the session, which comes from PrintJob and not from these
    // settings. It reaches the settings when SavePrinterFromSession copies it, so the records must
    // be read after that call.
    PMSessionSetDestination(session, *settings.GetPMPrintSettings(), kPMDestinationPreview, std::nullopt, std::nullopt);
    settings.SavePrinterFromSession(&session);
    records = RecordsByPython(Stored(settings), settingsCommonBytes);
    // The length is the two-byte type plus two four-byte lengths, both zero: 2 + 4 + 4 = 10.
    EXPECT_NE(records.find("M_PD 10 "), std::string::npos) << records;
    Vireo::HBCharIStream in = Stream(Stored(settings));
    PrintSettings back(in);
    EXPECT_TRUE(back.HasDestination());
    EXPECT_EQ(back.GetDestinationType(), 1) << "preview";
}

TEST_F(PrintRecordsTest, TheFlattenedFormIsAPropertyListAndReadsBackToTheSameBytes)
{
    PageFormat format;
    PMPageFormatRef chosen;
    ASSERT_FALSE(PMCreatePageFormatWithPMPaper(chosen, { "a4", 595.276, 841.89, { 10, 20, 30, 40 } }));
    PMSetOrientation(*chosen, kPMReverseLandscape, false);
    PMSetScale(*chosen, 80);
    // Copies the values into the object that the page format owns, leaving its pointer as it was.
    // UpdateSettingsAsNeeded then has to bring the common half into line, or the two halves would
    // be stored with different values.
    PMCopyPageFormat(*chosen, *format.GetPMPageFormat());
    format.UpdateSettingsAsNeeded();
    const Bytes data = PMPageFormatCreateDataRepresentation(*format.GetPMPageFormat());
    const auto plist = m_dir / "format.plist";
    std::ofstream(plist, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), long(data.size()));
    // The tool's error output is merged in, so a failed conversion shows its reason in the
    // assertion message.
    const std::string converted = tn::test::CommandOutput("plistutil -i '" + plist.string() + "' -f xml 2>&1");
    EXPECT_NE(converted.find("<key>PMPaperName</key>"), std::string::npos) << converted;

    const Bytes stored = Stored(format);
    Vireo::HBCharIStream in = Stream(stored);
    PageFormat back(in);
    // Storing the object that was read must give identical bytes, which would fail if reading
    // rounded, dropped or reordered a value. The modified flag must stay clear too, since nothing
    // had to be converted.
    EXPECT_EQ(Stored(back), stored);
    EXPECT_FALSE(back.IsModified());
    EXPECT_EQ(back.GetOrientation(), PageFormat::kReverseLandscape);
    EXPECT_DOUBLE_EQ(back.GetScaling(), 0.8);
    EXPECT_EQ(back.GetPMPageFormat()->paper.name, "a4");
    // Turned: the sheet is 841.89 wide; adjusted for 80 %.
    EXPECT_NEAR(back.GetUnadjustedPaperRect().width, 841.89, 1e-9);
    // With the page turned, the first and third margins lie across its width: 841.89 - 10 - 30 =
    // 801.89, and at 80 % that becomes 801.89 / 0.8 = 1002.3625.
    EXPECT_NEAR(back.GetPrintableWidth(), (841.89 - 10 - 30) / 0.8, 1e-9);
}

// A job name longer than the stored form takes is cut at a character, and
// the settings still read back as they were written.
TEST_F(PrintRecordsTest, ALongJobNameIsCutAndTheSettingsStillReadBack)
{
    PrintSettings settings;
    Vireo::unistring name;
    // The euro sign takes three bytes in UTF-8, so 400 of them make 1200 bytes. The 341 kept end
    // at byte 1023, and one more would end at 1026.
    for (int i = 0; i < 400; ++i)
        name += u"\u20AC";
    settings.SetJobName(name);
    // Taken before anything is stored, so the cut must already show in the settings object and not
    // just in the file.
    const std::string kept = settings.GetJobName().ToUTF8();
    EXPECT_EQ(kept.size(), 1023u) << "341 three-byte characters, none cut in two";
    const Bytes stored = Stored(settings);
    Vireo::HBCharIStream in = Stream(stored);
    PrintSettings back(in);
    EXPECT_EQ(back.GetJobName().ToUTF8(), kept);
    EXPECT_EQ(Stored(back), stored);
}

TEST_F(PrintRecordsTest, OlderFormsKeepTheirValuesAndAreWrittenAnewAtTheNextSave)
{
    // Version 1: a4 upright in whole points, landscape, 80 %, half-inch margins.
    const Bytes format { 1, 0, 0, 2, 0x53, 0, 0, 3, 0x4a, 0, 2, 0, 80, 0, 0, 0, 36, 0, 0, 0, 36, 0, 0, 0, 36, 0, 0, 0, 36 };
    Vireo::HBCharIStream in = Stream(format);
    PageFormat older(in);
    // Reading an older form marks the object as modified, which is how a caller learns that the
    // stored bytes are out of date.
    EXPECT_TRUE(older.IsModified());
    EXPECT_EQ(older.GetOrientation(), PageFormat::kLandscape) << "1 was portrait, 2 landscape";
    EXPECT_EQ(older.GetPMPageFormat()->orientation, kPMLandscape);
    // A4 is 595.276 by 841.89 points, which is 595 by 842 in whole points. The differences of
    // 0.276 and 0.11 are both under half a point, so the name is found.
    EXPECT_EQ(older.GetPMPageFormat()->paper.name, "a4") << "the listed paper within half a point";
    EXPECT_DOUBLE_EQ(older.GetPMPageFormat()->scale, 80);

    // Version 2 settings: 3 copies of pages 2 to 5, job name "Q", offset 4.
    const Bytes settings { 2, 0, 3, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 0, 1, 'Q', 0, 4 };
    Vireo::HBCharIStream sin = Stream(settings);
    PrintSettings olderSettings(sin);
    EXPECT_TRUE(olderSettings.IsModified());
    EXPECT_EQ(olderSettings.GetPMPrintSettings()->copies, 3u);
    EXPECT_EQ(olderSettings.GetPMPrintSettings()->firstPage, 2u);
    EXPECT_EQ(olderSettings.GetPMPrintSettings()->lastPage, 5u);
    EXPECT_FALSE(olderSettings.GetPMPrintSettings()->collate);
    EXPECT_EQ(olderSettings.GetJobName(), Vireo::unistring(u"Q"));
    EXPECT_EQ(olderSettings.GetPageNumberingOffset(), 4);

    const Bytes again = Stored(olderSettings);
    // The first byte holds the version of the form. Reading these new bytes must then leave the
    // modified flag clear while the converted values stay the same.
    EXPECT_EQ(again[0], 3) << "the new form";
    Vireo::HBCharIStream next = Stream(again);
    PrintSettings reread(next);
    EXPECT_FALSE(reread.IsModified());
    EXPECT_EQ(reread.GetJobName(), Vireo::unistring(u"Q"));
    EXPECT_EQ(reread.GetLastPage(), 5);
}

TEST_F(PrintRecordsTest, ReadCarriesACommonHalfChangedElsewhereIntoThePlatformObject)
{
    PageFormat format;
    const Bytes stored = Stored(format);
    Vireo::PageFormatCommon common;
    const size_t commonBytes = Stored(common).size();

    // The other side turns the page and changes the sheet by 0.001 on one
    // edge; its common block goes before the records as they were.
    Vireo::HBCharIStream in = Stream(stored);
    // Reads just the common half from the front of the stream, as a program without the printing
    // system's records would.
    Vireo::PageFormatCommon changed(in);
    changed.SetOrientation(Vireo::PageFormatCommon::kReverseLandscape);
    Bytes bytes = Stored(changed);
    // The old records are joined on from the offset where the common block ended, so the changed
    // block must keep the same length for them to line up.
    bytes.insert(bytes.end(), stored.begin() + long(commonBytes), stored.end());

    Vireo::HBCharIStream again = Stream(bytes);
    PageFormat back;
    // The common half and the platform records now disagree on the orientation. Read must let the
    // common half win and carry its value into the platform object.
    ASSERT_TRUE(back.Read(again));
    EXPECT_EQ(back.GetPMPageFormat()->orientation, kPMReverseLandscape);
    EXPECT_EQ(back.GetPMPageFormat()->paper.name, format.GetPMPageFormat()->paper.name) << "the sheet is the same";

    struct Case {
        double offset;
        bool replaced;
    };
    // The two offsets lie on either side of a tolerance of 0.0001: 0.00005 counts as the same
    // sheet and keeps the paper, while 0.001 counts as a new sheet and replaces it.
    for (const Case c : { Case { 0.00005, false }, Case { 0.001, true } }) {
        SCOPED_TRACE(c.offset);
        PageFormat target;
        Vireo::HBCharIStream s = Stream(Stored(target));
        Vireo::PageFormatCommon moved(s);
        Vireo::PageFormatCommon::Rect r = moved.GetUnadjustedPaperRect();
        r.width += c.offset;
        moved.SetUnadjustedPaperRect(r);
        Bytes edited = Stored(moved);
        // The target itself has not changed yet, so storing it again gives the records that match
        // its old sheet.
        const Bytes original = Stored(target);
        edited.insert(edited.end(), original.begin() + long(commonBytes), original.end());
        Vireo::HBCharIStream e = Stream(edited);
        ASSERT_TRUE(target.Read(e));
        // No listed paper is within 0.0001 of a sheet 0.001 wider than letter.
        EXPECT_EQ(target.GetPMPageFormat()->paper.name == PMPaper::kCustomName, c.replaced);
    }
}

TEST_F(PrintRecordsTest, ThePrintRangeIsAllPagesOnlyFromOneToTheEndAndCopiesHaveTheirOwnPlatformObject)
{
    struct Case {
        uint32_t first, last;
        bool all;
    };
    // One case meets both conditions, and each of the other two misses one of them by a single
    // page.
    for (const Case c : { Case { 1, kPMPrintAllPages, true }, Case { 1, kPMPrintAllPages - 1, false },
             Case { 2, kPMPrintAllPages, false } }) {
        PrintSettings settings;
        PMSetFirstPage(*settings.GetPMPrintSettings(), c.first, false);
        PMSetLastPage(*settings.GetPMPrintSettings(), c.last, false);
        // The pages were set on the platform object directly, so Synchronize must run before the
        // settings are asked about the range.
        settings.Synchronize();
        EXPECT_EQ(settings.IsPrintAllPages(), c.all) << c.first << "-" << c.last;
    }

    PrintSettings settings;
    PrintSettings copy(settings);
    // A shared pointer would let the change to 4 copies below show up in the original, which must
    // still have 1.
    ASSERT_NE(copy.GetPMPrintSettings(), settings.GetPMPrintSettings());
    PMSetCopies(*copy.GetPMPrintSettings(), 4, false);
    EXPECT_EQ(settings.GetPMPrintSettings()->copies, 1u);

    // Indexed by the platform's destination type, which starts at 1 for the printer, so slot 0 is
    // filler. Preview is type 4, for example, and expected[4] gives 1.
    const int expected[] = { 0, 0, 2, 4, 1, 3 };
    for (PMDestinationType type = kPMDestinationPrinter; type <= kPMDestinationProcessPDF; ++type) {
        PMSessionSetDestination(*PrintJob::GetPMPrintSession(), *settings.GetPMPrintSettings(), type, std::nullopt,
            std::nullopt);
        settings.SavePrinterFromSession(PrintJob::GetPMPrintSession().get());
        EXPECT_EQ(settings.GetDestinationType(), expected[type]) << type;
    }
}

TEST_F(PrintRecordsTest, DamagedOrUnsafeRecordsGiveTheDefaults)
{
    PrintSettings settings;
    Vireo::PrintSettingsCommon common;
    const size_t commonBytes = Stored(common).size();
    const Bytes good = Stored(settings);
    const Bytes head(good.begin(), good.begin() + long(commonBytes));
    // The length is passed apart from the body so that a record can claim a size it does not have.
    // It is written high byte first: 4000 becomes 0, 0, 15, 160.
    auto record = [](const char* tag, const Bytes& body, uint32_t length) {
        Bytes r(tag, tag + 4);
        for (int shift = 24; shift >= 0; shift -= 8)
            r.push_back(uint8_t(length >> shift));
        r.insert(r.end(), body.begin(), body.end());
        return r;
    };
    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    // The job name is an entity that refers to a file. If the parser loaded it, the name would
    // hold that file's text, but the test expects it to be empty.
    const std::string entity = "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                               "<plist><dict><key>PMJobName</key><string>&e;</string></dict></plist>";
    // The type, a format length of 2 and a location length running past the record.
    const Bytes overrun { 0, 2, 0, 0, 0, 2, 0xFE, 0xFF, 0, 0, 1, 0 };
    const Bytes process { 0, 5, 0, 0, 0, 0, 0, 0, 0, 0 };
    struct Case {
        const char* what;
        Bytes records;
        bool destination;
    };
    // In the overrun, the type, the format length and the format take 2 + 4 + 2 = 8 bytes, so a
    // record of 10 ends halfway through the four-byte location length. The process destination is
    // well formed and is refused for its type alone.
    const Case cases[] = {
        { "not a property list", record("M_PM", text("garbage"), 7), false },
        { "an outside entity", record("M_PM", text(entity), uint32_t(entity.size())), false },
        { "a data length past the end", record("M_PM", text("<plist/>"), 4000), false },
        { "a destination string past its record", record("M_PD", overrun, 10), false },
        { "a process destination", record("M_PD", process, 10), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The common block is a good one in each case, so a wrong result can come from nothing but
        // the record joined on after it.
        Bytes bytes = head;
        bytes.insert(bytes.end(), c.records.begin(), c.records.end());
        Vireo::HBCharIStream in = Stream(bytes);
        PrintSettings back(in);
        // A record that is refused must still leave a usable platform object with default values,
        // since callers use the pointer directly.
        ASSERT_NE(back.GetPMPrintSettings(), nullptr);
        EXPECT_TRUE(back.GetJobName().empty());
        EXPECT_EQ(back.GetPMPrintSettings()->copies, 1u);
        EXPECT_EQ(back.HasDestination(), c.destination);
    }
}

}
