/*
 * Keeps the page layout worked out for a preview or print job in the HBFile of the window's file,
 * so pages can be shown again from records. Everything a controller stores lies below m_anchor, a
 * key built from an id of its own, which lets one delete clear it. Part records and shrink records
 * are filed under page, level and part, shrink records also under a sequence number; the arranger
 * state sits beside them under kTemp. The flags and m_cachedPages describe that store and are
 * reset along with it.
 */
#include "DesignSurface/DSDocPreviewControllerBase.h"

#include "DesignSurface/PaginationRecords.h"
#include "Stratum/HBPosition.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

#include <atomic>
#include <cstring>

namespace {

// Ids of controllers count up for the process's life and are never handed out twice.
std::atomic<uint32_t> sNextControllerID { 1 };

// The page comes before the level, so each page has one branch for part records and another for
// shrink records.
Vireo::HBAbstractKey PageKey(uint32_t page, uint8_t level)
{
    return Vireo::HBAbstractKey::UInt32(page) + Vireo::HBAbstractKey::Byte(level);
}

// Copies the record's memory as it stands, so T must be trivially copyable, and a change to its
// layout changes the stored form.
template <class T>
std::vector<uint8_t> Bytes(const T& record)
{
    std::vector<uint8_t> out(sizeof(T));
    std::memcpy(out.data(), &record, sizeof(T));
    return out;
}

template <class T>
bool FromBytes(const std::vector<uint8_t>& bytes, T& record)
{
    // A size mismatch means the bytes are not this record; the caller's record is then left
    // untouched.
    if (bytes.size() != sizeof(T))
        return false;
    std::memcpy(&record, bytes.data(), sizeof(T));
    return true;
}

}

DSDocPreviewControllerBase::DSDocPreviewControllerBase(Vireo::TNWindowModel& window, int32_t renderTargetPage)
    : m_window(window), m_renderTarget(renderTargetPage)
{
    m_anchor = Vireo::HBAbstractKey::Byte(kPages) + Vireo::HBAbstractKey::UInt32(sNextControllerID++);
    // Must follow the setting of m_anchor, which says what to delete. Ids start at 1 again in each
    // process, so the key may already hold data in the file.
    DiscardPrintLayoutInfoCache();
}

// Reaches the file through m_window, so the window must outlive the controller.
DSDocPreviewControllerBase::~DSDocPreviewControllerBase()
{
    DiscardPrintLayoutInfoCache();
}

Vireo::HBFile& DSDocPreviewControllerBase::Storage() const
{
    return m_window.GetFileUser().GetHBFile();
}

// Goes back to page 1 with the last page unknown. With all false, only the flags tied to the store
// are cleared, by the discard.
void DSDocPreviewControllerBase::Reset(bool all)
{
    DiscardPrintLayoutInfoCache();
    m_currentPage = 1;
    m_maxPage = 0;
    m_maxIsFinal = false;
    if (all)
        m_flags = 0;
}

void DSDocPreviewControllerBase::InitiatePrintJob()
{
    // Must come first: it zeroes the flags, and would wipe what the next line sets.
    Reset(true);
    ModifyPreviewFlags(kAllPagesArranged, kArrangeToTarget);
}

void DSDocPreviewControllerBase::ExitPrintJob()
{
    Reset(true);
}

void DSDocPreviewControllerBase::DiscardPrintLayoutInfoCache()
{
    Vireo::HBPosition(Storage(), m_anchor).Delete();
    m_cachedPages = 0;
    // Nothing saved or arranged survives the store.
    m_flags &= uint8_t(~(kStateSaved | kAllPagesArranged));
}

// Gives the root of the store and succeeds even when nothing is stored there, unlike the page
// lookup below.
bool DSDocPreviewControllerBase::CachedPrintLayoutInfo(Vireo::HBPosition& position)
{
    position = Vireo::HBPosition(Storage(), m_anchor);
    return true;
}

bool DSDocPreviewControllerBase::CachedPrintLayoutInfoForPage(uint32_t page, Vireo::HBPosition& position)
{
    Vireo::HBPosition store(Storage(), m_anchor);
    const Vireo::HBAbstractKey level = PageKey(page, kPagePartInfo);
    Vireo::HBAbstractKey first;
    // A page counts as cached when at least one part record lies under it. On false, the caller's
    // position is unchanged.
    if (!store.First(level, first))
        return false;
    position = store.Child(level);
    return true;
}

void DSDocPreviewControllerBase::CachePagePartInfo(uint32_t page, int16_t part, TPagePartRec& record)
{
    // Stamps the caller's record too, not just the stored copy. ReadPagePartRecord refuses a
    // record without this tag.
    record.recordTag = TPagePartRec::kCachedTag;
    Vireo::HBPosition(Storage(), m_anchor).Put(PageKey(page, kPagePartInfo) + Vireo::HBAbstractKey::Int16(part),
        Bytes(record));
    // Holds the highest page stored, not a count: caching page 5 alone makes it 5.
    if (page > m_cachedPages)
        m_cachedPages = page;
}

