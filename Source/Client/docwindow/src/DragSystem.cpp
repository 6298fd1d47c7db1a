/*
 * Keeps the current drop target and translates drag data between number and string forms. The
 * target sits in one static weak pointer, while the tracked drag is handed straight to XDrag, so
 * there is no second copy here to keep in step. The two translators hold no state and use 0 for
 * "nothing fits".
 */
#include "docwindow/DragSystem.h"

#include "cocoa/MacDD.h"
#include "cocoa/XDrag.h"

#include <cctype>
#include <string_view>

namespace {

IView::weak_ptr<>& DropTarget()
{
    static IView::weak_ptr<> target;
    return target;
}

}

void DragSystem::SetCurrentDropTarget(IView* view) { DropTarget() = IView::weak_ptr<>(view); }

IView* DragSystem::GetCurrentDropTarget() { return DropTarget().get(); }

// The drag layer keeps the tracked drag; this register answers for it.
void DragSystem::SetInternalTrackDragRef(std::weak_ptr<XInternalDragReference> drag)
{
    XDrag::SetCurrentDragReference(std::move(drag));
}

std::weak_ptr<XInternalDragReference> DragSystem::GetInternalTrackDragRef() { return XDrag::GetCurrentDragReference(); }

bool DragSystem::DefinitelyInsideTrackDrag() { return !GetInternalTrackDragRef().expired(); }

// Reduces an action to one operation, tested in the order 1, 16, 2, 32: action 18 (16 + 2) gives
// 16. An empty source mask gives 0 whatever the action.
uint32_t DragSystem::OperationForDropAction(uint32_t sourceMask, unsigned long action)
{
    if (sourceMask == 0)
        return 0;
    for (unsigned long operation : { 1ul, 16ul, 2ul, 32ul }) {
        if (action & operation)
            return uint32_t(operation);
    }
    return 0;
}

uint32_t GetOSTypeFromCorePasteboardFlavorTypeString(const std::string& type)
{
    const Vireo::QuadChar own = GetTNOSTypeFromUTIString(type);
    if (own.Value() != 0)
        return own.Value();
    // The fallback reads a hexadecimal code after the prefix: "0x1F" gives 1, then (1 << 4) | 15 =
    // 31. More than eight digits would overflow 32 bits, so such a string gives 0, as does a stray
    // character.
    constexpr std::string_view kPrefix = "CorePasteboardFlavorType ";
    std::string_view rest(type);
    if (!rest.starts_with(kPrefix))
        return 0;
    rest.remove_prefix(kPrefix.size());
    if (rest.starts_with("0x") || rest.starts_with("0X"))
        rest.remove_prefix(2);
    if (rest.empty() || rest.size() > 8)
        return 0;
    uint32_t code = 0;
    for (const char c : rest) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return 0;
        const uint32_t digit = std::isdigit(static_cast<unsigned char>(c)) ? uint32_t(c - '0')
                                                                             : uint32_t(std::tolower(c) - 'a' + 10);
        code = (code << 4) | digit;
    }
    return code;
}
