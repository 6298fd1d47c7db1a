#pragma once

#include "Plinth/QuadChar.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vireo {
class DBData;
}
class XCocoaDragReference;
class XInternalDragReference;

// Typed data offered by a drag, or by the clipboard when there is no drag:
// flavours named by four-character types, read the same way from either.
class TransferObject {
public:
    explicit TransferObject(XInternalDragReference* drag);
    ~TransferObject();

    bool IsDrag() const { return m_drag != nullptr; }
    bool Has(Vireo::QuadChar type);
    // The flavour's bytes (of the first drag item); false without any.
    bool GetStreamHandle(Vireo::QuadChar type, std::vector<uint8_t>& bytes);
    // A drag that carries a file promise, its place once known, and asking
    // the drag to use the promise.
    bool HasFilePromise() const;
    bool GetFilePromisePath(std::string& path) const;
    void UseFilePromise();
    // The local file a "furl" flavour names.
    bool GetFURLFilePath(std::string& path);
    bool GetAsText(Vireo::QuadChar type, Vireo::unistring& text);
    bool GetText(Vireo::DBData& value, Vireo::QuadChar type);
    // The flavour's bytes as a new stream of the value (stream 0: the flavour's own type).
    bool Get(Vireo::DBData& value, Vireo::QuadChar flavour, Vireo::QuadChar stream);

private:
    XInternalDragReference* Source();

    XInternalDragReference* m_drag;
    std::shared_ptr<XCocoaDragReference> m_clipboard;
};
