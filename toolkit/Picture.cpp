/*
 * Keeps one immutable image that copies of a Picture share, so copying costs only a pointer.
 */
#include "toolkit/Picture.h"

#include <QImage>

namespace tk {

// An empty QImage rather than a null pointer, so isNull() and the sizes need no check.
Picture::Picture() : image_(std::make_shared<const QImage>()) {}

Picture::Picture(const QImage& image)
    : image_(std::make_shared<const QImage>(image.convertToFormat(QImage::Format_RGB32)))
{
}

bool Picture::isNull() const { return image_->isNull(); }
int Picture::width() const { return image_->width(); }
int Picture::height() const { return image_->height(); }

Color Picture::pixel(int x, int y) const
{
    const QRgb p = image_->pixel(x, y);
    return rgb(qRed(p), qGreen(p), qBlue(p));
}

const QImage& Picture::image() const { return *image_; }

} // namespace tk
