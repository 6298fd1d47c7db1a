// The preview pagination store in a real file and its controllers.
#include "TempDir.h"

#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "DesignSurface/PaginationRecords.h"
#include "Stratum/HBPosition.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "AdminSession.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using AdminSession = tn::test::AdminSession;

// Runs preview controllers against a real database file and checks what they keep in it. Each test
// builds a DSDocPreviewControllerBase on the window opened in SetUp, writes through its saving and
// caching calls and reads back through the same controller. Where the stored keys or bytes matter,
// a test opens an HBPosition at the controller's anchor, the place in the file under which that
// controller keeps its records.
class PaginationStoreTest : public ::testing::Test {
protected:
    // The file is copied first because the tests write to it. The open calls return an error that
    // counts as true on failure, hence ASSERT_FALSE around them.
    void SetUp() override
    {
        auto copy = m_dir / "Praxis.tnp12";
        std::filesystem::copy_file(TN_PRIMARY_FILE, copy);
        ASSERT_FALSE(m_session.OpenFileUser(m_file, { copy }));
        m_fu = dynamic_cast<Vireo::TNFileUser*>(m_file.get());
        ASSERT_NE(m_fu, nullptr);
        auto layout = m_fu->GetLayoutCatalog().FindLayoutByName(u"Patient Form");
        ASSERT_TRUE(layout);
        ASSERT_FALSE(m_session.OpenWindow(*m_fu, layout->GetKey(), nullptr, nullptr, 0, &m_window));
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when an assertion in SetUp failed, so the file may never
        // have been opened.
        if (m_file)
            m_session.CloseFileUser(m_file);
    }

    static TArrangerState SampleState()
    {
        TArrangerState s;
        s.next.endOfRecords = true;
        s.next.partLevel = -3;
        s.next.partBroken = true;
        s.next.partHeight = 120.5;
        s.next.printedOffset = 40.25;
        s.next.side = 1;
        s.next.nextBreakLevel = 7;
        s.windowPageNumber = 3;
        s.page = 2;
        s.pageBreakPending = true;
        s.deepestSubSummaryLevel = 4;
        s.bodyTop = 60;
        s.bodyBottom = 700;
        // This needs more than 32 bits: a counter cut to 32 bits would come back as 0.
        s.recordCounter = 1ull << 40;
        s.pageRect = { 0, 60, 540, 640 };
        s.bodyRect = { 18, 60, 504, 640 };
        s.cursorRow.length = TRowKey::kMaxLength;
        for (uint8_t i = 0; i < TRowKey::kMaxLength; ++i)
            s.cursorRow.bytes[i] = uint8_t(0xF0 + i);
        s.partTable[0] = { 2, 10, 50, 0x10, 3, 1 };
        // Index 107 is the last of the 108 entries, so both ends of the table hold data with empty
        // entries between them.
        s.partTable[107] = { 4, 60, 84, 0, 0, 0 };
        return s;
    }

    // Members are destroyed in reverse order, so the directory outlives the session and the file
    // opened inside it.
    tn::test::TempDir m_dir;
    AdminSession m_session;
    Vireo::DBFileUserPtr m_file;
    Vireo::TNFileUser* m_fu = nullptr;
    Vireo::TNWindowModel* m_window = nullptr;
};

TEST_F(PaginationStoreTest, ArrangerStateRoundTripsAndMarksItselfSaved)
{
    DSDocPreviewControllerBase controller(*m_window, 1);
    const TArrangerState saved = SampleState();
    ASSERT_TRUE(controller.SaveArrangerState(saved));
    EXPECT_TRUE(controller.HasPreviewFlags(IDocPreviewController::kStateSaved));
    TArrangerState back;
    ASSERT_TRUE(controller.RestoreArrangerState(back));
    EXPECT_EQ(back, saved);
    // The part table always holds its 108 entries, empty or not.
    Vireo::HBCharIStream raw(Vireo::HBPosition(m_fu->GetHBFile(), controller.GetAnchor()),
        Vireo::HBAbstractKey::Byte(DSDocPreviewControllerBase::kTemp));
    // The widths of an entry's six fields add up to 23 bytes, so 108 entries take 2484. The check
    // is a lower bound because the stream holds the rest of the state too.
    const size_t entry = 2 + 8 + 8 + 1 + 2 + 2;
    EXPECT_GE(raw.Remaining(), TArrangerState::kPartTableSize * entry);
}

