#include "PalvineKit/ViewKit/NativePlates.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeIllustration.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace palvine {

namespace {

QColor leafGreen(ColorScheme scheme)
{
    return NativeCreationStyle::kindTint(QStringLiteral("touch"), scheme);
}

// The caption chip: detail text on a card-coloured rounded rectangle.
class CaptionChip : public QWidget {
public:
    CaptionChip(const QString& caption, QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 10, 10, 10);
        auto* text = new NativeText(caption, NativeTypography(NativeTextRole::detail, true), this);
        text->setWraps(true);
        layout->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        NativeShapes::fill(painter, QRectF(rect()), 16,
                           NativeCreationStyle::card(ViewEnvironment::values(this).scheme));
    }
};

} // namespace

NativeIllustratedPlate::NativeIllustratedPlate(std::optional<QString> caption, QWidget* parent) : QWidget(parent)
{
    if (caption) {
        m_chip = new CaptionChip(*caption, this);
        setAccessibleName(*caption);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ViewEnvironment::track(this);
}

void NativeIllustratedPlate::resizeEvent(QResizeEvent*)
{
    if (!m_chip)
        return;
    const int width = std::max(0, this->width() - 24);
    const int height = m_chip->hasHeightForWidth() ? m_chip->heightForWidth(width) : m_chip->sizeHint().height();
    m_chip->setGeometry(12, this->height() - 12 - height, width, height);
}

void NativeIllustratedPlate::drawScene(QPainter& p, QSizeF size, ColorScheme scheme)
{
    const QColor canvas = NativeCreationStyle::canvas(scheme);
    const QColor faint = NativeCreationStyle::faintInk(scheme);
    const QColor card = NativeCreationStyle::card(scheme);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size.width() / 720, size.height() / 360);
    const auto line = [&](QPointF a, QPointF b, double width) {
        p.setPen(QPen(faint, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(a, b);
    };
    const auto rounded = [&](QRectF r, double radius, const QColor& colour) {
        QPainterPath path;
        path.addRoundedRect(r, radius, radius);
        p.fillPath(path, colour);
    };
    p.fillRect(QRectF(0, 0, 720, 360), canvas);
    line({0, 274}, {720, 274}, 3);
    p.fillRect(QRectF(65, 50, 187, 199), faint);
    p.fillRect(QRectF(71, 56, 175, 187), card);
    line({158, 55}, {158, 246}, 5);
    line({67, 148}, {249, 148}, 5);
    line({400, 48}, {355, 326}, 10);
    line({430, 48}, {492, 326}, 10);
    rounded(QRectF(331, 72, 185, 195), 5, faint);
    rounded(QRectF(337, 78, 173, 183), 3, card);
    line({327, 270}, {526, 270}, 12);
    rounded(QRectF(555, 275, 50, 51), 5, NativeCreationStyle::warmRed(scheme));
    p.setPen(Qt::NoPen);
    p.setBrush(leafGreen(scheme));
    for (const QRectF& leaf : {QRectF(553, 208, 27, 70), QRectF(576, 179, 27, 70), QRectF(599, 208, 27, 70)})
        p.drawEllipse(leaf);
    p.restore();
}

void NativeIllustratedPlate::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(NativeShapes::shape(QRectF(rect()), 20));
    drawScene(painter, QSizeF(size()), ViewEnvironment::values(this).scheme);
}

NativePolaroidPlate::NativePolaroidPlate(bool developed, const QString& caption, QWidget* photo, QWidget* parent)
    : QWidget(parent), m_developed(developed), m_photo(photo)
{
    if (m_photo) {
        m_photo->setParent(this);
        m_photo->setVisible(developed);
    }
    m_caption = new NativeText(caption, NativeTypography(NativeTextRole::detail, false), this);
    m_caption->setWraps(true);
    m_caption->setForeground(
        [](const NativeEnvironmentValues&) { return NativeCreationStyle::mutedInk(ColorScheme::light); });
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    ViewEnvironment::track(this);
}

QRectF NativePolaroidPlate::paperRect() const
{
    const double width = std::min(maximumWidth, static_cast<double>(this->width()));
    return {(this->width() - width) / 2, 0, width, static_cast<double>(heightForWidth(this->width()))};
}

QRectF NativePolaroidPlate::windowRect() const
{
    const QRectF paper = paperRect();
    const double width = paper.width() - 24;
    return {paper.left() + 12, 12, width, width / 0.8};
}

int NativePolaroidPlate::heightForWidth(int width) const
{
    const double paper = std::min(maximumWidth, static_cast<double>(width));
    const double inner = paper - 24;
    const int caption = m_caption->heightForWidth(static_cast<int>(inner));
    return static_cast<int>(12 + inner / 0.8 + 16 + caption + 28);
}

void NativePolaroidPlate::resizeEvent(QResizeEvent*)
{
    const QRectF window = windowRect();
    if (m_photo)
        m_photo->setGeometry(window.toRect());
    const int width = static_cast<int>(window.width());
    m_caption->setGeometry(static_cast<int>(window.left()), static_cast<int>(window.bottom() + 16), width,
                           m_caption->heightForWidth(width));
}

void NativePolaroidPlate::drawGrain(QPainter& painter, QSizeF size, ColorScheme scheme)
{
    if (size.width() <= 1 || size.height() <= 1)
        return;
    QPainterPath dots;
    for (double x = 1; x < size.width(); x += 4)
        for (double y = 1; y < size.height(); y += 4)
            dots.addEllipse(QRectF(x, y, 0.7, 0.7));
    painter.fillPath(dots, withOpacity(NativeCreationStyle::mutedInk(scheme), 0.2));
}

void NativePolaroidPlate::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = ViewEnvironment::values(this).scheme;
    const QRectF paper = paperRect();
    painter.fillRect(paper, NativeCreationStyle::white());
    painter.setPen(QPen(NativeCreationStyle::hairline(scheme), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawRect(paper.adjusted(0.5, 0.5, -0.5, -0.5));
    if (m_developed)
        return;
    const QRectF window = windowRect();
    painter.fillRect(window, scheme == ColorScheme::dark ? NativeCreationStyle::card(scheme)
                                                         : NativeCreationStyle::canvas(scheme));
    painter.save();
    painter.translate(window.topLeft());
    drawGrain(painter, window.size(), scheme);
    painter.restore();
    painter.setOpacity(0.6);
    NativeIllustrations::paint(painter, NativeIllustrationName::photo,
                               QRectF(window.center().x() - 48, window.center().y() - 48, 96, 96), scheme);
}

} // namespace palvine
