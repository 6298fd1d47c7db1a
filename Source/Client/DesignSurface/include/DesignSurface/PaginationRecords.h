#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>
#include <vector>

namespace Vireo {
class HBCharIStream;
class HBCharOStream;
}

// Records of the preview pagination store. The page-part and shrink records
// are stored as their memory images (this program alone reads them); they
// are read back only when the stored value has exactly their size. Their
// fields are laid out so that natural alignment gives the stored sizes.
struct TPagePartRec {
    static constexpr int16_t kCachedTag = 143;
    int16_t recordTag = 0;
    int16_t partIndex = -1;
    uint8_t rowKey[10] {};
    int64_t rowOffset = 0;
    uint8_t rowPath[256] {};
    double verticalPosition = 0;
    double offsetIntoPart = 0;
    double extra = 0;
    int32_t pageNumber = 0;
    int64_t recordCounter = 0;
    int16_t deepestLevel = 0;
    double partRect[4] {};
    uint8_t measured = 0;
    double pageBreakArea[3] {};
    double shrinkage = 0;
};
static_assert(sizeof(TPagePartRec) == 400);

struct TShrinkUpdateRec {
    enum Command : int32_t { kShrinkUpdate = 1, kRepeatingFieldUpdate = 2, kSlideDeltas = 3, kCreateChildViews = 4 };
    int32_t command = 0;
    uint8_t objectKey[6] {};
    int16_t repetition = 0;
    double first = 0;
    double second = 0;
    uint8_t flag = 0;
    uint8_t secondFlag = 0;
};
static_assert(sizeof(TShrinkUpdateRec) == 40);

// A row key of the state stream: a length byte and at most nine bytes.
struct TRowKey {
    static constexpr uint8_t kMaxLength = 9;
    uint8_t length = 0;
    uint8_t bytes[10] {};
    friend bool operator==(const TRowKey&, const TRowKey&) = default;
};

// Where the arranger stands between pages.
struct TNextPRec {
    TRowKey rowKey;
    bool endOfRecords = false;
    bool noNextRecord = false;
    int16_t partLevel = 0;
    bool partBroken = false;
    double partHeight = 0;
    double printedOffset = 0;
    double textBreakSlack = 0;
    int32_t side = 0;
    int16_t nextBreakLevel = 0;

    void Write(Vireo::HBCharOStream& out) const;
    bool Read(Vireo::HBCharIStream& in);
    friend bool operator==(const TNextPRec&, const TNextPRec&) = default;
};

// One entry of the arranger's part table.
struct TPartEntry {
    int16_t partIndex = -1;
    double top = 0;
    double bottom = 0;
    uint8_t options = 0;
    int16_t everyN = 0;
    int16_t everyNCounter = 0;

    void Write(Vireo::HBCharOStream& out) const;
    void Read(Vireo::HBCharIStream& in);
    friend bool operator==(const TPartEntry&, const TPartEntry&) = default;
};

// The arranger's whole state, saved between pages: big-endian, in this order.
struct TArrangerState {
    // Part levels -3 to 50, two sides each.
    static constexpr int kPartTableSize = 108;

    TNextPRec next;
    int32_t windowPageNumber = 1;
    int32_t page = 0;
    bool pageBreakPending = false;
    bool restartPageNumbering = false;
    int16_t deepestSubSummaryLevel = 0;
    double bodyTop = 0;
    double bodyBottom = 0;
    uint64_t recordCounter = 0;
    Vireo::CoordRect pageRect {};
    Vireo::CoordRect bodyRect {};
    TRowKey cursorRow;
    std::vector<TPartEntry> partTable = std::vector<TPartEntry>(kPartTableSize);

    void Write(Vireo::HBCharOStream& out) const;
    // False, with nothing taken, when the stream is short or holds a row key
    // longer than nine bytes.
    bool Read(Vireo::HBCharIStream& in);
    friend bool operator==(const TArrangerState&, const TArrangerState&) = default;
};
