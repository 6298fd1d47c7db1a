#pragma once

#include "CorePrinting/PMPageFormat.h"
#include "Trellis/PageFormatCommon.h"
#include "Trellis/ScanForTag.h"

namespace Vireo {
class HBCharIStream;
class HBCharOStream;
}

// A file's page format: the common half and the printing system's page
// format, stored after the common block as tagged records.
class PageFormatMac : public Vireo::PageFormatCommon {
public:
    static const Vireo::QuadChar sMacPrintManagerDataTag;
    static const Vireo::QuadChar sMacPrintManagerModKeyTag;

    // The margins outside the printable area, turned with the page.
    struct Margins {
        double top = 0, left = 0, bottom = 0, right = 0;
    };

    // The session's default format.
    PageFormatMac();
    explicit PageFormatMac(Vireo::HBCharIStream& stream);

    bool Read(Vireo::HBCharIStream& stream) override;
    void Write(Vireo::HBCharOStream& stream) override;
    void ExtractCommonFormat() override;

    PMPageFormat* GetPMPageFormat() const { return m_format.get(); }
    // Points per inch.
    double GetHorzResolution() const { return 72; }
    double GetVertResolution() const { return 72; }
    // After a dialog changed the platform format.
    void UpdateSettingsAsNeeded();

    // The sheet upright, in points.
    double GetPaperWidth() const;
    double GetPaperHeight() const;
    // Percent.
    double GetScale() const;
    Margins GetMargins() const;

protected:
    bool ReadCorePrintingSettings(Vireo::HBCharIStream& stream, size_t recordsStart);
    void WriteCorePrintingSettings(Vireo::HBCharOStream& stream);
    OSStatus CreateDefaultFormat();
    void IncorporateCommonFormatAsNeeded(double paperTolerance);
    void IncorporatePaperRect(double tolerance);
    void IncorporateOrientation();
    bool SetPhysicalPaperSize(const PMRect& target, double tolerance);

private:
    PMPageFormatRef m_format;
    Vireo::CommonPrintDataModKey m_key;
};

PMPageFormatRef ReadPMPageFormatFromStream(Vireo::HBCharIStream& stream, const Vireo::QuadChar& tag);
void WritePMPageFormatToStream(Vireo::HBCharOStream& stream, const Vireo::QuadChar& tag, const PMPageFormat* format);
