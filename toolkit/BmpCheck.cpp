#include "toolkit/BmpCheck.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

namespace tk {
namespace {

constexpr int fileHeaderSize = 14;
constexpr int oldHeaderSize = 12;   // the OS/2 header: 16-bit width and height, no compression
constexpr int infoHeaderSize = 40;
enum Compression : quint32 { plain = 0, runLength8 = 1, runLength4 = 2, bitFields = 3 };

const char* const cutOff = "文件不完整，图片的像素被截断了";
const char* const pixelsInHeaders = "文件头所写的像素位置落在文件头之内，不是完整的图片";

// Reads the device a chunk at a time, byte by byte.
class ByteStream {
public:
    explicit ByteStream(QIODevice& device) : device_(device) {}

    // The next byte, or -1 at the end of the device.
    int next()
    {
        if (at_ == chunk_.size()) {
            chunk_ = device_.read(64 * 1024);
            at_ = 0;
            if (chunk_.isEmpty())
                return -1;
        }
        return uchar(chunk_.at(at_++));
    }

    bool skip(qint64 count)
    {
        for (; count > 0; --count)
            if (next() < 0)
                return false;
        return true;
    }

private:
    QIODevice& device_;
    QByteArray chunk_;
    qsizetype at_ = 0;
};

// Follows a run-length stream to its end-of-picture mark; false when the file ends first.
bool reachesEndMark(QIODevice& device, bool fourBits)
{
    ByteStream stream(device);
    for (;;) {
        const int count = stream.next();
        const int code = stream.next();
        if (code < 0)
            return false;
        if (count > 0 || code == 0)   // a run of one colour, or the end of a line
            continue;
        if (code == 1)
            return true;
        if (code == 2) {   // a jump: two bytes of distance
            if (!stream.skip(2))
                return false;
            continue;
        }
        // As many pixels as the code says, each given on its own, padded to a 16-bit boundary.
        qint64 bytes = fourBits ? (code + 1) / 2 : code;
        bytes += bytes & 1;
        if (!stream.skip(bytes))
            return false;
    }
}

} // namespace

std::optional<std::string> BmpCheck::problem(QIODevice& device)
{
    const QByteArray head = device.peek(fileHeaderSize + infoHeaderSize);
    if (head.size() < fileHeaderSize + 4 || !head.startsWith("BM"))
        return std::nullopt;
    const auto u32 = [&](int i) { return qFromLittleEndian<quint32>(head.constData() + i); };
    const auto s32 = [&](int i) { return qFromLittleEndian<qint32>(head.constData() + i); };
    const auto u16 = [&](int i) { return qFromLittleEndian<quint16>(head.constData() + i); };

    const quint32 headerSize = u32(14);
    qint64 width = 0, height = 0;
    int bitsPerPixel = 0;
    quint32 compression = plain;
    if (headerSize == oldHeaderSize && head.size() >= fileHeaderSize + oldHeaderSize) {
        width = u16(18);
        height = u16(20);
        bitsPerPixel = u16(24);
    } else if (headerSize >= infoHeaderSize && head.size() >= fileHeaderSize + infoHeaderSize) {
        width = s32(18);
        height = qAbs(qint64(s32(22)));   // negative for a picture stored top row first
        bitsPerPixel = u16(28);
        compression = u32(30);
    } else {
        return std::nullopt;
    }

    const qint64 pixelOffset = u32(10);
    if (pixelOffset < fileHeaderSize + qint64(headerSize))
        return pixelsInHeaders;

    if (compression == plain || compression == bitFields) {
        const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
        // A size too large to count holds more pixels than any file can.
        qint64 pixelBytes = 0;
        const bool countless = __builtin_mul_overflow(rowBytes, height, &pixelBytes);
        return countless || device.size() - pixelOffset < pixelBytes ? std::optional<std::string>(cutOff) : std::nullopt;
    }
    const bool fourBits = compression == runLength4 && bitsPerPixel == 4;
    if (!fourBits && !(compression == runLength8 && bitsPerPixel == 8))
        return std::nullopt;
    const qint64 start = device.pos();
    const bool whole = device.seek(pixelOffset) && reachesEndMark(device, fourBits);
    device.seek(start);
    return whole ? std::nullopt : std::optional<std::string>(cutOff);
}

} // namespace tk