TEST_F(PaginationStoreTest, DamagedStateStreamsAreRefusedWithoutTouchingTheState)
{
    DSDocPreviewControllerBase controller(*m_window, 1);
    ASSERT_TRUE(controller.SaveArrangerState(SampleState()));
    Vireo::HBPosition store(m_fu->GetHBFile(), controller.GetAnchor());
    const Vireo::HBAbstractKey temp = Vireo::HBAbstractKey::Byte(DSDocPreviewControllerBase::kTemp);
    std::vector<uint8_t> bytes;
    ASSERT_FALSE(store.Get(temp, bytes));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The stream starts with the row key's length, so changing byte 0 alone makes it claim a key
    // longer than a row key may be.
    std::vector<uint8_t> longKey = bytes;
    longKey[0] = 10; // a row key of ten bytes
    std::vector<uint8_t> shortStream(bytes.begin(), bytes.begin() + long(bytes.size() / 2));
    for (const Case& c : { Case { "row key too long", longKey }, Case { "cut short", shortStream }, Case { "empty", {} } }) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(store.Put(temp, c.bytes));
        TArrangerState state;
        // 42 differs from the saved page number 2, so a restore that copied the stored page before
        // failing would show here.
        state.page = 42;
        EXPECT_FALSE(controller.RestoreArrangerState(state));
        EXPECT_EQ(state.page, 42);
    }
}

TEST_F(PaginationStoreTest, PagePartAndShrinkRecordsRoundTripInOrder)
{
    DSDocPreviewControllerBase controller(*m_window, 1);
    Vireo::HBPosition none(m_fu->GetHBFile());
    EXPECT_FALSE(controller.CachedPrintLayoutInfoForPage(1, none));
    TPagePartRec part;
    part.partIndex = 1;
    part.rowOffset = 12;
    part.verticalPosition = 36.5;
    part.shrinkage = 4;
    // Page 2 is cached before page 1: pages need not arrive in order to be counted and found.
    controller.CachePagePartInfo(2, 1, part);
    controller.CachePagePartInfo(1, 1, part);
    EXPECT_EQ(controller.GetCachedPageCount(), 2u);
    TPagePartRec back;
    ASSERT_TRUE(controller.ReadPagePartRecord(2, 1, back));
    EXPECT_EQ(back.recordTag, TPagePartRec::kCachedTag);
    EXPECT_EQ(back.verticalPosition, 36.5);
    Vireo::HBPosition page(m_fu->GetHBFile());
    EXPECT_TRUE(controller.CachedPrintLayoutInfoForPage(2, page));
    for (uint32_t seq : { 0u, 1u, 2u }) {
        TShrinkUpdateRec r;
        r.command = TShrinkUpdateRec::kShrinkUpdate;
        // The value repeats the sequence number, so a record read from the wrong slot is noticed.
        r.first = double(seq);
        controller.CacheShrinkageInfo(2, 0, seq, r);
    }
    Vireo::HBPosition shrinks(m_fu->GetHBFile());
    ASSERT_TRUE(controller.CachedShrinkageInfoForPagePart(2, 0, shrinks));
    const auto keys = shrinks.Keys();
    ASSERT_EQ(keys.size(), 3u);
    for (uint32_t seq = 0; seq < 3; ++seq) {
        TShrinkUpdateRec r;
        ASSERT_TRUE(controller.ReadShrinkRecord(2, 0, seq, r));
        EXPECT_EQ(r.first, double(seq));
    }
    // A stored value of the wrong size is not taken for a record.
    Vireo::HBPosition store(m_fu->GetHBFile(), controller.GetAnchor());
    // This is the key path of the record cached above for page 2, part 1: the page, the byte 1,
    // then the part index. Put replaces that record, so the key still exists and the 12-byte
    // length is what makes the read fail.
    ASSERT_FALSE(store.Put(Vireo::HBAbstractKey::UInt32(2) + Vireo::HBAbstractKey::Byte(1) + Vireo::HBAbstractKey::Int16(1),
        std::vector<uint8_t>(12, 0x8F)));
    EXPECT_FALSE(controller.ReadPagePartRecord(2, 1, back));
}

