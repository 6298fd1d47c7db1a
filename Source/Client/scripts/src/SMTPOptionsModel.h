#pragma once

#include "Plinth/NotificationSubject.h"
#include "Plinth/unistring.h"
#include "Stratum/HBAbstractKey.h"

#include <cstdint>

namespace Vireo {
class TNLayout;
class TNMailOptions;
class TNWindowModel;
}

// The SMTP options dialog's model over a mail-options record, which it
// edits in place.
class SMTPOptionsModel : public Vireo::NotificationSubject, public Vireo::NotificationObserver {
public:
    SMTPOptionsModel(Vireo::TNWindowModel* window, Vireo::TNMailOptions& options, const Vireo::TNLayout* layout);
    ~SMTPOptionsModel() override = default;

    void Update(Vireo::NotificationSubject*, void*) override {}

    Vireo::TNWindowModel* GetWindow() const { return m_window; }
    Vireo::TNMailOptions& GetOptions() const { return *m_options; }

    int16_t GetAuthenticationType() const;
    void SetAuthenticationType(int16_t kind);
    int16_t GetEncryptionType() const;
    void SetEncryptionType(int16_t kind);

    // The calculation dialog over the text, in the context; true on OK
    // with the edited formula in text and the context it was written in.
    bool SpecifyCalculation(Vireo::HBAbstractKey& context, Vireo::unistring& text, int resultType);

private:
    Vireo::TNWindowModel* m_window;
    Vireo::TNMailOptions* m_options;
    const Vireo::TNLayout* m_layout;
};
