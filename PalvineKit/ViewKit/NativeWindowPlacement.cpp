#include "PalvineKit/ViewKit/NativeWindowPlacement.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

double minX(const QRectF& r)
{
    return r.x();
}
double maxX(const QRectF& r)
{
    return r.x() + r.width();
}
double minY(const QRectF& r)
{
    return r.y();
}
double maxY(const QRectF& r)
{
    return r.y() + r.height();
}

QString number(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QRectF NativeWindowPlacement::clamp(const QRectF& f, const QRectF& v, QSizeF minimumSize)
{
    if (!(v.width() > 0) || !(v.height() > 0))
        return f;
    const double width = std::min(v.width(), std::max(f.width(), std::min(v.width(), minimumSize.width())));
    const double height = std::min(v.height(), std::max(f.height(), std::min(v.height(), minimumSize.height())));
    double x = std::max(minX(f), minX(v));
    if (x > maxX(v) - width)
        x = maxX(v) - width;
    double y = std::max(maxY(f) - height, minY(v));
    if (y > maxY(v) - height)
        y = maxY(v) - height;
    return {x, y, width, height};
}

QRectF NativeWindowPlacement::screenFrame(const QRectF& frame, const QList<QRectF>& screens, const QRectF& fallback)
{
    if (screens.isEmpty())
        return fallback;
    qsizetype best = 0;
    double bestArea = -1;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRectF overlap = frame.intersected(screens[i]);
        const double area = overlap.isValid() ? overlap.width() * overlap.height() : 0;
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    if (bestArea > 0 || screens.size() == 1)
        return screens[best];
    const double mx = frame.x() + frame.width() / 2;
    const double my = frame.y() + frame.height() / 2;
    double nearest = -1;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRectF& s = screens[i];
        const double dx = mx < minX(s) ? minX(s) - mx : mx > maxX(s) ? mx - maxX(s) : 0;
        const double dy = my < minY(s) ? minY(s) - my : my > maxY(s) ? my - maxY(s) : 0;
        const double distance = dx * dx + dy * dy;
        if (nearest < 0 || distance < nearest) {
            nearest = distance;
            best = i;
        }
    }
    return screens[best];
}

QRectF NativeWindowPlacement::fit(const QRectF& frame, const QList<QRectF>& screens, const QRectF& fallback,
                                  QSizeF minimumSize)
{
    return clamp(frame, screenFrame(frame, screens, fallback), minimumSize);
}

QRectF NativeWindowPlacement::snap(const QRectF& frame, const QRectF& v, double t)
{
    QRectF r = clamp(frame, v, QSizeF(0, 0));
    if (minX(r) - minX(v) < t)
        r.moveLeft(minX(v));
    if (maxX(v) - maxX(r) < t)
        r.moveLeft(maxX(v) - r.width());
    if (minY(r) - minY(v) < t)
        r.moveTop(minY(v));
    if (maxY(v) - maxY(r) < t)
        r.moveTop(maxY(v) - r.height());
    return r;
}

QRectF NativeWindowPlacement::frameAtTopLeft(const QRectF& anchor, QSizeF size, const QRectF& visible,
                                             QSizeF minimumSize)
{
    return clamp(QRectF(minX(anchor), maxY(anchor) - size.height(), size.width(), size.height()), visible, minimumSize);
}

QPointF NativeWindowPlacement::originBelow(const std::optional<QRectF>& anchor, QSizeF size, const QRectF& v,
                                           double gap)
{
    double x = maxX(v) - size.width() - 24;
    double y = maxY(v) - 24 - size.height();
    if (anchor) {
        x = maxX(*anchor) - size.width();
        y = minY(*anchor) - gap - size.height();
    }
    return clamp(QRectF(x, y, size.width(), size.height()), v, QSizeF(0, 0)).topLeft();
}

QString NativeWindowPlacement::string(const QRectF& frame)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(number(frame.x()), number(frame.y()), number(frame.width()), number(frame.height()));
}

std::optional<QRectF> NativeWindowPlacement::frame(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    static const QRegularExpression token(QStringLiteral("[0-9.\\-e]+"));
    QList<double> numbers;
    for (auto it = token.globalMatch(*text); it.hasNext();) {
        bool ok = false;
        const double value = it.next().captured(0).toDouble(&ok);
        if (ok)
            numbers.append(value);
    }
    if (numbers.size() != 4)
        return std::nullopt;
    for (double n : numbers)
        if (!std::isfinite(n))
            return std::nullopt;
    if (!(numbers[2] > 0) || !(numbers[3] > 0))
        return std::nullopt;
    return QRectF(numbers[0], numbers[1], numbers[2], numbers[3]);
}

} // namespace palvine
