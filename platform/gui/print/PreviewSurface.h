#pragma once
// The preview picture: the same drawing as on paper, painted into an image at
// 15 twips a pixel (96 dpi) that a window shows and scrolls. It has no print
// jobs: documents open and end without effect. It keeps the calls that made
// what it shows, so the drawing can be read back as a printer's journal is.
#include "platform/print/PrintSurface.h"
#include "platform/print/RecordingSurface.h"

#include <QImage>
#include <vector>

namespace ltc {

class PreviewSurface : public PrintSurface {
public:
    static constexpr double kTwipsPerPixel = 15.0;

    // A picture of the size given in twips, cleared to the paper colour.
    PreviewSurface(double widthTwips, double heightTwips, Rgb paper = Rgb{255, 255, 255});

    const QImage& image() const { return image_; }
    Rgb paperColor() const { return paper_; }
    void setPaperColor(Rgb paper) { paper_ = paper; }
    // The drawing calls since the picture was last cleared, in order (a
    // picture's call without its file bytes).
    const std::vector<RecordedCall>& drawing() const { return drawing_; }

    double scaleWidth() const override;
    double scaleHeight() const override;
    // A new size: what the picture shows stays where it still fits; new area
    // takes the paper colour.
    void setSize(double widthTwips, double heightTwips) override;

protected:
    void openDocument() override {}
    Result finishDocument() override { return Result::success(); }
    void discardDocument() override {}
    void drawText(double x, double y, std::string_view bytes, const TextFit* fit) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawBox(double x1, double y1, double x2, double y2) override;
    void drawFilledBox(double x1, double y1, double x2, double y2, Rgb color) override;
    bool drawPicture(std::string_view fileBytes, double x, double y, double w, double h) override;
    void clearPage() override;
    double measureWidth(const FontState& font, std::string_view bytes) override;
    double measureHeight(const FontState& font) override;

private:
    void paint(RecordedCall call);

    QImage image_;
    Rgb paper_;
    std::vector<RecordedCall> drawing_;
};

}  // namespace ltc
