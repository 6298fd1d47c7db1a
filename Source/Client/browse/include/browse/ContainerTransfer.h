#pragma once

#include "docwindow/ContainerData.h"

#include "Plinth/Error.h"
#include "Plinth/QuadChar.h"

#include <string>

namespace Vireo {
class DBBinaryData;
class DBCursor;
class DBData;
class DBField;
}
class TNDocWindow;
class TransferObject;
class XInternalDragReference;

// A container value taken from the clipboard or a drag, or copied onto the
// clipboard. What is taken passes the window's active field's checks.
class ContainerTransfer {
public:
    ContainerTransfer(Vireo::DBData& data, const Vireo::DBCursor* cursor);

    const ContainerData& Value() const { return m_value; }

    Vireo::Error Paste(TNDocWindow& window, const Vireo::DBField* field);
    Vireo::Error Drop(TNDocWindow& window, XInternalDragReference* drag, const Vireo::DBField* field);
    Vireo::Error TakeTransferObject(TNDocWindow& window, TransferObject& transfer, const Vireo::DBField* field);
    static Vireo::Error AddStreamFromClipboard(Vireo::DBBinaryData& binary, Vireo::QuadChar flavour,
        Vireo::QuadChar stream);
    void CopyToClipboard(TNDocWindow& window) const;
    // A file named by a drop or paste; path becomes the file a link points to.
    Vireo::Error InsertFileFromPath(TNDocWindow& window, const Vireo::DBField* field, std::string& path);

private:
    Vireo::DBData& m_data;
    ContainerData m_value;
};
