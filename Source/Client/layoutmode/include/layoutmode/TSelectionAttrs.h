#pragma once

#include "Stratum/HBAbstractKey.h"
#include "Trellis/TLayoutObjectAttrs.h"

#include <cstdint>
#include <memory>

namespace Vireo {
class DBFileUser;
class FieldLayoutObject;
class PortalLayoutObject;
class SwapIStream;
class SwapOStream;
class TNFileUser;
}

// The attributes of a window's layout selection, which new objects take:
// the object attributes with one text and one paragraph style for every
// state, a default field object and a default portal object. Stored in two
// streams: the main one and the field's extended data.
class TSelectionAttrs : public Vireo::TLayoutObjectAttrs {
public:
    // Bits of the paragraph style's mask: what a user set for new objects.
    enum ParaMask : uint32_t {
        kLeftIndentSet = Vireo::ParagraphStyle::kMaskLeft, kFirstIndentSet = Vireo::ParagraphStyle::kMaskFirstLine,
        kRightIndentSet = Vireo::ParagraphStyle::kMaskRight, kTabsSet = Vireo::ParagraphStyle::kMaskTabs
    };

    TSelectionAttrs();
    TSelectionAttrs(const TSelectionAttrs& other);
    TSelectionAttrs& operator=(const TSelectionAttrs& other);
    ~TSelectionAttrs() override;

    // The normal state's styles serve every state. Storing a paragraph
    // style keeps the record's mask.
    Vireo::CharacterStyle GetTextStyle(Vireo::TNStyle::State state = Vireo::TNStyle::kNormal) const override;
    void SetTextStyle(const Vireo::CharacterStyle& style, Vireo::TNStyle::State state = Vireo::TNStyle::kNormal,
        bool unused = false) override;
    const Vireo::ParagraphStyle& GetParaStyle(Vireo::TNStyle::State state = Vireo::TNStyle::kNormal) const override;
    void SetParaStyle(const Vireo::ParagraphStyle& style, Vireo::TNStyle::State state = Vireo::TNStyle::kNormal) override;
    uint32_t GetParaMask() const { return GetParaStyle().mask; }
    void MarkParaSet(uint32_t bits) { SetParaMask(uint16_t(GetParaMask() | bits)); }
    void ClearParaMask() { SetParaMask(0); }

    Vireo::FieldLayoutObject& GetFieldObject() const { return *m_field; }
    Vireo::PortalLayoutObject& GetPortalObject() const { return *m_portal; }
    // The same object changes nothing; another replaces the one held.
    void SetFieldObject(std::unique_ptr<Vireo::FieldLayoutObject> field);
    void SetPortalObject(std::unique_ptr<Vireo::PortalLayoutObject> portal);
    // The table occurrence new portals show.
    const Vireo::HBAbstractKey& GetPortalKey() const { return m_portalKey; }
    void SetPortalKey(const Vireo::HBAbstractKey& key) { m_portalKey = key; }
    // The last read found no extended field data.
    bool IsFieldExtendedDataMissing() const { return m_fieldExtendedMissing; }

    using Vireo::TLayoutObjectAttrs::Init;
    // The normal text style takes the font and the size of the file's
    // numbering; 0 keeps each.
    virtual void Init(const Vireo::DBFileUser& file, int fontID, int size);
    // Back to the defaults of a new window of the file: the font and the
    // size of texts in the theme of its front window, each one missing the
    // system's, and new default objects. Nothing is written to the file.
    void Reset(const Vireo::TNFileUser& file);

    // Takes over from other the part that a formatting kind (the code of
    // the layout's apply) changes; other kinds take nothing.
    void CopyKind(const TSelectionAttrs& other, uint8_t kind);

    // False when a part could not be written or read; what was read stays.
    bool Write(Vireo::SwapOStream& main, Vireo::SwapOStream& extended) const;
    bool Read(Vireo::SwapIStream& main, Vireo::SwapIStream& extended);

private:
    void SetParaMask(uint16_t mask);

    std::unique_ptr<Vireo::FieldLayoutObject> m_field;
    std::unique_ptr<Vireo::PortalLayoutObject> m_portal;
    Vireo::HBAbstractKey m_portalKey = Vireo::KUnknown;
    bool m_fieldExtendedMissing = false;
};
