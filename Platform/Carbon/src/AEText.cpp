/*
 * Writes descriptors as readable text and builds descriptors from such text. Print walks a
 * descriptor recursively and appends to one string, while Parser reads by recursive descent with a
 * single position that each method leaves just behind what it consumed. Both public builders run
 * the parser through Build, which checks the length, insists that the whole text is used up and
 * reports where reading stopped. Print picks its forms with the parser in mind, adding a type or a
 * decimal point where the bare text would read back as another type.
 */
#include "Carbon/AppleEvents.h"

#include "AEDescData.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// These types keep their content as keyed entries. Print writes them in braces, and Parser::Record
// refuses braces after any other code.
bool IsRecordType(DescType type)
{
    return type == typeAERecord || type == typeObjectSpecifier || type == typeInsertionLoc
        || type == typeRangeDescriptor || type == typeCompDescriptor || type == typeLogicalDescriptor;
}

// The data of these types is itself a four-character code, which lets Cast move a code from one to
// another by changing the type alone.
bool IsCodeType(DescType type)
{
    return type == typeType || type == typeEnumerated || type == typeKeyword || type == typeProperty
        || type == typeAbsoluteOrdinal;
}

// A quote inside a code would end it early when read back, since ReadCode looks for the next
// quote. Codes that fail this test are printed as hex data instead.
bool IsPrintableCode(uint32_t code)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned char c = uint8_t(code >> shift);
        if (c < 0x20 || c > 0x7E || c == '\'')
            return false;
    }
    return true;
}

// The highest byte comes first, so 0x61626364 gives 'abcd'.
std::string Code(uint32_t code)
{
    std::string text = "'";
    for (int shift = 24; shift >= 0; shift -= 8)
        text += char(uint8_t(code >> shift));
    return text + "'";
}