TEST_F(PaginationStoreTest, StoreIsDiscardedOnResetAndDestructionAndIdsAreNotShared)
{
    // Declared outside the block so that the place in the file can still be looked up once the
    // controller is gone.
    Vireo::HBAbstractKey anchor;
    {
        DSDocPreviewControllerBase controller(*m_window, 1);
        DSDocPreviewControllerBase other(*m_window, 1);
        // Both controllers sit on the same window with the same arguments, so a shared anchor
        // would let one overwrite or discard the other's pages.
        EXPECT_FALSE(controller.GetAnchor() == other.GetAnchor());
        anchor = controller.GetAnchor();
        TPagePartRec part;
        controller.CachePagePartInfo(1, 1, part);
        ASSERT_TRUE(controller.SaveArrangerState(SampleState()));
        controller.ModifyPreviewFlags(0, IDocPreviewController::kAllPagesArranged);
        EXPECT_TRUE(Vireo::HBPosition(m_fu->GetHBFile(), anchor).Exists());
        controller.Reset(false);
        EXPECT_FALSE(Vireo::HBPosition(m_fu->GetHBFile(), anchor).Exists());
        EXPECT_FALSE(controller.HasPreviewFlags(IDocPreviewController::kStateSaved | IDocPreviewController::kAllPagesArranged));
        EXPECT_EQ(controller.GetCachedPageCount(), 0u);
        // Reset has already emptied the store. Caching a part again gives the destructor something
        // to discard; without it the check after the block would prove nothing.
        controller.CachePagePartInfo(1, 1, part);
    }
    EXPECT_FALSE(Vireo::HBPosition(m_fu->GetHBFile(), anchor).Exists());
}

TEST_F(PaginationStoreTest, PageNumbersFollowTheControllerRules)
{
    DSDocPreviewControllerBase controller(*m_window, 5);
    TPagePartRec part;
    controller.CachePagePartInfo(3, 1, part);
    // Only page 3 is cached, so this is the highest cached page number and not a count. Passing
    // false gives the page after it, 4.
    EXPECT_EQ(controller.GetLastCachedPage(true), 3u);
    EXPECT_EQ(controller.GetLastCachedPage(false), 4u);
    controller.SetMaxPageNumber(3, true);
    // A number past the maximum is reported as false, yet the current page is then the maximum, 3.
    EXPECT_FALSE(controller.SetCurrentPageNumber(9));
    EXPECT_EQ(controller.GetCurrentPageNumber(), 3);
    EXPECT_FALSE(controller.CanIncreasePageNumber());
    EXPECT_TRUE(controller.CanDecreasePageNumber());
    // Page 3 is still cached and was current, so the 0 and the 1 below come from the error flag
    // alone.
    controller.ModifyPreviewFlags(0, IDocPreviewController::kLayoutError);
    EXPECT_EQ(controller.GetLastCachedPage(false), 0u);
    EXPECT_EQ(controller.GetCurrentPageNumber(), 1);
    controller.InitiatePrintJob();
    EXPECT_TRUE(controller.HasPreviewFlags(IDocPreviewController::kArrangeToTarget));
}

}
