#pragma once

#include "CorePrinting/PMPrintSession.h"
#include "Trellis/PrintSettingsCommon.h"
#include "Trellis/ScanForTag.h"

#include <optional>

class NSPrintInfo;
namespace Vireo {
class HBCharIStream;
class HBCharOStream;
}

// A file's print settings: the common half, the printing system's print
// settings and the destination last chosen, stored after the common block
// as tagged records.
class PrintSettingsMac : public Vireo::PrintSettingsCommon {
public:
    static const Vireo::QuadChar sMacPrintManagerDataTag;
    static const Vireo::QuadChar sMacPrintManagerDstTag;
    static const Vireo::QuadChar sMacPrintManagerModKeyTag;

    PrintSettingsMac();
    explicit PrintSettingsMac(Vireo::HBCharIStream& stream);
    // A copy has print settings of its own.
    PrintSettingsMac(const PrintSettingsMac& other);
    PrintSettingsMac& operator=(const PrintSettingsMac&) = delete;
    ~PrintSettingsMac() override;

    virtual bool WeMustCollate() const { return false; }
    bool Read(Vireo::HBCharIStream& stream) override;
    void Write(Vireo::HBCharOStream& stream) override;
    // 0 printer, 1 preview, 2 file, 3 PDF process, 4 fax.
    virtual int GetDestinationType() const;
    virtual void ExtractCommonSettings();
    virtual void SetJobName(const Vireo::unistring& name);

    PMPrintSettings* GetPMPrintSettings() const { return m_settings.get(); }
    static PMPrintSessionRef& GetPMPrintSession();
    Vireo::unistring GetJobName() const;
    bool HasDestination() const { return m_hasDestination; }
    PMDestinationType GetStoredDestinationType() const { return m_destinationType; }
    const std::optional<Vireo::unistring>& GetDestinationFormat() const { return m_destinationFormat; }
    const std::optional<Vireo::unistring>& GetDestinationLocation() const { return m_destinationLocation; }

    void UpdateSettingsAsNeeded();
    void InstallPrinterIntoSession(PMPrintSession* session);
    // The same into a print info: its printer by name, and a saved
    // destination as its job disposition and saving URL.
    void InstallPrinterIntoSession(NSPrintInfo& info) const;
    void SavePrinterFromSession(PMPrintSession* session);
    void ReleaseSettings();

protected:
    bool ReadCorePrintingSettings(Vireo::HBCharIStream& stream, size_t recordsStart);
    void CreateDefaultSettings();
    void IncorporateCommonSettingsAsNeeded();

private:
    PMPrintSettingsRef m_settings;
    bool m_hasDestination = false;
    PMDestinationType m_destinationType = kPMDestinationPrinter;
    std::optional<Vireo::unistring> m_destinationFormat;
    std::optional<Vireo::unistring> m_destinationLocation;
    Vireo::CommonPrintDataModKey m_key;
};

PMPrintSettingsRef ReadPMPrintSettingsFromStream(Vireo::HBCharIStream& stream, const Vireo::QuadChar& tag);
void WritePMPrintSettingsToStream(Vireo::HBCharOStream& stream, const Vireo::QuadChar& tag,
    const PMPrintSettings* settings);
// Reads the destination within its record; a process destination, an
// unknown type or a damaged record reads as none.
bool ReadPMPrintDestinationFromStream(Vireo::HBCharIStream& stream, const Vireo::QuadChar& tag,
    PMDestinationType& type, std::optional<Vireo::unistring>& format, std::optional<Vireo::unistring>& location);
void WritePMPrintDestinationToStream(Vireo::HBCharOStream& stream, const Vireo::QuadChar& tag,
    PMDestinationType type, const std::optional<Vireo::unistring>& format,
    const std::optional<Vireo::unistring>& location);