// Two digits for each byte between dollar signs: the bytes 10 and 255 give $0AFF$.
std::string Hex(const std::vector<uint8_t>& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "$";
    for (uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text + "$";
}

// Only the quote and the backslash are escaped; other bytes, line breaks included, pass through as
// they are. Parser::Text reverses this by taking whatever follows a backslash literally.
std::string Quoted(const std::vector<uint8_t>& bytes)
{
    std::string text = "\"";
    for (uint8_t b : bytes) {
        if (b == '"' || b == '\\')
            text += '\\';
        text += char(b);
    }
    return text + "\"";
}

// A four-character code's data is the 32-bit value as this machine keeps it.
uint32_t CodeOf(const std::vector<uint8_t>& bytes)
{
    uint32_t code = 0;
    if (bytes.size() == sizeof code)
        std::memcpy(&code, bytes.data(), sizeof code);
    return code;
}

constexpr int kMaxPrintDepth = kAEMaxFlattenedDepth;

// Fails only when the nesting passes the limit. The string then holds an unfinished text, which
// the caller has to discard.
bool Print(const AEDesc& desc, std::string& out, int depth)
{
    if (depth > kMaxPrintDepth)
        return false;
    const AEDescData* d = desc.dataHandle.get();
    static const std::vector<uint8_t> kEmpty;
    const std::vector<uint8_t>& bytes = d ? d->bytes : kEmpty;
    // The flag is passed by reference so that an event's attributes carry on the comma sequence of
    // its parameters, as in {'abcd':1, &'efgh':2}.
    const auto keyed = [&](const std::vector<std::pair<AEKeyword, AEDesc>>& list, const char* mark, bool& first) {
        for (const auto& [key, value] : list) {
            out += first ? "" : ", ";
            first = false;
            out += mark + Code(key) + ":";
            if (!Print(value, out, depth + 1))
                return false;
        }
        return true;
    };
    const DescType type = desc.descriptorType;
    if (type == typeAppleEvent) {
        out += Code(d ? d->eventClass : 0) + "\\" + Code(d ? d->eventID : 0) + "{";
        bool first = true;
        if (d && (!keyed(d->parameters, "", first) || !keyed(d->attributes, "&", first)))
            return false;
        out += "}";
        return true;
    }
    if (type == typeAEList) {
        out += "[";
        // A list without data counts as empty and prints as [].
        for (size_t i = 0; d && i < d->items.size(); ++i) {
            out += i ? ", " : "";
            if (!Print(d->items[i], out, depth + 1))
                return false;
        }
        out += "]";
        return true;
    }
    if (IsRecordType(type)) {
        // A plain record prints as bare braces. The other kinds put their type in front, from
        // which Value restores it.
        if (type != typeAERecord)
            out += Code(type);
        out += "{";
        bool first = true;
        if (d && !keyed(d->parameters, "", first))
            return false;
        out += "}";
        return true;
    }
    // Data of an unexpected size skips the numeric branches and ends in the hex form below, so the
    // copies here read exactly what is there.
    if (type == typeSInt32 && bytes.size() == 4) {
        int32_t v = 0;
        std::memcpy(&v, bytes.data(), 4);
        out += std::to_string(v);
        return true;
    }
    // The value 5 is printed with its type around it, while 5000000000 stands bare because the
    // parser picks 64 bits for it anyway.
    if (type == typeSInt64 && bytes.size() == 8) {
        int64_t v = 0;
        std::memcpy(&v, bytes.data(), 8);
        // Within 32 bits it would read back as a 32-bit integer.
        out += v >= INT32_MIN && v <= INT32_MAX ? Code(type) + "(" + std::to_string(v) + ")" : std::to_string(v);
        return true;
    }
    if (type == typeIEEE64BitFloatingPoint && bytes.size() == 8) {
        double v = 0;
        std::memcpy(&v, bytes.data(), 8);
        char buffer[64];
        // Without a format or precision, to_chars writes the shortest text that reads back as the
        // same double.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
        std::string text(buffer, end);
        // 3.0 comes out as "3", which would read back as an integer, so it becomes "3.0". The "n"
        // in the search leaves inf and nan without a suffix.
        if (text.find_first_of(".eEn") == std::string::npos)
            text += ".0";
        out += text;
        return true;
    }
    if (type == typeChar) {
        out += Quoted(bytes);
        return true;
    }
    // A bare code reads back as typeEnumerated, so no type is written. This has to come before the
    // general code branch, which would add one.
    if (type == typeEnumerated && bytes.size() == 4 && IsPrintableCode(CodeOf(bytes))) {
        out += Code(CodeOf(bytes));
        return true;
    }
    if (IsCodeType(type) && bytes.size() == 4 && IsPrintableCode(CodeOf(bytes))) {
        out += Code(type) + "(" + Code(CodeOf(bytes)) + ")";
        return true;
    }
    if (type == typeUTF8Text) {
        out += Code(type) + "(" + Quoted(bytes) + ")";
        return true;
    }
    // Takes all that no branch above accepted. Empty data gives only the type and "()", a form
    // Cast reads as well.
    out += Code(type) + "(" + (bytes.empty() ? std::string() : Hex(bytes)) + ")";
    return true;
}

// A recursive-descent reader of the text form.
class Parser {
public:
    // The text is viewed and not copied, so it has to outlive the parser.
    explicit Parser(std::string_view text) : m_text(text) {}

    // The first character decides the form, and the chosen method consumes the value. A code is
    // followed by a brace for a typed record, by a parenthesis for a cast, or by neither for an
    // enumerated value.
    OSErr Value(AEDesc& out, int depth)
    {
        // The depth bounds the recursion on the stack. The item count runs over the whole text and
        // bounds wide input that stays shallow.
        if (depth > kAEMaxFlattenedDepth || ++m_items > kAEMaxFlattenedItems)
            return Fail();
        Skip();
        if (AtEnd())
            return Fail();
        const char c = m_text[m_at];
        if (c == '[')
            return List(out, depth);
        if (c == '{')
            return Record(typeAERecord, out, depth);
        // The curly quote takes several bytes in UTF-8, so it can't be compared as one char.
        if (c == '"' || StartsWith("\u201C"))
            return Text(out);
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c)))
            return Number(out);
        // Hex data says nothing about its type and is therefore accepted only inside a cast.
        if (c == '$')
            return Fail();
        uint32_t code = 0;
        if (!ReadCode(code))
            return Fail();
        Skip();
        if (Peek('{'))
            return Record(code, out, depth);
        if (Peek('('))
            return Cast(code, out, depth);
        return AECreateDesc(typeEnumerated, Bytes(code).data(), 4, &out);
    }

    // Reads class, backslash, id and a record of parameters, with no space allowed on either side
    // of the backslash. The record is built apart and its entries are then copied into a fresh
    // event.
    OSErr Event(AppleEvent& out)
    {
        uint32_t eventClass = 0, eventID = 0;
        Skip();
        if (!ReadCode(eventClass) || !Peek('\\'))
            return Fail();
        ++m_at;
        if (!ReadCode(eventID))
            return Fail();
        AEDesc params;
        Skip();
        if (!Peek('{'))
            return Fail();
        if (OSErr e = Record(typeAERecord, params, 1))
            return e;
        if (OSErr e = AECreateAppleEvent(eventClass, eventID, nullptr, 0, 0, &out))
            return e;
        out.dataHandle->parameters = params.dataHandle->parameters;
        return noErr;
    }

    bool Finished()
    {
        Skip();
        return AtEnd();
    }
    size_t Position() const { return m_at; }

