#pragma once

#include "Plinth/NotificationSubject.h"
#include "Plinth/UniversalPath.h"
#include "Plinth/unistring.h"
#include "Stratum/HBAbstractKey.h"

#include <cstdint>
#include <filesystem>

namespace Vireo {
class TNLayout;
class TNMailOptions;
class TNWindowModel;
}

// The Send Mail dialog's model over a mail-options record, which it edits
// in place; it neither stores nor sends.
class SendMailModelEx : public Vireo::NotificationSubject, public Vireo::NotificationObserver {
public:
    // Text files are read up to this many bytes (twice as many in UTF-16).
    static constexpr size_t kTextFileLimit = 30000;

    SendMailModelEx(Vireo::TNWindowModel* window, Vireo::TNMailOptions& options, bool scriptStep,
        const Vireo::TNLayout* layout);
    ~SendMailModelEx() override = default;

    virtual bool SelectAttachFile();
    virtual bool SetSMTPOptions();
    virtual Vireo::unistring GetAttachFileName() const;
    virtual bool SpecifyField(Vireo::unistring& name);
    void Update(Vireo::NotificationSubject*, void*) override {}

    Vireo::TNWindowModel* GetWindow() const { return m_window; }
    Vireo::TNMailOptions& GetOptions() const { return m_options; }
    bool IsScriptStep() const { return m_scriptStep; }

    // The slot's context; an unset one becomes the current layout's table
    // occurrence (not in the script-step form).
    const Vireo::HBAbstractKey& GetCalcTableAliasKey(uint16_t slot);
    const Vireo::unistring& GetCalculationText(uint16_t slot) const;
    bool SpecifyCalculation(uint16_t slot, Vireo::unistring& text);
    // The text of a file: its first part when it is long, CR line ends.
    static bool ProcessTextFile(const std::filesystem::path& path, Vireo::unistring& out);

private:
    Vireo::TNWindowModel* m_window;
    Vireo::TNMailOptions& m_options;
    bool m_scriptStep;
    const Vireo::TNLayout* m_layout;
};
