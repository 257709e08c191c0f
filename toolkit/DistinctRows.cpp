/*
 * Builds each row in a scratch line, looks it up by a sampled hash among the rows already kept,
 * and stores its pixels only when no equal row is found; copyTo() follows the row indexes to spell
 * the picture out again.
 */
#include "toolkit/DistinctRows.h"

#include <QImage>

#include <algorithm>
#include <unordered_map>

namespace tk {
namespace {
constexpr std::size_t samples = 16;
} // namespace

// Scan lines are read as QRgb, so the picture must hold 32-bit pixels. A null picture has width 0
// and leaves the plain colour.
void DistinctRows::assign(int width, int height, QRgb colour, const QImage& picture)
{
    width_ = width;
    rowOf_.assign(std::size_t(std::max(height, 0)), 0);
    rows_.clear();
    std::vector<QRgb> line(std::size_t(std::max(width, 0)));
    const int cols = std::min(width, picture.width());
    std::unordered_multimap<std::size_t, std::size_t> seen;
    for (int y = 0; y < height; ++y) {
        std::fill(line.begin(), line.end(), colour);
        if (y < picture.height() && cols > 0) {
            const auto* source = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            std::copy(source, source + cols, line.begin());
        }
        // A few pixels across the row tell most rows apart; rows that agree there are compared
        // in full.
        std::size_t hash = 0;
        // At width 640 the step is 640 / 16 + 1 = 41, which gives 16 samples; the + 1 keeps the
        // step from being 0 on narrow rows.
        for (std::size_t x = 0; x < line.size(); x += line.size() / samples + 1)
            hash = hash * 1000003u ^ line[x];
        // The index a new row would get: with width 4 and 8 pixels stored, 2. The divisor of at
        // least 1 covers width 0.
        std::size_t index = rows_.size() / std::max<std::size_t>(line.size(), 1);
        const auto [from, to] = seen.equal_range(hash);
        bool found = false;
        for (auto it = from; it != to && !found; ++it)
            if (std::equal(line.begin(), line.end(), rows_.begin() + std::ptrdiff_t(it->second * line.size()))) {
                index = it->second;
                found = true;
            }
        if (!found) {
            seen.emplace(hash, index);
            rows_.insert(rows_.end(), line.begin(), line.end());
        }
        rowOf_[std::size_t(y)] = index;
    }
    rows_.shrink_to_fit();
}

void DistinctRows::copyTo(std::vector<QRgb>& pixels) const
{
    pixels.resize(rowOf_.size() * std::size_t(width_));
    for (std::size_t y = 0; y < rowOf_.size(); ++y)
        std::copy_n(row(int(y)), width_, pixels.begin() + std::ptrdiff_t(y * std::size_t(width_)));
}

} // namespace tk
