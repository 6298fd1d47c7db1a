#pragma once

#include "Plinth/Error.h"
#include "Plinth/QuadChar.h"

#include <cstdint>

class TNDocWindow;
class XInternalDragReference;
namespace Vireo {
class DBData;
class TaskHandler;
}

// What a drag over a field or container carries, as its drop behaviour
// decides what to take: a mask of the kinds of data found in its items,
// whether it carries text, and whether a drop should link a file in place
// of copying it. Mixed in as a base; it has no virtual operations.
class NovaDropTargetSupport {
public:
    // The opacity of the drag images of containers and external objects.
    static constexpr double kDragImageAlpha = 0.7;
    // The control key in the drag's modifier word.
    static constexpr uint16_t kLinkModifier = 0x1000;

    // Rebuilds the mask from every kind the drag carries.
    void GetTargetTypesAvail(XInternalDragReference* drag);
    // Sets the kind's bit (its number modulo 32) when an item has the flavour.
    void ExamineTarget(XInternalDragReference* drag, Vireo::QuadChar flavor, int32_t kind);
    uint32_t GetTypesAvail() const { return m_typesAvail; }
    bool HasTypeAvail(int32_t kind) const { return (m_typesAvail >> (uint32_t(kind) % 32)) & 1; }

    // Whether any item of the drag has the flavour; an item the drag cannot
    // name is skipped.
    static bool CarriesFlavor(XInternalDragReference* drag, Vireo::QuadChar flavor);
    // Whether any item carries Unicode, 8-bit or styled text.
    static bool HasTextTypes(XInternalDragReference* drag);
    static bool IsLinkAction(XInternalDragReference* drag);
    // Writes a dropped value into a field that is not being edited, inside
    // a progress task named by the dropped file: the field is entered,
    // given the value, left and the record committed. Without a handler,
    // the program's task handler reports the progress.
    static constexpr int32_t kDropTask = 14113;
    static Vireo::Error PutDropData(TNDocWindow& window, uint32_t key, int16_t repetition, const Vireo::DBData& value,
        Vireo::TaskHandler* handler = nullptr);

private:
    uint32_t m_typesAvail = 0;
};
