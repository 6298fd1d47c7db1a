#pragma once

#include "framework/XDialog.h"

#include "Plinth/unistring.h"

// Asks for a message to the users holding a record: at most 300
// characters, sent with button 1.
class CSendMsgDlog : public XDialog {
public:
    static constexpr unsigned kTemplate = 8407;
    static constexpr long kMaxLength = 300;

    explicit CSendMsgDlog(Vireo::unistring prompt);

    bool OnInitDialog() override;
    void OnOK() override;
    // True when the user sent the message.
    bool DoModalSend();
    const Vireo::unistring& GetMessage() const { return m_message; }

private:
    Vireo::unistring m_prompt;
    Vireo::unistring m_message;
};
