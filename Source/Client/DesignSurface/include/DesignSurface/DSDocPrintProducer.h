#pragma once

#include "Lattice/IView.h"
#include "Plinth/RefCountedObj.h"

#include <chrono>
#include <cstdint>

namespace Vireo {
class TNWindowModel;
}
class DSDocPageArranger;
class DSDocPreviewControllerBase;
class IGraphics;
class IGraphicsTextStyle;
class IView;
class LayoutObjectViewFactory;

// What printing pages needs from the print job that runs it.
class DSDocPrintProducer {
public:
    virtual ~DSDocPrintProducer() = default;
    virtual DSDocPageArranger* AcquireDocPageArranger(Vireo::TNWindowModel& window,
        DSDocPreviewControllerBase& controller, bool preview) = 0;
    virtual void ReleaseDocPageArranger(DSDocPageArranger* arranger) = 0;
    virtual LayoutObjectViewFactory* AcquireLOVFactory() = 0;
    virtual void ReleaseLOVFactory(LayoutObjectViewFactory* factory) = 0;
    // Graphics to measure text with, carrying the text implementation.
    virtual IGraphics* AcquireReferenceGraphics() = 0;
    virtual void ReleaseReferenceGraphics(IGraphics* graphics) = 0;
    // The style printed layout views show plain text in; none, no text.
    virtual const IGraphicsTextStyle* GetPlainTextStyle() const = 0;
    // 1 the records being browsed, 2 the current record, 3 to 6 a blank record.
    virtual int16_t GetDocPrintStyle() const = 0;
    // Added to every page number.
    virtual int32_t GetPageNumberingOffset() const = 0;
    virtual void GetPrintTimeStamp(std::chrono::system_clock::time_point& stamp) const = 0;
    // The row of column titles a table prints under its header, as wide as
    // given and as tall as it makes itself; none where the window has none.
    virtual Vireo::RefCountedObjPtr<IView> CreateTableHeaderViewForPrinting(double width)
    {
        (void)width;
        return {};
    }
};
