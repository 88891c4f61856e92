#include "PalvineKit/Settings/NativeSettingsTabs.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeTypography.h"

#include <QBoxLayout>
#include <QPainter>
#include <QResizeEvent>

namespace palvine {

namespace {

constexpr int tabSpacing = 24;
constexpr int stackedSpacing = 8;

// One tab: the symbol over the title, inset 8 at the sides and 4 above and below, underlined when chosen.
class SettingsTab : public QAbstractButton {
public:
    SettingsTab(const NativeSettingsTabs::Option& option, QWidget* parent)
        : QAbstractButton(parent), m_symbol(option.symbol)
    {
        setObjectName(QStringLiteral("settings.tabs.") + option.id);
        setText(option.title);
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
        ViewEnvironment::track(this);
    }

    QSize sizeHint() const override
    {
        const NativeEnvironmentValues env = ViewEnvironment::values(this);
        const QFontMetrics title(NativeTypography(NativeTextRole::footnote, false, 12).font(env));
        const int symbol = int(NativeTypography::scaledMetric(20, env.typeSize));
        return {std::max(symbol, title.horizontalAdvance(text())) + 16, symbol + 4 + title.height() + 8};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const NativeEnvironmentValues env = ViewEnvironment::values(this);
        painter.setOpacity(isChecked() ? 1.0 : NativeSettingsTabs::fadedOpacity);
        const QColor ink = NativeCreationStyle::ink(env.scheme);
        const double symbol = NativeTypography::scaledMetric(20, env.typeSize);
        NativeSymbols::paint(painter, m_symbol, QRectF((width() - symbol) / 2, 4, symbol, symbol), ink);
        painter.setPen(ink);
        painter.setFont(NativeTypography(NativeTextRole::footnote, false, 12).font(env));
        painter.drawText(QRectF(8, 4 + symbol + 4, width() - 16, height() - symbol - 12), Qt::AlignHCenter, text());
        if (isChecked())
            NativeShapes::fill(painter, QRectF(0, height() - 2, width(), 2), 1,
                               NativeCreationStyle::warmRed(env.scheme));
    }

private:
    QString m_symbol;
};

} // namespace

NativeSettingsTabs::NativeSettingsTabs(QList<Option> options, QString selection, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(tabSpacing);
    // The strip takes the width it is given and decides itself when the tabs no longer fit.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
    for (const Option& option : std::as_const(m_options)) {
        auto* tab = new SettingsTab(option, this);
        connect(tab, &QAbstractButton::clicked, this, [this, id = option.id] {
            setSelection(id);
            emit selectionChanged(id);
        });
        m_layout->addWidget(tab, 0, Qt::AlignLeft);
        m_tabs.append(tab);
    }
    m_layout->addStretch(1);
    setSelection(selection);
}

void NativeSettingsTabs::setSelection(const QString& selection)
{
    m_selection = selection;
    for (int index = 0; index < m_tabs.size(); ++index) {
        m_tabs[index]->setChecked(m_options[index].id == selection);
        m_tabs[index]->update();
    }
}

void NativeSettingsTabs::resizeEvent(QResizeEvent* event)
{
    int needed = 0;
    for (QAbstractButton* tab : std::as_const(m_tabs))
        needed += tab->sizeHint().width();
    needed += tabSpacing * std::max<qsizetype>(0, m_tabs.size() - 1);
    const bool stacked = needed > event->size().width();
    if (stacked != m_stacked) {
        m_stacked = stacked;
        m_layout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        m_layout->setSpacing(stacked ? stackedSpacing : tabSpacing);
    }
    QWidget::resizeEvent(event);
}

} // namespace palvine
