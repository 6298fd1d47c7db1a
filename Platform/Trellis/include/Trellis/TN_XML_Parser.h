#pragma once

#include "Plinth/Error.h"
#include "Trellis/TN_XML_SAX_Handler.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Vireo {

// A pull-driven SAX parser over one text: ParseFirst starts, ParseNext
// delivers the next piece of events to the content handler until it
// answers false. Outside data is read safely: no DTD, no entities, no
// network, limits on size, depth and element count; breaking a limit is a
// fatal error.
class TN_XML_Parser {
public:
    // Option bits of the settings.
    enum Options : uint32_t { kNamespaces = 1, kValidationOff = 2, kSkipWhitespace = 4, kContinueAfterError = 8,
        kStrictLimits = 16 };
    static constexpr size_t kMaxInputBytes = 32 * 1024 * 1024;
    static constexpr int kMaxDepth = 256;
    static constexpr size_t kMaxElements = 1000000;
    // Events per ParseNext.
    static constexpr int kPieceSize = 256;

    explicit TN_XML_Parser(int type);
    ~TN_XML_Parser();
    TN_XML_Parser(const TN_XML_Parser&) = delete;
    TN_XML_Parser& operator=(const TN_XML_Parser&) = delete;

    int GetType() const { return m_type; }
    void SetOption(uint32_t option, bool on) { m_options = on ? (m_options | option) : (m_options & ~option); }
    uint32_t GetOptions() const { return m_options; }
    void SetContentHandler(TN_XML_SAX_Handler* handler) { m_handler = handler; }

    // Error 1630 when there is no handler or the text is too large (the
    // handler hears fatalError for the latter).
    Error ParseFirst(std::string_view text);
    bool ParseNext();
    // Runs the whole text; false after a fatal error.
    bool Parse(std::string_view text);
    bool HadFatalError() const { return m_fatal; }

private:
    void Fatal(const std::string& message);
    struct Reader;
    std::unique_ptr<Reader> m_reader;
    std::string m_text;
    TN_XML_SAX_Handler* m_handler = nullptr;
    int m_type;
    uint32_t m_options = 0;
    size_t m_elements = 0;
    bool m_fatal = false;
    bool m_done = true;
};

// The process-wide XML support: started once, it makes parsers.
class TN_XML {
public:
    Error Startup();
    void Shutdown();
    bool IsStarted() const { return m_started; }
    std::unique_ptr<TN_XML_Parser> CreateParser(int type) const { return std::make_unique<TN_XML_Parser>(type); }

private:
    bool m_started = false;
};

}
