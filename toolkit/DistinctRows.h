#pragma once

#include <QRgb>

#include <cstddef>
#include <vector>

class QImage;

namespace tk {

// A picture of whole rows kept once each: a display's background is mostly a grid, whose rows
// repeat, so it takes a few rows of memory instead of a whole picture.
class DistinctRows {
public:
    // width x height of the colour, with the picture over it from the top left, clipped.
    void assign(int width, int height, QRgb colour, const QImage& picture);

    const QRgb* row(int y) const { return rows_.data() + rowOf_[std::size_t(y)] * std::size_t(width_); }
    // Rows of `width` pixels, one after the other.
    void copyTo(std::vector<QRgb>& pixels) const;

private:
    int width_ = 0;
    std::vector<std::size_t> rowOf_;   // for each row, which of the distinct ones it is
    std::vector<QRgb> rows_;
};

} // namespace tk
