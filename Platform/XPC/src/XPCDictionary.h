#pragma once

#include "XPC/xpc.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace XPC {

// A dictionary of string and data entries. A received message remembers its
// number and whether its sender waits for a reply; a reply remembers the
// number of the message it answers.
class Dictionary : public xpc_object {
public:
    using Entries = std::map<std::string, Vireo::RefCountedObjPtr<xpc_object>, std::less<>>;

    xpc_type_t Type() const override { return XPC_TYPE_DICTIONARY; }

    void Set(const std::string& key, xpc_object_t value);
    xpc_object_t Get(std::string_view key) const;
    const Entries& entries() const { return m_entries; }

    uint64_t messageID() const { return m_messageID; }
    bool wantsReply() const { return m_wantsReply; }
    uint64_t replyTo() const { return m_replyTo; }
    void SetReceived(uint64_t messageID, bool wantsReply) { m_messageID = messageID; m_wantsReply = wantsReply; }
    void SetReplyTo(uint64_t messageID) { m_replyTo = messageID; }

private:
    Entries m_entries;
    uint64_t m_messageID = 0;
    bool m_wantsReply = false;
    uint64_t m_replyTo = 0;
};

}