private:
    static std::vector<uint8_t> Bytes(uint32_t code)
    {
        std::vector<uint8_t> bytes(sizeof code);
        std::memcpy(bytes.data(), &code, sizeof code);
        return bytes;
    }
    OSErr Fail() const { return aeBuildSyntaxError; }
    bool AtEnd() const { return m_at >= m_text.size(); }
    bool Peek(char c) const { return !AtEnd() && m_text[m_at] == c; }
    // substr throws for a start beyond the end, so m_at may reach the length of the text but must
    // not pass it.
    bool StartsWith(std::string_view s) const { return m_text.substr(m_at, s.size()) == s; }
    void Skip()
    {
        // The cast matters because isspace is undefined for negative values, which bytes above 127
        // can be as plain char.
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }
    // 'abcd' (spaces kept) or a bare identifier padded with spaces to four.
    bool ReadCode(uint32_t& code)
    {
        std::string chars;
        if (Peek('\'')) {
            const size_t end = m_text.find('\'', m_at + 1);
            if (end == std::string_view::npos || end - m_at - 1 != 4)
                return false;
            chars = std::string(m_text.substr(m_at + 1, 4));
            m_at = end + 1;
        } else {
            // Reads up to five characters so that a name that is too long is noticed and not cut:
            // abcde fails, while ab becomes 'ab' with two spaces added.
            while (!AtEnd() && chars.size() < 5
                && (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_'))
                chars += m_text[m_at++];
            if (chars.empty() || chars.size() > 4)
                return false;
            chars.resize(4, ' ');
        }
        code = 0;
        for (unsigned char c : chars)
            code = code << 8 | c;
        return true;
    }
    OSErr List(AEDesc& out, int depth)
    {
        ++m_at;
        if (OSErr e = AECreateList(nullptr, 0, false, &out))
            return e;
        Skip();
        if (Peek(']')) {
            ++m_at;
            return noErr;
        }
        for (;;) {
            AEDesc item;
            if (OSErr e = Value(item, depth + 1))
                return e;
            // The item was built here and belongs to nobody else, so it is moved into the list
            // without the deep copy AEPutDesc would make.
            out.dataHandle->items.push_back(std::move(item));
            Skip();
            if (Peek(']')) {
                ++m_at;
                return noErr;
            }
            if (!Peek(','))
                return Fail();
            ++m_at;
        }
    }
    OSErr Record(DescType type, AEDesc& out, int depth)
    {
        ++m_at;
        // The type is checked before any content is read, so the reported position lies right
        // after the brace.
        if (!IsRecordType(type))
            return Fail();
        if (OSErr e = AECreateList(nullptr, 0, true, &out))
            return e;
        out.descriptorType = type;
        Skip();
        if (Peek('}')) {
            ++m_at;
            return noErr;
        }
        for (;;) {
            Skip();
            uint32_t key = 0;
            if (!ReadCode(key))
                return Fail();
            Skip();
            if (!Peek(':'))
                return Fail();
            ++m_at;
            AEDesc value;
            if (OSErr e = Value(value, depth + 1))
                return e;
            auto& items = out.dataHandle->parameters;
            // A repeated key is a syntax error here, so {abcd:1, abcd:2} is refused, whereas
            // AEPutKeyDesc would replace the first value.
            for (const auto& item : items)
                if (item.first == key)
                    return Fail();
            items.emplace_back(key, std::move(value));
            Skip();
            if (Peek('}')) {
                ++m_at;
                return noErr;
            }
            if (!Peek(','))
                return Fail();
            ++m_at;
        }
    }
    OSErr Text(AEDesc& out)
    {
        std::string text;
        if (Peek('"')) {
            for (++m_at;; ++m_at) {
                if (AtEnd())
                    return Fail();
                char c = m_text[m_at];
                if (c == '"')
                    break;
                if (c == '\\') {
                    // A backslash needs a character after it. There are no control escapes: \n
                    // yields the letter n.
                    if (++m_at >= m_text.size())
                        return Fail();
                    c = m_text[m_at];
                }
                text += c;
            }
            ++m_at;
        } else {
            // Curly-quoted text knows no escapes and runs to the first closing curly quote.
            m_at += std::strlen("\u201C");
            const size_t end = m_text.find("\u201D", m_at);
            if (end == std::string_view::npos)
                return Fail();
            text = std::string(m_text.substr(m_at, end - m_at));
            m_at = end + std::strlen("\u201D");
        }
        if (text.size() > kAEMaxFlattenedSize)
            return Fail();
        return AECreateDesc(typeChar, text.data(), text.size(), &out);
    }
    // First finds how far the number reaches, then demands that from_chars uses all of it. 1.2.3
    // is taken as one stretch and fails, because the conversion stops after 1.2.
    OSErr Number(AEDesc& out)
    {
        size_t end = m_at + (Peek('-') ? 1 : 0);
        bool real = false;
        // A sign counts only right after an exponent letter, so 1e-5 is one number while 1-5 ends
        // after the 1. Looking one character back is fine because Value comes here on a digit or a
        // minus.
        while (end < m_text.size()
            && (std::isdigit(static_cast<unsigned char>(m_text[end])) || m_text[end] == '.' || m_text[end] == 'e'
                || m_text[end] == 'E' || ((m_text[end] == '-' || m_text[end] == '+') && (m_text[end - 1] == 'e' || m_text[end - 1] == 'E')))) {
            // Anything but a digit makes it a real: 5 is an integer, 5.0 and 5e0 are doubles.
            real = real || !std::isdigit(static_cast<unsigned char>(m_text[end]));
            ++end;
        }
        const char* first = m_text.data() + m_at;
        const char* last = m_text.data() + end;
        if (real) {
            double v = 0;
            auto [at, ec] = std::from_chars(first, last, v);
            if (ec != std::errc() || at != last)
                return Fail();
            m_at = end;
            return AECreateDesc(typeIEEE64BitFloatingPoint, &v, sizeof v, &out);
        }
        int64_t v = 0;
        auto [at, ec] = std::from_chars(first, last, v);
        if (ec != std::errc() || at != last)
            return Fail();
        m_at = end;
        // The smaller type wins where it fits: 2147483647 becomes typeSInt32 and 2147483648
        // typeSInt64. Beyond 64 bits from_chars has already failed.
        if (v >= INT32_MIN && v <= INT32_MAX) {
            const int32_t small = int32_t(v);
            return AECreateDesc(typeSInt32, &small, sizeof small, &out);
        }
        return AECreateDesc(typeSInt64, &v, sizeof v, &out);
    }
    OSErr Hex(std::vector<uint8_t>& bytes)
    {
        ++m_at;
        std::string digits;
        while (!AtEnd() && m_text[m_at] != '$') {
            const char c = m_text[m_at++];
            if (std::isspace(static_cast<unsigned char>(c)))
                continue;
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return Fail();
            digits += c;
        }
        // Refuses a missing closing dollar sign, half a byte, or more data than the limit allows.
        if (AtEnd() || digits.size() % 2 || digits.size() / 2 > kAEMaxFlattenedSize)
            return Fail();
        ++m_at;
        // Only hex digits were collected, so stoi has no reason to throw.
        for (size_t i = 0; i < digits.size(); i += 2)
            bytes.push_back(uint8_t(std::stoi(digits.substr(i, 2), nullptr, 16)));
        return noErr;
    }
    // The parentheses hold nothing, hex data taken as raw bytes of the type, or a value that is
    // converted to the type.
    OSErr Cast(DescType type, AEDesc& out, int depth)
    {
        ++m_at;
        Skip();
        if (Peek(')')) {
            ++m_at;
            if (type == typeNull) {
                out = AEDesc();
                return noErr;
            }
            return AECreateDesc(type, nullptr, 0, &out);
        }
        if (Peek('$')) {
            std::vector<uint8_t> bytes;
            if (OSErr e = Hex(bytes))
                return e;
            Skip();
            if (!Peek(')'))
                return Fail();
            ++m_at;
            return AECreateDesc(type, bytes.data(), bytes.size(), &out);
        }
        AEDesc inner;
        if (OSErr e = Value(inner, depth + 1))
            return e;
        Skip();
        if (!Peek(')'))
            return Fail();
        ++m_at;
        // A code inside the parentheses was read as enumerated; its four bytes are kept and only
        // the type changes.
        if (IsCodeType(type) && inner.descriptorType == typeEnumerated) {
            return AECreateDesc(type, inner.dataHandle->bytes.data(), inner.dataHandle->bytes.size(), &out);
        }
        // Follows the usual coercion rules, so the text "12" cast to an integer type becomes the
        // number 12.
        return AECoerceDesc(&inner, type, &out);
    }

    std::string_view m_text;
    // Counted in bytes, not characters. Build hands it out as the error position.
    size_t m_at = 0;
    size_t m_items = 0;
};

// Text that is null or too long is turned down before parsing, and the error record is then left
// as it was. Otherwise it receives the result and, on failure, the offset where reading stopped.
template <typename F>
OSErr Build(AEBuildError* error, const char* text, F&& read)
{
    if (!text)
        return paramErr;
    const size_t length = std::strlen(text);
    if (length > kAEMaxFlattenedSize)
        return aeBuildSyntaxError;
    Parser parser(std::string_view(text, length));
    OSErr e = read(parser);
    // Leftover text after a complete value is an error too, so "1 2" is refused.
    if (!e && !parser.Finished())
        e = aeBuildSyntaxError;
    if (error) {
        error->fError = e;
        error->fErrorPos = e ? parser.Position() : 0;
    }
    return e;
}

}

OSErr AEBuildDesc(AEDesc* result, AEBuildError* error, const char* text)
{
    if (!result)
        return paramErr;
    // Built apart from the result, which is set to an empty descriptor on failure and so does not
    // show a half-read value.
    AEDesc built;
    const OSErr e = Build(error, text, [&](Parser& p) { return p.Value(built, 0); });
    *result = e ? AEDesc() : std::move(built);
    return e;
}

OSErr AEBuildAppleEventText(AppleEvent* result, AEBuildError* error, const char* text)
{
    if (!result)
        return paramErr;
    AppleEvent built;
    const OSErr e = Build(error, text, [&](Parser& p) { return p.Event(built); });
    *result = e ? AppleEvent() : std::move(built);
    return e;
}

OSErr AEPrintDescToHandle(const AEDesc* desc, std::string* text)
{
    if (!desc || !text)
        return paramErr;
    // The caller's string is replaced only after the whole descriptor has been printed.
    std::string out;
    if (!Print(*desc, out, 0))
        return errAECoercionFail;
    *text = std::move(out);
    return noErr;
}