bool DSDocPreviewControllerBase::ReadPagePartRecord(uint32_t page, int16_t part, TPagePartRec& record)
{
    std::vector<uint8_t> bytes;
    // Get returns an error, so a true result means the record was not read.
    if (Vireo::HBPosition(Storage(), m_anchor).Get(PageKey(page, kPagePartInfo) + Vireo::HBAbstractKey::Int16(part), bytes))
        return false;
    return FromBytes(bytes, record) && record.recordTag == TPagePartRec::kCachedTag;
}

bool DSDocPreviewControllerBase::CachedShrinkageInfoForPagePart(uint32_t page, int16_t part,
    Vireo::HBPosition& position)
{
    Vireo::HBPosition store(Storage(), m_anchor);
    const Vireo::HBAbstractKey level = PageKey(page, kLayObjShrinkage) + Vireo::HBAbstractKey::Int16(part);
    Vireo::HBAbstractKey first;
    if (!store.First(level, first))
        return false;
    position = store.Child(level);
    return true;
}

// The sequence number is part of the key, so the steps of one page part stay separate records.
void DSDocPreviewControllerBase::CacheShrinkageInfo(uint32_t page, int16_t part, uint32_t sequence,
    TShrinkUpdateRec& record)
{
    Vireo::HBPosition(Storage(), m_anchor)
        .Put(PageKey(page, kLayObjShrinkage) + Vireo::HBAbstractKey::Int16(part) + Vireo::HBAbstractKey::UInt32(sequence),
            Bytes(record));
}

bool DSDocPreviewControllerBase::ReadShrinkRecord(uint32_t page, int16_t part, uint32_t sequence,
    TShrinkUpdateRec& record)
{
    std::vector<uint8_t> bytes;
    const Vireo::HBAbstractKey key
        = PageKey(page, kLayObjShrinkage) + Vireo::HBAbstractKey::Int16(part) + Vireo::HBAbstractKey::UInt32(sequence);
    if (Vireo::HBPosition(Storage(), m_anchor).Get(key, bytes))
        return false;
    return FromBytes(bytes, record);
}

std::vector<TShrinkUpdateRec> DSDocPreviewControllerBase::ReadShrinkRecords(uint32_t page, int16_t part)
{
    std::vector<TShrinkUpdateRec> out;
    Vireo::HBPosition position(Storage(), m_anchor);
    if (!CachedShrinkageInfoForPagePart(page, part, position))
        return out;
    // The steps come back in key order. One that cannot be read or has the wrong size is left out,
    // and the rest are still returned.
    for (const Vireo::HBAbstractKey& key : position.Keys()) {
        std::vector<uint8_t> bytes;
        TShrinkUpdateRec record;
        if (!position.Get(key, bytes) && FromBytes(bytes, record))
            out.push_back(record);
    }
    return out;
}

// There is one slot, under kTemp, for each controller. Close reports an error, hence the negation:
// true means the state was written.
bool DSDocPreviewControllerBase::SaveArrangerState(const TArrangerState& state)
{
    ModifyPreviewFlags(0, kStateSaved);
    Vireo::HBCharOStream out(Vireo::HBPosition(Storage(), m_anchor), Vireo::HBAbstractKey::Byte(kTemp));
    state.Write(out);
    return !out.Close();
}

bool DSDocPreviewControllerBase::RestoreArrangerState(TArrangerState& state)
{
    Vireo::HBCharIStream in(Vireo::HBPosition(Storage(), m_anchor), Vireo::HBAbstractKey::Byte(kTemp));
    // Tested before reading, so a state that was not saved gives false.
    if (!in.Exists() || !state.Read(in))
        return false;
    return true;
}

uint64_t DSDocPreviewControllerBase::GetLastCachedPage(bool exact)
{
    // A layout error makes the pages worthless, so they are dropped and 0 is returned.
    // Reset(false) does not clear kLayoutError, so further calls give 0 until it is cleared
    // elsewhere.
    if (HasPreviewFlags(kLayoutError)) {
        Reset(false);
        m_currentPage = 1;
        return 0;
    }
    // Unless an exact answer is asked for, one more page is allowed for while arranging is
    // unfinished: 4 cached pages give 5.
    return m_cachedPages + ((!exact && !HasPreviewFlags(kAllPagesArranged)) ? 1 : 0);
}

bool DSDocPreviewControllerBase::SetCurrentPageNumber(int32_t page)
{
    // Clamps only once the last page is known for certain. With 7 final pages, asking for 9 sets 7
    // and returns false; before that, the request is accepted as given.
    if (m_maxIsFinal && page > m_maxPage) {
        m_currentPage = m_maxPage;
        return false;
    }
    m_currentPage = page;
    return true;
}

// Fills in the highest page known so far in either case; the result tells whether it is final.
bool DSDocPreviewControllerBase::GetMaxPageNumber(int32_t& page) const
{
    page = m_maxPage;
    return m_maxIsFinal;
}
