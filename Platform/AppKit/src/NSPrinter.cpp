#include "AppKit/NSPrinter.h"

#include "CorePrinting/PMPrinter.h"

NS_DEFINE_CLASS(NSPrinter, NSObject, nullptr)

NSRef<NSPrinter> NSPrinter::printerWithName(const std::string& name)
{
    if (name.empty())
        return nullptr;
    for (const PMPrinter& queue : PMPrinter::List())
        if (queue.GetName() == name)
            return NSRef<NSPrinter>(new NSPrinter(name));
    return nullptr;
}
