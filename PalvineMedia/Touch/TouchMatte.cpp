#include "PalvineMedia/Touch/TouchMatte.h"

#include "Platform/PlatformError.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

[[noreturn]] void corrupt()
{
    throw PlatformError(QString::fromLatin1("fileReadCorruptFile"));
}

bool opaqueValue(quint8 value)
{
    return value > 50;
}

struct Placement {
    double scaledWidth;
    double scaledHeight;
    double x;
    double y;
};

std::optional<Placement> placement(QSizeF size, double aspect, double focalX)
{
    if (!(size.width() > 0) || !(size.height() > 0) || !std::isfinite(aspect) || !(aspect > 0))
        return std::nullopt;
    const double w = size.width();
    const double h = size.height();
    const double s = std::max(w, h * aspect);
    const double focal = std::isnan(focalX) ? 0.0 : std::clamp(focalX, 0.0, 1.0);
    const double x = std::min(0.0, std::max(w - s, w / 2 - focal * s));
    return Placement{s, s / aspect, x, (h - s / aspect) / 2};
}

} // namespace

TouchMatte::TouchMatte(int width, int height, std::vector<quint8> alpha)
    : m_width(width), m_height(height), m_alpha(std::move(alpha))
{
    if (width < 1 || width > 4096 || height < 1 || height > 4096 || m_alpha.size() != size_t(width) * size_t(height))
        corrupt();
    int minColumn = width;
    int maxColumn = -1;
    int minRow = height;
    int maxRow = -1;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            if (!opaqueValue(m_alpha[size_t(row) * size_t(width) + size_t(column)]))
                continue;
            minColumn = std::min(minColumn, column);
            maxColumn = std::max(maxColumn, column);
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
        }
    }
    if (maxColumn >= 0)
        m_bounds = QRectF(double(minColumn) / width, double(minRow) / height, double(maxColumn - minColumn + 1) / width,
                          double(maxRow - minRow + 1) / height);
}

TouchMatte TouchMatte::fromImageData(const QByteArray& bytes)
{
    QImage image;
    if (!image.loadFromData(bytes) || image.isNull())
        corrupt();
    if (std::max(image.width(), image.height()) > 192)
        image = image.scaled(192, 192, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        corrupt();
    std::vector<quint8> alpha;
    alpha.reserve(size_t(image.width()) * size_t(image.height()));
    for (int row = 0; row < image.height(); ++row) {
        const uchar* line = image.constScanLine(row);
        for (int column = 0; column < image.width(); ++column)
            alpha.push_back(line[column * 4]);
    }
    return TouchMatte(image.width(), image.height(), std::move(alpha));
}

bool TouchMatte::isOpaque(double x, double y) const
{
    if (!std::isfinite(x) || !std::isfinite(y) || x < 0 || x >= 1 || y < 0 || y >= 1)
        return false;
    const int column = std::min(m_width - 1, int(std::floor(x * m_width)));
    const int row = std::min(m_height - 1, int(std::floor(y * m_height)));
    return opaqueValue(m_alpha[size_t(row) * size_t(m_width) + size_t(column)]);
}

std::optional<QPointF> TouchMatte::firstOpaquePoint(const std::function<bool(QPointF)>& where) const
{
    for (int row = 0; row < m_height; ++row) {
        for (int column = 0; column < m_width; ++column) {
            if (!opaqueValue(m_alpha[size_t(row) * size_t(m_width) + size_t(column)]))
                continue;
            const QPointF centre((column + 0.5) / m_width, (row + 0.5) / m_height);
            if (where(centre))
                return centre;
        }
    }
    return std::nullopt;
}

QList<int> TouchMatte::rgbaPixels() const
{
    QList<int> pixels;
    pixels.reserve(qsizetype(m_alpha.size() * 4));
    for (const quint8 value : m_alpha)
        pixels << value << value << value << 255;
    return pixels;
}

std::optional<QPointF> StageTouchProjection::viewPoint(QPointF normalized, QSizeF size, double aspect, double focalX)
{
    const auto place = placement(size, aspect, focalX);
    if (!place)
        return std::nullopt;
    const double x = normalized.x() * place->scaledWidth + place->x;
    const double y = normalized.y() * place->scaledHeight + place->y;
    if (!(x >= 0 && x < size.width()) || !(y >= 0 && y < size.height()))
        return std::nullopt;
    return QPointF(x, y);
}

std::optional<QPointF> StageTouchProjection::normalizedPoint(QPointF view, QSizeF size, double aspect, double focalX)
{
    const auto place = placement(size, aspect, focalX);
    if (!place || !(view.x() >= 0 && view.x() < size.width()) || !(view.y() >= 0 && view.y() < size.height()))
        return std::nullopt;
    return QPointF((view.x() - place->x) / place->scaledWidth, (view.y() - place->y) / place->scaledHeight);
}

std::optional<QPointF> TouchAccessibility::point(const std::optional<TouchMatte>& matte, const JSONValue& zones,
                                                 QSizeF size, double aspect, double focalX)
{
    if (!matte || zones.kind() != JSONValue::Kind::object)
        return std::nullopt;
    QList<QRectF> rectangles;
    const auto members = zones.object();
    for (auto it = members.constBegin(); it != members.constEnd(); ++it) {
        if (it.value().kind() != JSONValue::Kind::array)
            continue;
        const auto numbers = it.value().array();
        if (numbers.size() != 4 || std::any_of(numbers.begin(), numbers.end(), [](const JSONValue& value) {
                return value.kind() != JSONValue::Kind::number || !std::isfinite(value.number());
            }))
            continue;
        if (numbers[2].number() > 0 && numbers[3].number() > 0)
            rectangles.append(
                QRectF(numbers[0].number(), numbers[1].number(), numbers[2].number(), numbers[3].number()));
    }
    if (rectangles.isEmpty())
        return std::nullopt;
    return matte->firstOpaquePoint([&](QPointF centre) {
        const bool inZone = std::any_of(rectangles.begin(), rectangles.end(), [&](const QRectF& zone) {
            return centre.x() >= zone.left() && centre.x() < zone.left() + zone.width() && centre.y() >= zone.top() &&
                   centre.y() < zone.top() + zone.height();
        });
        return inZone && StageTouchProjection::viewPoint(centre, size, aspect, focalX).has_value();
    });
}

} // namespace palvine
