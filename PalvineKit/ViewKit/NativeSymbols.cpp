#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineModels/JSONValue.h"

#include "Platform/Log.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <cmath>

namespace palvine {

PALVINE_LOG_CATEGORY(logSymbols, "ViewKit", "Symbols")

namespace {

const QHash<QString, QString>& table()
{
    static const QHash<QString, QString> files = [] {
        QHash<QString, QString> result;
        QFile file(QStringLiteral(":/ViewKit/symbols/symbols.json"));
        if (!file.open(QIODevice::ReadOnly))
            return result;
        const QJsonObject object = JSONValue::decodeIfValid(file.readAll()).value_or(JSONValue()).qt().toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            result.insert(it.key(), it.value().toString());
        return result;
    }();
    return files;
}

bool knownOrLog(const QString& name)
{
    if (table().contains(name))
        return true;
    static QMutex mutex;
    static QSet<QString> logged;
    QMutexLocker lock(&mutex);
    if (!logged.contains(name)) {
        logged.insert(name);
        qCWarning(logSymbols) << "symbol unknown name=" << name;
    }
    return false;
}

} // namespace

bool NativeSymbols::contains(const QString& name)
{
    return table().contains(name);
}

QPixmap NativeSymbols::pixmap(const QString& name, double size, const QColor& color, double scale)
{
    const int device = std::max(1, static_cast<int>(std::ceil(size * scale)));
    QPixmap result(device, device);
    result.fill(Qt::transparent);
    result.setDevicePixelRatio(scale);
    if (!knownOrLog(name))
        return result;
    QSvgRenderer renderer(QStringLiteral(":/ViewKit/symbols/") + table().value(name));
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    // Tint: keep the icon's coverage, take the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(0, 0, size, size), color);
    return result;
}

void NativeSymbols::paint(QPainter& painter, const QString& name, const QRectF& rect, const QColor& color)
{
    if (!knownOrLog(name))
        return;
    const double side = std::min(rect.width(), rect.height());
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap icon = pixmap(name, side, color, scale);
    const QRectF target(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter.drawPixmap(target, icon, QRectF(0, 0, icon.width(), icon.height()));
}

NativeSymbolView::NativeSymbolView(const QString& symbol, double symbolSize, QSizeF frame, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_symbolSize(symbolSize), m_frame(frame)
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void NativeSymbolView::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    update();
}

void NativeSymbolView::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void NativeSymbolView::setSymbolSize(double size)
{
    m_symbolSize = size;
    update();
}

QSize NativeSymbolView::sizeHint() const
{
    return m_frame.toSize();
}

void NativeSymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor color = m_color.isValid() ? m_color : palette().color(QPalette::WindowText);
    const QRectF box(QPointF(0, 0), QSizeF(size()));
    const QRectF symbolRect(box.center().x() - m_symbolSize / 2, box.center().y() - m_symbolSize / 2, m_symbolSize,
                            m_symbolSize);
    NativeSymbols::paint(painter, m_symbol, symbolRect, color);
}

} // namespace palvine
