#include "PalvineKit/ViewKit/NativeDisclosureGroup.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeTypography.h"

#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>
#include <cmath>

namespace palvine {

namespace {

// The header row: icon tile, wrapping title, chevron; at least 48 high, the whole row clicks.
class DisclosureHeaderBody : public NativeButtonBody {
public:
    DisclosureHeaderBody(QString symbol, QColor tint, const bool* expanded)
        : m_symbol(std::move(symbol)), m_tint(std::move(tint)), m_expanded(expanded)
    {
    }
    bool fillsWidth() const override { return true; }
    double opacity(const NativeButtonState&) const override { return 1; }
    QPainterPath hitShape(const QRectF& rect) const override
    {
        QPainterPath path;
        path.addRect(rect);
        return path;
    }
    QFont font(const NativeButtonState& s) const
    {
        return NativeTypography(NativeTextRole::body, true, 14.0).font(s.env);
    }
    QSizeF sizeHint(const NativeButtonLabel& label, const NativeButtonState& s) const override
    {
        const QFontMetricsF metrics(font(s));
        return {28 + 10 + std::ceil(metrics.horizontalAdvance(label.title)) + 8 + 14,
                std::max(48.0, std::ceil(metrics.height()) + 8)};
    }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& s) const override
    {
        const double middle = rect.center().y();
        const QRectF tile(rect.left(), middle - 14, 28, 28);
        NativeShapes::fill(painter, tile, 7, withOpacity(m_tint, 0.12));
        NativeSymbols::paint(painter, m_symbol, tile.adjusted(7, 7, -7, -7), m_tint);
        const QRectF chevron(rect.right() - 12, middle - 6, 12, 12);
        NativeSymbols::paint(painter, *m_expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
                             chevron, NativeCreationStyle::mutedInk(s.env.scheme));
        const NativeTypography typography(NativeTextRole::body, true, 14.0);
        painter.setFont(typography.font(s.env));
        painter.setPen(*typography.color(s.env));
        const QRectF text(tile.right() + 10, rect.top(), chevron.left() - 8 - tile.right() - 10, rect.height());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, label.title);
        if (s.focused)
            NativeShapes::strokeInside(painter, rect, 8, NativeCreationStyle::warmRed(s.env.scheme), 2);
    }

private:
    QString m_symbol;
    QColor m_tint;
    const bool* m_expanded;
};

} // namespace

NativeDisclosureGroup::NativeDisclosureGroup(const QString& title, const QString& symbol, const QColor& tint,
                                             QWidget* content, QWidget* parent)
    : QWidget(parent), m_animation(nullptr, "maximumHeight")
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    m_header = new NativeButton(title, this);
    m_header->setObjectName(QStringLiteral("native.disclosure.header"));
    m_header->setBody(std::make_unique<DisclosureHeaderBody>(symbol, tint, &m_expanded));
    column->addWidget(m_header);
    m_holder = new QWidget(this);
    auto* holderLayout = new QVBoxLayout(m_holder);
    holderLayout->setContentsMargins(0, 12, 0, 12);
    if (content)
        holderLayout->addWidget(content);
    m_holder->setVisible(false);
    column->addWidget(m_holder);
    m_animation.setTargetObject(m_holder);
    m_animation.setDuration(200);
    m_animation.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_animation, &QPropertyAnimation::finished, this, [this] {
        m_holder->setMaximumHeight(QWIDGETSIZE_MAX);
        m_holder->setVisible(m_expanded);
    });
    connect(m_header, &NativeButton::clicked, this, [this] { setExpanded(!m_expanded); });
}

void NativeDisclosureGroup::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    m_header->update();
    m_animation.stop();
    const int full = m_holder->sizeHint().height();
    if (ViewEnvironment::values(this).reduceMotion) {
        m_holder->setMaximumHeight(QWIDGETSIZE_MAX);
        m_holder->setVisible(expanded);
    } else {
        m_holder->setVisible(true);
        m_animation.setStartValue(expanded ? 0 : full);
        m_animation.setEndValue(expanded ? full : 0);
        m_animation.start();
    }
    emit expandedChanged(expanded);
}

} // namespace palvine
