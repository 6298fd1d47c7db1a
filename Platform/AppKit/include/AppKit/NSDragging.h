#pragma once

#include "AppKit/NSObject.h"
#include "CoreGraphics/CGGeometry.h"

#include <filesystem>
#include <string>
#include <vector>

class NSPasteboard;

enum NSDragOperation : unsigned {
    NSDragOperationNone = 0,
    NSDragOperationCopy = 1,
    NSDragOperationLink = 2,
    NSDragOperationGeneric = 4,
    NSDragOperationMove = 16,
    NSDragOperationDelete = 32,
    NSDragOperationEvery = ~0u,
};

// A drag's source that promises files or data: it writes them when the
// drop's destination asks.
class NSDraggingSource {
public:
    // Writes the files promised into the folder; answers their names there.
    virtual std::vector<std::string> namesOfPromisedFilesDroppedAtDestination(const std::filesystem::path& folder) = 0;
    // Writes the data of a type it declared without data onto the
    // pasteboard, while its drag runs; nothing when it has none to give.
    virtual void pasteboardProvideDataForType(NSPasteboard&, const std::string&) {}

protected:
    ~NSDraggingSource() = default;
};

// The dragging information a drop receives.
class NSDraggingInfo {
public:
    virtual NSPasteboard& draggingPasteboard() = 0;
    virtual NSObject* draggingSource() { return nullptr; }
    // The pointer in window base coordinates.
    virtual CGPoint draggingLocation() const { return {}; }
    virtual NSDragOperation draggingSourceOperationMask() const { return NSDragOperationEvery; }
    // The modifier flags held now (NSEventModifierFlag* bits).
    virtual NSUInteger draggingModifierFlags() const { return 0; }
    // Asks the source to write the files it promised into the folder;
    // answers their names there.
    virtual std::vector<std::string> namesOfPromisedFilesDroppedAtDestination(const std::filesystem::path&) { return {}; }

protected:
    ~NSDraggingInfo() = default;
};
