#pragma once

#include "toolkit/Color.h"

#include <memory>

class QImage;

namespace tk {

// A picture held by value: a picture read from a file, or a copy of a display's persistent image.
class Picture {
public:
    Picture();
    explicit Picture(const QImage& image);

    bool isNull() const;
    int width() const;
    int height() const;
    Color pixel(int x, int y) const;

    const QImage& image() const;

private:
    std::shared_ptr<const QImage> image_;
};

} // namespace tk
