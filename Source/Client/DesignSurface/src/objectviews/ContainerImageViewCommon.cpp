/*
 * Lays out and draws a container's content through the owner's renderer and shows up to two
 * captions as text views. UpdateComponents has the renderer lay itself out, then hands each text
 * with its bounds to SetUpTextView. Caption views are made when first needed, hidden while their
 * text is empty and reused later. DrawView paints only what the renderer draws; the captions are
 * children of the host.
 */
#include "DesignSurface/ContainerImageViewCommon.h"

#include "DesignSurface/ContainerLayoutObjectView.h"
#include "DesignSurface/ContainerRenderer.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/ObjectLabelView.h"
#include "DesignSurface/TextDataFetchRequest.h"
#include "Lattice/IGraphics.h"
#include "Plinth/Text.h"
#include "Trellis/BaseStyleConverter.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"
#include "text/TextView.h"
#include "text/XText.h"

namespace {

bool ShowsCaptions(const ContainerLayoutObjectView& owner)
{
    const Vireo::LayoutObject* object = owner.GetLayoutObject();
    return object
        && (object->GetKind() == Vireo::LayoutObject::kField || object->GetKind() == Vireo::LayoutObject::kGraphic);
}

DSText::VerticalJustification VerticalJustificationOf(uint16_t format)
{
    // Bit 0x10 is tested first and wins: 0x90 gives top, 0x80 bottom, and neither bit the centre.
    if (format & 0x10)
        return DSText::kTop;
    return format & 0x80 ? DSText::kBottom : DSText::kCenter;
}

}

ContainerImageViewCommon::~ContainerImageViewCommon() { RemoveTextViews(); }

void ContainerImageViewCommon::RemoveTextViews()
{
    for (Vireo::RefCountedObjPtr<IView>* caption : { &m_caption, &m_caption2 }) {
        // A caption that has lost its parent already is only released.
        if (*caption && (*caption)->GetParent())
            (*caption)->RemoveFromParent();
        *caption = nullptr;
    }
}

void ContainerImageViewCommon::UpdateComponents(ContainerLayoutObjectView& owner, IView& host, int32_t)
{
    ContainerRenderer* renderer = owner.GetContainerRenderer();
    if (!renderer || !ShowsCaptions(owner))
        return;
    // Has to come before the texts and their bounds are read, as they are results of this layout
    // for the current host size.
    renderer->RelayoutComponents(host.GetBounds());
    const Vireo::unistring& text = renderer->GetText();
    if (!text.empty())
        SetUpTextView(owner, host, m_caption, text, renderer->GetTextBounds(), renderer->GetTextFormat());
    // Also covers a caption that could not be created, which is still null here.
    if (m_caption)
        m_caption->SetVisible(!text.empty());
    const Vireo::unistring& second = renderer->GetText2();
    if (!second.empty())
        SetUpTextView(owner, host, m_caption2, second, renderer->GetText2Bounds(), renderer->GetTextFormat());
    else if (m_caption2)
        m_caption2->SetVisible(false);
}

void ContainerImageViewCommon::SetUpTextView(ContainerLayoutObjectView& owner, IView& host,
    Vireo::RefCountedObjPtr<IView>& caption, const Vireo::unistring& text, const Vireo::CoordRect& rect,
    uint16_t format)
{
    if (!caption) {
        caption = CreateTextView(owner);
        // The caption stays null, so the next update tries again.
        if (!caption)
            return;
        host.AddChild(caption.get());
    }
    auto* view = dynamic_cast<TextView*>(caption.get());
    const LayoutObjectBehavior* behavior = owner.GetBehavior();
    const Vireo::LayoutObject* object = owner.GetLayoutObject();
    ContainerRenderer* renderer = owner.GetContainerRenderer();
    // The frame is set even if the text cannot be styled below.
    caption->SetFrame(rect);
    if (!view || !behavior || !object || !renderer)
        return;
    // The placeholder state of the behaviour was set when the content was built.
    const bool placeholder = renderer->IsPlaceholderShown();
    Vireo::CharacterStyle style;
    // Without a layout there is no theme to resolve against, and the style keeps its defaults.
    if (const auto& layout = behavior->GetWindow().GetLayout())
        TextDataFetchRequest::ApplyTextStyle(Vireo::BaseStyleConverter(object->GetStyle(), layout->GetTheme(),
                                                 object->GetKind(), Vireo::TNStyle::kText,
                                                 placeholder ? Vireo::TNStyle::kPlaceholder : Vireo::TNStyle::kNormal),
            style);
    Vireo::ParagraphStyle paragraph;
    // A caption beside its icon starts at the icon.
    paragraph.justification = renderer->IsCaptionBesideIcon()
        ? Vireo::ParagraphStyle::kLeft
        : Vireo::ParagraphStyle::Justification(ObjectLabelView::TextAlign(owner));

    Vireo::Text content;
    content.Set(text);
    // The content goes in before the text object is acquired, so that the lengths used below cover
    // the new text.
    view->SetTextContent(content);
    XText* shown = view->AcquireCurrentTextObject();
    if (shown) {
        // The default style serves an empty text or text added later, while the next call restyles
        // the characters already there.
        shown->SetDefaultStyle(style);
        shown->SetStyle(0, shown->GetLength(), style, Vireo::Text::kReplaceStyle);
        shown->SetStyle(0, shown->GetLength(), paragraph);
        shown->SetVerticalJustification(VerticalJustificationOf(format));
    }
    // Pairs with the acquire above and runs even when that gave null.
    view->ReleaseCurrentTextObject(shown, true);
}

void ContainerImageViewCommon::DrawView(ContainerLayoutObjectView& owner, IGraphics& g, const Vireo::CoordRect& bounds)
{
    ContainerRenderer* renderer = owner.GetContainerRenderer();
    if (!renderer)
        return;
    g.SaveState();
    // Keeps the renderer from painting outside the host; the restore lifts the clip again.
    g.ClipToRect(bounds);
    renderer->Draw(g);
    g.RestoreState();
}
