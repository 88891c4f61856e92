#include "PalvineKit/Props/NativePropsTileCell.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>

namespace palvine {

namespace {

constexpr double padding = 6;
// Room above the frame for the badge, which stands past its corner.
constexpr double badgeRoom = 10;
constexpr double gap = 5;
constexpr double nameHeight = 16;
constexpr double statusHeight = 14;

QFont tileFont(const QWidget* widget, double size, QFont::Weight weight)
{
    return NativeFonts::systemFont(size, weight, NativeFontDesign::standard, ViewEnvironment::values(widget).locale);
}

// Paints the badge and the level capsule above the picture, which is a child of the cell.
class TileOverlay : public QWidget {
public:
    TileOverlay(const NativePropsTileCell::Look& look, QWidget* parent) : QWidget(parent), m_look(look)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        ViewEnvironment::track(this);
    }
    QRectF frame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = ViewEnvironment::values(this).scheme;
        paintTileBadge(painter, frame, m_look.badge, scheme == ColorScheme::dark);
        if (!m_look.level)
            return;
        const QFont tagFont = tileFont(this, 10, QFont::DemiBold);
        const QFontMetricsF metrics(tagFont);
        const QSizeF text(metrics.horizontalAdvance(*m_look.level), metrics.height());
        // The capsule sits over the bottom-leading corner, padded 4 points inside and out.
        QRectF capsule(frame.left() + 4, frame.bottom() - 4 - text.height() - 8, text.width() + 8, text.height() + 8);
        QPainterPath shape;
        shape.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.fillPath(shape, scheme == ColorScheme::dark ? NativeCreationStyle::darkFieldFill()
                                                            : NativeCreationStyle::canvas(scheme));
        painter.setFont(tagFont);
        painter.setPen(NativeCreationStyle::ink(scheme));
        painter.drawText(capsule, Qt::AlignCenter, *m_look.level);
    }

private:
    NativePropsTileCell::Look m_look;
};

} // namespace

void paintTileBadge(QPainter& painter, const QRectF& frame, NativePropsTileCell::Badge badge, bool dark)
{
    if (badge == NativePropsTileCell::Badge::none)
        return;
    const ColorScheme scheme = dark ? ColorScheme::dark : ColorScheme::light;
    // 14-point symbol padded 4 on a paper circle, pushed 4 points right and up past the corner.
    const double side = 14 + 8;
    QRectF circle(frame.right() - side / 2 + 4, frame.top() - side / 2 - 4, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(NativeCreationStyle::paper(scheme));
    painter.drawEllipse(circle);
    const bool lock = badge == NativePropsTileCell::Badge::lock;
    NativeSymbols::paint(painter, lock ? QStringLiteral("lock.fill") : QStringLiteral("checkmark.circle.fill"),
                         circle.adjusted(4, 4, -4, -4),
                         lock ? NativeCreationStyle::mutedInk(scheme) : NativeCreationStyle::brick(scheme));
}

NativePropsTileCell::NativePropsTileCell(const Look& look, QWidget* picture, QWidget* parent)
    : QAbstractButton(parent), m_look(look), m_picture(picture)
{
    ViewEnvironment::track(this);
    // A chosen tile carries the selected state.
    setCheckable(true);
    setChecked(look.selected);
    setText(look.name);
    setAccessibleName(look.name);
    setCursor(Qt::PointingHandCursor);
    m_picture->setParent(this);
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (look.locked) {
        auto* dim = new QGraphicsOpacityEffect(m_picture);
        dim->setOpacity(0.35);
        m_picture->setGraphicsEffect(dim);
    }
    m_overlay = new TileOverlay(look, this);
    m_overlay->raise();
}

QSize NativePropsTileCell::sizeHint() const
{
    return {88, int(badgeRoom + padding + frameSide + gap + nameHeight + gap + statusHeight + padding)};
}

QSize NativePropsTileCell::minimumSizeHint() const
{
    return sizeHint();
}

QRectF NativePropsTileCell::frameRect() const
{
    return {(width() - frameSide) / 2, badgeRoom + padding, frameSide, frameSide};
}

void NativePropsTileCell::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    m_picture->setGeometry(frameRect().toRect());
    m_overlay->setGeometry(rect());
    static_cast<TileOverlay*>(m_overlay)->frame = frameRect();
}

void NativePropsTileCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = ViewEnvironment::values(this).scheme;
    const QRectF frame = frameRect();
    QPainterPath shape;
    shape.addRoundedRect(frame, corner, corner);
    painter.fillPath(shape, m_look.selected ? NativeCreationStyle::peach(scheme) : NativeCreationStyle::card(scheme));
    const double border = m_look.selected ? 2 : 0.5;
    QPainterPath inner;
    inner.addRoundedRect(frame.adjusted(border / 2, border / 2, -border / 2, -border / 2), corner - border / 2,
                         corner - border / 2);
    painter.setPen(
        QPen(m_look.selected ? NativeCreationStyle::warmRed(scheme) : NativeCreationStyle::hairline(scheme), border));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(inner);

    const QColor foreground = m_look.locked ? NativeCreationStyle::mutedInk(scheme) : NativeCreationStyle::ink(scheme);
    const QFont nameFont = tileFont(this, 12, QFont::Bold);
    QRectF nameRect(0, frame.bottom() + gap, width(), nameHeight);
    painter.setFont(nameFont);
    painter.setPen(foreground);
    painter.drawText(nameRect, Qt::AlignCenter,
                     QFontMetricsF(nameFont).elidedText(m_look.name, Qt::ElideRight, width() - 4));
    const QFont statusFont = tileFont(this, 11, QFont::Normal);
    QRectF statusRect(0, nameRect.bottom() + gap, width(), statusHeight);
    painter.setFont(statusFont);
    painter.setPen(NativeCreationStyle::mutedInk(scheme));
    painter.drawText(statusRect, Qt::AlignCenter,
                     QFontMetricsF(statusFont).elidedText(m_look.status, Qt::ElideRight, width() - 4));
    if (hasFocus()) {
        painter.setPen(QPen(NativeCreationStyle::warmRed(scheme), 1.5));
        painter.drawRoundedRect(frame.adjusted(-3, -3, 3, 3), corner + 3, corner + 3);
    }
}

} // namespace palvine
