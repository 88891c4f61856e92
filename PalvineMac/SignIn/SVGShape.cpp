#include "PalvineMac/SignIn/SVGShape.h"

#include <QTransform>

namespace palvine {

namespace {

// Optional sign, then digits with an optional point, or a point and digits; ASCII digits only.
std::optional<double> number(const QString& token)
{
    qsizetype index = 0;
    if (index < token.size() && (token[index] == u'-' || token[index] == u'+'))
        ++index;
    bool digits = false;
    bool point = false;
    for (; index < token.size(); ++index) {
        const QChar character = token[index];
        if (character >= u'0' && character <= u'9')
            digits = true;
        else if (character == u'.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digits)
        return std::nullopt;
    bool ok = false;
    const double value = token.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

QStringList SVGShape::tokens(const QString& data)
{
    QStringList tokens;
    QString token;
    const auto flush = [&] {
        if (!token.isEmpty())
            tokens.append(token);
        token.clear();
    };
    for (const QChar character : data) {
        if (character.isLetter()) {
            flush();
            tokens.append(QString(character));
        } else if (character == u'-') {
            flush();
            token = QStringLiteral("-");
        } else if (character == u'.') {
            if (token.contains(u'.'))
                flush();
            token.append(character);
        } else if (character.isNumber()) {
            token.append(character);
        } else {
            flush();
        }
    }
    flush();
    return tokens;
}

void SVGShape::Reader::apply(QChar command, const QList<double>& numbers)
{
    const bool relative = command.isLower();
    const QChar kind = command.toUpper();
    const auto base = [&] { return relative ? current : QPointF(); };
    qsizetype at = 0;
    const auto take = [&](qsizetype count) { return numbers.size() - at >= count; };
    const auto next = [&] { return numbers[at++]; };

    if (kind == u'M') {
        control.reset();
        if (!take(2))
            return;
        const double x = next();
        const double y = next();
        current = base() + QPointF(x, y);
        subpathStart = current;
        path.moveTo(current);
        while (take(2)) {
            const double lx = next();
            const double ly = next();
            current = base() + QPointF(lx, ly);
            path.lineTo(current);
        }
    } else if (kind == u'L') {
        control.reset();
        while (take(2)) {
            const double x = next();
            const double y = next();
            current = base() + QPointF(x, y);
            path.lineTo(current);
        }
    } else if (kind == u'H') {
        control.reset();
        while (take(1)) {
            current = QPointF(base().x() + next(), current.y());
            path.lineTo(current);
        }
    } else if (kind == u'V') {
        control.reset();
        while (take(1)) {
            current = QPointF(current.x(), base().y() + next());
            path.lineTo(current);
        }
    } else if (kind == u'C') {
        while (take(6)) {
            const QPointF origin = base();
            const double x1 = next();
            const double y1 = next();
            const double x2 = next();
            const double y2 = next();
            const double x = next();
            const double y = next();
            const QPointF second = origin + QPointF(x2, y2);
            current = origin + QPointF(x, y);
            path.cubicTo(origin + QPointF(x1, y1), second, current);
            control = second;
        }
    } else if (kind == u'S') {
        while (take(4)) {
            const QPointF origin = base();
            const QPointF first = control ? 2 * current - *control : current;
            const double x2 = next();
            const double y2 = next();
            const double x = next();
            const double y = next();
            const QPointF second = origin + QPointF(x2, y2);
            current = origin + QPointF(x, y);
            path.cubicTo(first, second, current);
            control = second;
        }
    } else if (kind == u'Z') {
        path.closeSubpath();
        current = subpathStart;
        control.reset();
    }
}

QPainterPath SVGShape::parse(const QString& data)
{
    Reader reader;
    std::optional<QChar> pending = QChar(u'M');
    QList<double> numbers;
    for (const QString& token : tokens(data)) {
        if (token.front().isLetter()) {
            if (pending)
                reader.apply(*pending, numbers);
            numbers.clear();
            pending = token.front();
            if (token.front() == u'z' || token.front() == u'Z') {
                reader.apply(token.front(), {});
                pending.reset();
            }
        } else if (const std::optional<double> value = number(token)) {
            numbers.append(*value);
        }
    }
    if (pending)
        reader.apply(*pending, numbers);
    return reader.path;
}

QPainterPath SVGShape::path(const QRectF& rect) const
{
    const double factor = std::min(rect.width(), rect.height()) / designSize;
    QTransform transform;
    transform.translate(rect.left(), rect.top());
    transform.scale(factor, factor);
    return transform.map(parse(data));
}

} // namespace palvine
