#include "PalvineMac/Settings/MacSettingsTabs.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QPainter>

namespace palvine {

namespace {

constexpr int tileMargin = 8;
constexpr int squareSize = 34;
constexpr int stackSpacing = 6;
constexpr double tileCorner = 14;
constexpr double squareCorner = 12;
constexpr double symbolPoints = 17;

} // namespace

MacSettingsTab::MacSettingsTab(const MacSettingsTabs::Option& option, QWidget* parent)
    : QAbstractButton(parent), m_symbol(option.symbol)
{
    setObjectName(QStringLiteral("settings.tab.") + option.id);
    setCheckable(true);
    // Clicks select without taking focus, so only keyboard focus draws the outline.
    setFocusPolicy(Qt::TabFocus);
    const QString label = NativeCopy::text(option.labelKey, NativeCopy::locale());
    setText(label);
    m_title = new NativeText(label, NativeTypography(NativeTextRole::footnote, false), this);
    m_title->setWraps(true);
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title->setForeground([](const NativeEnvironmentValues& env) { return NativeCreationStyle::ink(env.scheme); });
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumWidth(10);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, [this] {
        updateGeometry();
        update();
    });
}

QPoint MacSettingsTab::symbolSquareEdge() const
{
    return {(width() - squareSize) / 2 + 3, tileMargin + squareSize / 2};
}

QSize MacSettingsTab::sizeHint() const
{
    const int width = std::max(squareSize, m_title->fontMetrics().horizontalAdvance(text())) + 2 * tileMargin;
    return {width, heightForWidth(width)};
}

int MacSettingsTab::heightForWidth(int width) const
{
    return tileMargin + squareSize + stackSpacing + m_title->heightForWidth(std::max(1, width - 2 * tileMargin)) +
           tileMargin;
}

void MacSettingsTab::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void MacSettingsTab::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

void MacSettingsTab::resizeEvent(QResizeEvent*)
{
    const int textWidth = std::max(1, width() - 2 * tileMargin);
    m_title->setGeometry(tileMargin, tileMargin + squareSize + stackSpacing, textWidth,
                         m_title->heightForWidth(textWidth));
}

void MacSettingsTab::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = ViewEnvironment::values(this).scheme;
    const QRectF tile(rect());
    if (selected()) {
        NativeShapes::fill(painter, tile, tileCorner, NativeCreationStyle::canvas(scheme));
        NativeShapes::strokeInside(painter, tile, tileCorner, NativeCreationStyle::warmRed(scheme), 1);
    } else if (m_keyboardFocus) {
        NativeShapes::strokeInside(painter, tile, tileCorner, NativeCreationStyle::warmRed(scheme), 1);
    }
    const QRectF square((width() - squareSize) / 2.0, tileMargin, squareSize, squareSize);
    NativeShapes::fill(painter, square, squareCorner,
                       selected() ? NativeCreationStyle::card(scheme) : NativeCreationStyle::sand(scheme));
    const QRectF symbol(square.center().x() - symbolPoints / 2, square.center().y() - symbolPoints / 2, symbolPoints,
                        symbolPoints);
    NativeSymbols::paint(painter, m_symbol, symbol, NativeCreationStyle::terracotta(scheme));
}

MacSettingsTabs::MacSettingsTabs(QList<Option> options, QString selection, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_selection(std::move(selection)), m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("settings.tabs"));
    m_grid->setContentsMargins(12, 12, 12, 12);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(8);
    for (const Option& option : m_options) {
        auto* tile = new MacSettingsTab(option, this);
        connect(tile, &QAbstractButton::clicked, this, [this, id = option.id] {
            setSelection(id);
            emit selectionChanged(id);
        });
        m_tiles.append(tile);
    }
    setSelection(m_selection);
    arrange();
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, [this] {
        if (columns() != m_arrangedColumns)
            arrange();
    });
}

void MacSettingsTabs::setSelection(const QString& selection)
{
    m_selection = selection;
    for (int index = 0; index < m_tiles.size(); ++index) {
        QAbstractButton* tile = m_tiles[index];
        const bool selected = m_options[index].id == selection;
        tile->setChecked(selected);
        tile->update();
    }
}

int MacSettingsTabs::columns() const
{
    return isAccessibilitySize(ViewEnvironment::values(this).typeSize) ? 2 : 4;
}

void MacSettingsTabs::arrange()
{
    m_arrangedColumns = columns();
    for (QAbstractButton* tile : std::as_const(m_tiles))
        m_grid->removeWidget(tile);
    for (int column = 0; column < 4; ++column)
        m_grid->setColumnStretch(column, column < m_arrangedColumns ? 1 : 0);
    for (int index = 0; index < m_tiles.size(); ++index)
        m_grid->addWidget(m_tiles[index], index / m_arrangedColumns, index % m_arrangedColumns, Qt::AlignTop);
}

} // namespace palvine
