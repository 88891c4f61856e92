#include "PalvineKit/Shared/NativeArrivalCapsule.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"

#include "PalvineKit/ViewKit/NativeGlassChrome.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace palvine {

namespace {

// The capsule's dot.
class Dot : public QWidget {
public:
    Dot(QColor colour, double size) : m_colour(std::move(colour)) { setFixedSize(qRound(size), qRound(size)); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawEllipse(rect());
    }

private:
    QColor m_colour;
};

} // namespace

NativeArrivalCapsule::NativeArrivalCapsule(const QString& text, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("room.arrival.capsule"));
    setAccessibleName(text);
    ViewEnvironment::track(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(qRound(m_style.horizontalPadding), qRound(m_style.verticalPadding),
                            qRound(m_style.horizontalPadding), qRound(m_style.verticalPadding));
    row->setSpacing(qRound(m_style.spacing));
    row->addWidget(new Dot(m_style.dot, m_style.dotSize), 0, Qt::AlignVCenter);
    m_text =
        new NativeText(text, NativeTypography(NativeTextRole::footnote, false, m_style.textPoints, QFont::DemiBold));
    m_text->setObjectName(QStringLiteral("room.arrival.text"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWraps(true);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setForeground([](const NativeEnvironmentValues&) { return NativeCreationStyle::white(); });
    row->addWidget(m_text, 1);
}

void NativeArrivalCapsule::setText(const QString& text)
{
    if (text == m_text->text())
        return;
    m_text->setText(text);
    setAccessibleName(text);
    updateGeometry();
}

QString NativeArrivalCapsule::text() const
{
    return m_text->text();
}

double NativeArrivalCapsule::corner() const
{
    return std::min(m_style.maximumCorner, height() / 2.0);
}

int NativeArrivalCapsule::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

QSize NativeArrivalCapsule::sizeHint() const
{
    return layout()->sizeHint();
}

void NativeArrivalCapsule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto env = ViewEnvironment::values(this);
    const QRectF shape = QRectF(rect());
    const double r = corner();
    nativeMaterial(painter, shape, r, ColorScheme::dark);
    QColor fill = m_style.fill;
    fill.setAlphaF(float(env.reduceTransparency ? m_style.solidOpacity : m_style.translucentOpacity));
    QPainterPath path;
    path.addRoundedRect(shape, r, r);
    painter.fillPath(path, fill);
    QColor edge = NativeCreationStyle::white();
    edge.setAlphaF(float(env.increasedContrast ? m_style.contrastBorderOpacity : m_style.borderOpacity));
    QPen pen(edge, 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(shape.adjusted(0.5, 0.5, -0.5, -0.5), std::max(0.0, r - 0.5), std::max(0.0, r - 0.5));
}

} // namespace palvine
