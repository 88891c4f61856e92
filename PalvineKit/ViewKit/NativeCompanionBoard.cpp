#include "PalvineKit/ViewKit/NativeCompanionBoard.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"
#include "PalvineKit/ViewKit/NativeGlassChrome.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeTypography.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

namespace palvine {

void NativeCompanionBoardCard::paint(QPainter& painter, const QRectF& rect, const NativeEnvironmentValues& env) const
{
    NativeShapes::shadow(painter, rect, radius, withOpacity(Qt::black, shadowOpacity(env)), 1, 1);
    NativeShapes::fill(painter, rect, radius, NativeCreationStyle::card(env.scheme));
    NativeShapes::strokeInside(painter, rect, radius,
                               withOpacity(NativeCreationStyle::ink(env.scheme), borderOpacity(env)), 1);
}

QFont NativeCompanionBoardType::font(const NativeEnvironmentValues& env) const
{
    const double size = NativeTypography::scaledMetric(points, env.typeSize);
    const QString name = serif ? QStringLiteral("NotoSerifSC-Bold") : QStringLiteral("NotoSansSC-Regular");
    if (std::optional<QFont> named = NativeFonts::namedFont(name, size, env.locale)) {
        named->setWeight(weight);
        return *named;
    }
    return NativeFonts::systemFont(size, weight, serif ? NativeFontDesign::serif : NativeFontDesign::standard,
                                   env.locale);
}

namespace {

class BoardTabBody : public NativeButtonBody {
public:
    explicit BoardTabBody(bool selected) : m_selected(selected) {}
    QFont font(const NativeButtonState& s) const
    {
        return NativeCompanionBoardType{13, QFont::Bold, false}.font(s.env);
    }
    double opacity(const NativeButtonState&) const override { return 1; }
    QSizeF sizeHint(const NativeButtonLabel& label, const NativeButtonState& s) const override
    {
        const QFontMetricsF metrics(font(s));
        return {std::max(120.0, std::ceil(metrics.horizontalAdvance(label.title)) + 36),
                std::max(34.0, std::ceil(metrics.height()) + 8)};
    }
    QPainterPath hitShape(const QRectF& rect) const override { return NativeShapes::shape(rect, 9); }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& s) const override
    {
        const ColorScheme scheme = s.env.scheme;
        if (m_selected) {
            NativeShapes::shadow(painter, rect, 9, withOpacity(Qt::black, 0.06), 1, 1);
            NativeShapes::fill(painter, rect, 9, NativeCreationStyle::card(scheme));
        }
        painter.setFont(font(s));
        painter.setPen(m_selected || s.env.increasedContrast ? NativeCreationStyle::ink(scheme)
                                                             : NativeCreationStyle::mutedInk(scheme));
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, label.title);
        if (s.focused)
            NativeShapes::strokeInside(painter, rect, 9, NativeCreationStyle::warmRed(scheme), 2);
    }

private:
    bool m_selected;
};

class RoomPressBody : public NativeButtonBody {
public:
    explicit RoomPressBody(double inset) : m_inset(inset) {}
    QFont font(const NativeButtonState& s) const
    {
        return NativeTypography(NativeTextRole::control, false).font(s.env);
    }
    QSizeF sizeHint(const NativeButtonLabel& label, const NativeButtonState& s) const override
    {
        const QFontMetricsF metrics(font(s));
        const double content =
            label.symbol.isEmpty() ? std::ceil(metrics.horizontalAdvance(label.title)) : std::ceil(metrics.height());
        return {content + 2 * m_inset, std::ceil(metrics.height()) + 8};
    }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& s) const override
    {
        painter.save();
        if (s.pressed && !s.env.reduceMotion) {
            painter.translate(rect.center());
            painter.scale(0.97, 0.97);
            painter.translate(-rect.center());
        }
        const QColor ink = NativeCreationStyle::ink(s.env.scheme);
        const QRectF inner = rect.adjusted(m_inset, 0, -m_inset, 0);
        if (!label.symbol.isEmpty()) {
            const double side = std::min(inner.width(), inner.height()) * 0.7;
            NativeSymbols::paint(painter, label.symbol,
                                 QRectF(inner.center().x() - side / 2, inner.center().y() - side / 2, side, side), ink);
        } else {
            painter.setFont(font(s));
            painter.setPen(ink);
            painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, label.title);
        }
        painter.restore();
    }

private:
    double m_inset;
};

} // namespace

NativeCompanionBoardTabs::NativeCompanionBoardTabs(const QString& title, NativeOptions options,
                                                   const QString& selection, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setAccessibleName(title);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(2);
    row->setContentsMargins(3, 3, 3, 3);
    for (const auto& [value, label] : m_options) {
        auto* tab = new NativeButton(label, this);
        tab->setObjectName(QStringLiteral("native.segment.") + value);
        connect(tab, &NativeButton::clicked, this, [this, id = value] {
            setSelection(id);
            emit selectionChanged(id);
        });
        row->addWidget(tab);
        m_tabs.append(tab);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ViewEnvironment::track(this);
    setSelection(selection);
}

void NativeCompanionBoardTabs::setSelection(const QString& selection)
{
    m_selection = selection;
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setBody(std::make_unique<BoardTabBody>(m_options[i].first == selection));
}

void NativeCompanionBoardTabs::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    NativeShapes::fill(painter, QRectF(rect()), 12,
                       NativeCreationStyle::softFill(ViewEnvironment::values(this).scheme));
}

RoomChromeCapsule::RoomChromeCapsule(double minimumHeight, QWidget* content, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    if (content)
        row->addWidget(content, 0, Qt::AlignVCenter);
    setMinimumHeight(static_cast<int>(minimumHeight));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ViewEnvironment::track(this);
}

void RoomChromeCapsule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const QRectF box(rect());
    if (!env.reduceTransparency && !env.increasedContrast) {
        nativeMaterial(painter, box, box.height() / 2, env.scheme);
        NativeShapes::fill(
            painter, box, std::nullopt,
            withOpacity(NativeCreationStyle::card(env.scheme), env.scheme == ColorScheme::dark ? 0.42 : 0.28));
    } else {
        NativeShapes::fill(painter, box, std::nullopt, NativeCreationStyle::card(env.scheme));
    }
    const QColor edge = env.scheme == ColorScheme::dark ? withOpacity(NativeCreationStyle::white(), 0.22)
                                                        : NativeCreationStyle::hairline(env.scheme);
    NativeShapes::strokeInside(painter, box, std::nullopt, edge, env.increasedContrast ? 1 : 0.5);
}

std::unique_ptr<NativeButtonBody> NativeRoomPressStyle::body() const
{
    return std::make_unique<RoomPressBody>(horizontalInset);
}

} // namespace palvine
