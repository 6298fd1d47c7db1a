/*
 * Turns a dictionary of strings and data into the bytes of one frame and back. EncodeFrame first
 * checks and measures, then writes. On the receiving side FramePayloadLength vets the header,
 * which tells the reader how much to fetch, and DecodeFramePayload parses the rest through Reader,
 * which tests each length against the bytes left. Both directions apply the same rules to keys and
 * string values.
 */
#include "XPCFrame.h"

#include "XPCData.h"
#include "XPCObjectCast.h"
#include "XPCString.h"

#include <cstring>

namespace XPC {

namespace {

constexpr uint8_t kMagic[4] = { 'X', 'P', 'C', '1' };
constexpr uint8_t kStringEntry = 1;
constexpr uint8_t kDataEntry = 2;
// Message number, reply number, flags and entry count: 24 bytes, the whole payload of an empty
// dictionary.
constexpr size_t kFixedPayloadBytes = 8 + 8 + 4 + 4;

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

void Put64(std::vector<uint8_t>& out, uint64_t v)
{
    Put32(out, uint32_t(v >> 32));
    Put32(out, uint32_t(v));
}

// Each byte is widened before the shift, since 0x80 or more shifted by 24 would not fit a signed
// int.
uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint64_t Get64(const uint8_t* p)
{
    return uint64_t(Get32(p)) << 32 | Get32(p + 4);
}

// The length is written as 32 bits, so EncodeFrame tests the size cap before it calls this.
void PutBytes(std::vector<uint8_t>& out, const void* bytes, size_t length)
{
    Put32(out, uint32_t(length));
    auto* b = static_cast<const uint8_t*>(bytes);
    out.insert(out.end(), b, b + length);
}

// A cursor over borrowed bytes: the pointers it hands out live only as long as the payload.
class Reader {
public:
    Reader(const uint8_t* p, size_t n) : m_p(p), m_end(p + n) {}
    bool Take(size_t n, const uint8_t*& out)
    {
        // Compares with what is left instead of forming m_p + n, which could pass the buffer's
        // end. With 10 bytes left, a length of 0xFFFFFFFF fails and the cursor stays put.
        if (size_t(m_end - m_p) < n)
            return false;
        out = m_p;
        m_p += n;
        return true;
    }
    bool Take32(uint32_t& v)
    {
        const uint8_t* p;
        if (!Take(4, p))
            return false;
        v = Get32(p);
        return true;
    }
    bool Done() const { return m_p == m_end; }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
};

}

// Refuses bad keys and values here, because on the other side a malformed payload makes ReadLoop
// end the whole connection.
std::optional<std::vector<uint8_t>> EncodeFrame(const Dictionary& message, const FrameHeader& header)
{
    size_t size = kFrameHeaderBytes + kFixedPayloadBytes;
    for (const auto& [key, value] : message.entries()) {
        if (key.empty() || key.find('\0') != std::string::npos)
            return std::nullopt;
        size_t valueLength;
        if (auto* s = As<String>(value.get(), XPC_TYPE_STRING)) {
            if (s->Value().find('\0') != std::string::npos)
                return std::nullopt;
            valueLength = s->Value().size();
        } else if (auto* d = As<Data>(value.get(), XPC_TYPE_DATA)) {
            valueLength = d->Bytes().size();
        } else {
            return std::nullopt;
        }
        // Kind, key length, key, value length, value: key "a" with string "hi" adds 1 + 4 + 1 + 4
        // + 2 = 12. Alone in a message that makes a frame of 8 + 24 + 12 = 44 bytes, with 36 in
        // its length field.
        size += 1 + 4 + key.size() + 4 + valueLength;
        if (size > XPC_MAX_FRAME_BYTES)
            return std::nullopt;
    }

    std::vector<uint8_t> out;
    out.reserve(size);
    out.insert(out.end(), kMagic, kMagic + 4);
    Put32(out, uint32_t(size - kFrameHeaderBytes));
    Put64(out, header.messageID);
    Put64(out, header.replyTo);
    Put32(out, header.flags);
    Put32(out, uint32_t(message.entries().size()));
    for (const auto& [key, value] : message.entries()) {
        if (auto* s = As<String>(value.get(), XPC_TYPE_STRING)) {
            out.push_back(kStringEntry);
            PutBytes(out, key.data(), key.size());
            PutBytes(out, s->Value().data(), s->Value().size());
        } else {
            // The first pass let only strings and data through, so this cast needs no test.
            auto* d = static_cast<Data*>(value.get());
            out.push_back(kDataEntry);
            PutBytes(out, key.data(), key.size());
            PutBytes(out, d->Bytes().data(), d->Bytes().size());
        }
    }
    return out;
}

// Called before the payload buffer is sized, so a peer cannot make the reader allocate more than
// the cap.
std::optional<uint32_t> FramePayloadLength(const uint8_t* head)
{
    if (std::memcmp(head, kMagic, 4) != 0)
        return std::nullopt;
    uint32_t length = Get32(head + 4);
    if (length < kFixedPayloadBytes || length > XPC_MAX_FRAME_BYTES - kFrameHeaderBytes)
        return std::nullopt;
    return length;
}

Vireo::RefCountedObjPtr<Dictionary> DecodeFramePayload(const uint8_t* payload, size_t length, FrameHeader& header)
{
    if (length < kFixedPayloadBytes)
        return nullptr;
    header.messageID = Get64(payload);
    header.replyTo = Get64(payload + 8);
    header.flags = Get32(payload + 16);
    uint32_t count = Get32(payload + 20);
    if (header.messageID == 0)
        return nullptr;

    Reader in(payload + kFixedPayloadBytes, length - kFixedPayloadBytes);
    Vireo::RefCountedObjPtr<Dictionary> message(new Dictionary);
    // Nothing is reserved from count: an entry takes at least 10 bytes, so a count too large for
    // the payload soon fails in Take.
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* kind;
        uint32_t keyLength, valueLength;
        const uint8_t *key, *value;
        if (!in.Take(1, kind) || !in.Take32(keyLength) || !in.Take(keyLength, key) || !in.Take32(valueLength)
            || !in.Take(valueLength, value))
            return nullptr;
        std::string keyText(reinterpret_cast<const char*>(key), keyLength);
        // A repeated key makes the message malformed; it does not replace the earlier entry.
        if (keyText.empty() || keyText.find('\0') != std::string::npos || message->Get(keyText))
            return nullptr;
        Vireo::RefCountedObjPtr<xpc_object> object;
        if (*kind == kStringEntry) {
            std::string text(reinterpret_cast<const char*>(value), valueLength);
            if (text.find('\0') != std::string::npos)
                return nullptr;
            object = new String(std::move(text));
        } else if (*kind == kDataEntry) {
            object = new Data(value, valueLength);
        } else {
            return nullptr;
        }
        message->Set(keyText, object.get());
    }
    // Bytes left over mean that the entry count and the payload length disagree.
    if (!in.Done())
        return nullptr;
    // The number is kept for xpc_dictionary_create_reply. replyTo goes back through header
    // instead, where ReadLoop looks for it.
    message->SetReceived(header.messageID, header.flags & kWantsReply);
    return message;
}

}
