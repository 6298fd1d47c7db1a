#pragma once

#include "Trellis/CommonPrintDataModKey.h"

#include <cstdint>

namespace Vireo {

class HBCharIStream;
class HBCharOStream;

// The half of a file's page format that every platform shares: orientation,
// scale, printable size and the sheet around it. A platform half keeps its
// own printing object and brings the two into step by the modification key.
class PageFormatCommon {
public:
    enum Orientation : int16_t { kPortrait = 0, kReversePortrait = 1, kLandscape = 2, kReverseLandscape = 3 };
    // The sheet in page coordinates: x and y are minus the left and top
    // margins.
    struct Rect {
        double x = -36, y = -36, width = 612, height = 792;
        friend bool operator==(const Rect&, const Rect&) = default;
    };

    PageFormatCommon() = default;
    explicit PageFormatCommon(HBCharIStream& stream);
    virtual ~PageFormatCommon() = default;

    // False, changing nothing, for a missing or damaged block.
    virtual bool Read(HBCharIStream& stream);
    virtual void Write(HBCharOStream& stream);
    virtual void ExtractCommonFormat() {}

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    const CommonPrintDataModKey& GetModKey() const { return m_key; }
    // The last block read was in the form files had before the platform
    // half was stored.
    bool WasReadFromOlderForm() const { return m_olderForm; }

    Orientation GetOrientation() const { return m_orientation; }
    void SetOrientation(Orientation orientation);
    double GetScaling() const { return m_scaling; }
    void SetScaling(double scaling);
    double GetPrintableWidth() const { return m_printableWidth; }
    double GetPrintableHeight() const { return m_printableHeight; }
    void SetPrintableSize(double width, double height);
    const Rect& GetUnadjustedPaperRect() const { return m_paper; }
    void SetUnadjustedPaperRect(const Rect& rect);

private:
    bool ReadOlderForm(HBCharIStream& stream);
    void Changed();

    Orientation m_orientation = kPortrait;
    double m_scaling = 1;
    double m_printableWidth = 540;
    double m_printableHeight = 720;
    Rect m_paper;
    CommonPrintDataModKey m_key = CommonPrintDataModKey::New();
    bool m_modified = false;
    bool m_olderForm = false;
};

}
