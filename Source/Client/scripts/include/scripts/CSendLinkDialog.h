#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/unistring.h"

// Shows a send-link message that no mail application took; its button
// (and OK) end with 1, after which the caller copies the link.
class CSendLinkDialog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 8908;
    enum Control : short { kMessageText = 101, kCopyButton = 102 };

    explicit CSendLinkDialog(const Vireo::unistring& message);

    bool OnInitDialog() override;
    bool IsWPF() const override { return false; }

private:
    void OnCopyButtonClick();

    Vireo::unistring m_message;
};
