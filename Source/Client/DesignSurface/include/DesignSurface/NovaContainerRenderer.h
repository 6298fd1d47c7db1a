#pragma once

#include "DesignSurface/ContainerRenderer.h"

#include <optional>

// The desktop program's container renderer: EPS pictures through the view
// library's Ghostscript decoder (its own process, under -dSAFER), and file icons of the installed icon
// theme chosen by the file's MIME type.
class NovaContainerRenderer : public ContainerRenderer {
public:
    using ContainerRenderer::ContainerRenderer;

    // The MIME type shared-mime-info gives a file name's extension; none
    // for an extension that is not 1 to 16 letters or digits or is not known.
    static std::optional<std::string> MimeTypeOfName(const std::string& name);
    // The icon theme's PNG for the MIME type at the pixel size: the type's
    // own icon, else its generic icon, else the generic file icon.
    static std::optional<std::string> IconPathForMimeType(const std::optional<std::string>& mime, int pixels);

    // Every picture the base can decode is drawn, in any window.
    bool CanImageBeRendered() const { return true; }
    // Sound and movies are not played in this build: nothing starts.
    bool PlayAV() { return false; }
    // Device pixels per point of the proxy's window; icons are made at that density.
    double GetScreenScale() const;

protected:
    std::unique_ptr<IImage> CreateByteBufferIImage(const std::vector<uint8_t>& bytes, Vireo::QuadChar type) const override;
    std::unique_ptr<IImage> CreateIconIImage(const std::string& name, double size) override;
};
