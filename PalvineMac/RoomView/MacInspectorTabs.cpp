#include "PalvineMac/RoomView/MacInspectorTabs.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QPainter>
#include <QPainterPath>

namespace palvine {

namespace {

struct Metrics {
    int padding = 4;
    int spacing = 2;
    int height = 36;
    double barRadius = 20;
    double thumbRadius = 16;
    double points = 13;
    int symbolGap = 6;
    int slideMilliseconds = 220;
};
const Metrics metrics;

bool dark(const QWidget* widget)
{
    return ViewEnvironment::values(widget).scheme == ColorScheme::dark;
}

// One tab: symbol and title in a row, coloured by whether it is the selection.
class TabButton final : public QAbstractButton {
public:
    TabButton(const MacInspectorTabs::Tab& tab, QWidget* parent) : QAbstractButton(parent), m_tab(tab)
    {
        setObjectName(QStringLiteral("inspector.tab.") + MacInspectorTabs::identifier(tab.tab));
        setCheckable(true);
        setAutoExclusive(false);
        setCursor(Qt::PointingHandCursor);
        setText(NativeCopy::text(tab.title));
        setAccessibleName(text());
        setMinimumHeight(metrics.height);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const NativeEnvironmentValues env = ViewEnvironment::values(this);
        const bool on = isChecked();
        const QFont font = NativeFonts::systemFont(metrics.points, on ? QFont::Bold : QFont::Medium,
                                                   NativeFontDesign::standard, env.locale);
        const QString title = QFontMetrics(font).elidedText(NativeCopy::text(m_tab.title), Qt::ElideRight,
                                                            width() - int(metrics.points) - metrics.symbolGap - 2);
        const int textWidth = QFontMetrics(font).horizontalAdvance(title);
        const double contentWidth = metrics.points + metrics.symbolGap + textWidth;
        double x = (width() - contentWidth) / 2;
        const QRectF symbol(x, (height() - metrics.points) / 2, metrics.points, metrics.points);
        NativeSymbols::paint(painter, QString::fromLatin1(m_tab.symbol), symbol,
                             on ? NativeCreationStyle::warmRed(env.scheme) : NativeCreationStyle::mutedInk(env.scheme));
        x += metrics.points + metrics.symbolGap;
        painter.setFont(font);
        painter.setPen(on ? NativeCreationStyle::ink(env.scheme) : NativeCreationStyle::mutedInk(env.scheme));
        painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, title);
    }

private:
    MacInspectorTabs::Tab m_tab;
};

} // namespace

const QList<MacInspectorTabs::Tab>& MacInspectorTabs::tabs()
{
    static const QList<Tab> table{{MacWindowContext::InspectorTab::today, "native.tabToday", "sun.max"},
                                  {MacWindowContext::InspectorTab::conversation, "r1.conversation", "bubble.left"},
                                  {MacWindowContext::InspectorTab::props, "b2.props", "gift"}};
    return table;
}

QString MacInspectorTabs::identifier(MacWindowContext::InspectorTab tab)
{
    switch (tab) {
    case MacWindowContext::InspectorTab::today:
        return QStringLiteral("today");
    case MacWindowContext::InspectorTab::conversation:
        return QStringLiteral("conversation");
    case MacWindowContext::InspectorTab::props:
        return QStringLiteral("props");
    }
    return {};
}

MacInspectorTabs::MacInspectorTabs(MacWindowContext::InspectorTab selection, QWidget* parent)
    : QWidget(parent), m_selection(selection)
{
    setObjectName(QStringLiteral("inspector.tabs"));
    setAttribute(Qt::WA_NoSystemBackground);
    for (const Tab& tab : tabs()) {
        auto* button = new TabButton(tab, this);
        button->setChecked(tab.tab == selection);
        const MacWindowContext::InspectorTab which = tab.tab;
        connect(button, &QAbstractButton::clicked, this, [this, which] { select(which); });
        m_buttons.append(button);
    }
    m_slide.setStartValue(0.0);
    m_slide.setEndValue(1.0);
    m_slide.setDuration(metrics.slideMilliseconds);
    m_slide.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    ViewEnvironment::track(this);
}

QAbstractButton* MacInspectorTabs::button(MacWindowContext::InspectorTab tab) const
{
    for (int i = 0; i < tabs().size(); ++i) {
        if (tabs()[i].tab == tab)
            return m_buttons.value(i);
    }
    return nullptr;
}

QSize MacInspectorTabs::sizeHint() const
{
    return {300, metrics.height + 2 * metrics.padding};
}

void MacInspectorTabs::setSelection(MacWindowContext::InspectorTab tab)
{
    m_selection = tab;
    for (int i = 0; i < tabs().size(); ++i)
        m_buttons[i]->setChecked(tabs()[i].tab == tab);
    update();
}

void MacInspectorTabs::select(MacWindowContext::InspectorTab tab)
{
    const QRectF from = thumbRect();
    setSelection(tab);
    m_slide.stop();
    if (!ViewEnvironment::values(this).reduceMotion && from.isValid()) {
        m_slide.setProperty("from", from);
        m_slide.start();
    }
    emit selected(tab);
}

QRectF MacInspectorTabs::thumbRect() const
{
    const QAbstractButton* target = button(m_selection);
    return target ? QRectF(target->geometry()) : QRectF();
}

void MacInspectorTabs::place()
{
    const int count = int(m_buttons.size());
    const QRect inner = rect().adjusted(metrics.padding, metrics.padding, -metrics.padding, -metrics.padding);
    const double width = (inner.width() - metrics.spacing * (count - 1)) / double(std::max(1, count));
    for (int i = 0; i < count; ++i) {
        const int left = inner.left() + int(std::round(i * (width + metrics.spacing)));
        const int right = inner.left() + int(std::round(i * (width + metrics.spacing) + width));
        m_buttons[i]->setGeometry(left, inner.top(), right - left, inner.height());
    }
}

void MacInspectorTabs::resizeEvent(QResizeEvent*)
{
    place();
}

void MacInspectorTabs::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = ViewEnvironment::values(this).scheme;
    QPainterPath bar;
    bar.addRoundedRect(QRectF(rect()), metrics.barRadius, metrics.barRadius);
    painter.fillPath(bar, withOpacity(NativeCreationStyle::ink(scheme), dark(this) ? 0.16 : 0.07));

    QRectF thumb = thumbRect();
    if (m_slide.state() == QAbstractAnimation::Running) {
        const QRectF from = m_slide.property("from").toRectF();
        const double t = m_slide.currentValue().toDouble();
        thumb = QRectF(from.left() + (thumb.left() - from.left()) * t, thumb.top(),
                       from.width() + (thumb.width() - from.width()) * t, thumb.height());
    }
    if (!thumb.isValid())
        return;
    QPainterPath shadow;
    shadow.addRoundedRect(thumb.translated(0, 2).adjusted(-1, -1, 1, 1), metrics.thumbRadius, metrics.thumbRadius);
    painter.fillPath(shadow, withOpacity(NativeCreationStyle::shadowInk(), dark(this) ? 0.3 : 0.12));
    QPainterPath card;
    card.addRoundedRect(thumb, metrics.thumbRadius, metrics.thumbRadius);
    painter.fillPath(card, NativeCreationStyle::card(scheme));
}

} // namespace palvine
