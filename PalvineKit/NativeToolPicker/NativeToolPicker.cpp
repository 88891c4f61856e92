#include "PalvineKit/NativeToolPicker/NativeToolPicker.h"

#include "PalvineKit/ViewKit/NativeButtonBody.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativePopover.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace palvine {

namespace {

constexpr int horizontalPadding = 14;
constexpr int verticalPadding = 10;
constexpr int spacing = 12;
constexpr int symbolSize = 16;

NativeTypography controlTitle()
{
    return NativeTypography(NativeTextRole::control, true, 15);
}

std::unique_ptr<NativeButtonBody> body()
{
    return NativeSecondaryButtonStyle{false, 14}.body();
}

} // namespace

NativeToolPickerButton::NativeToolPickerButton(const QString& title, const QString& symbol, QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    m_text = new NativeText(title, NativeTypography(NativeTextRole::body, true), this);
    m_text->setWraps(true);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* mark = new NativeSymbolView(symbol, 13, QSizeF(symbolSize, symbolSize), this);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_symbol = mark;
    const auto tint = [this, mark] { mark->setColor(NativeCreationStyle::ink(ViewEnvironment::values(this).scheme)); };
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, tint);
    tint();
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void NativeToolPickerButton::setTitle(const QString& title)
{
    m_text->setText(title);
    updateGeometry();
}

QString NativeToolPickerButton::title() const
{
    return m_text->text();
}

void NativeToolPickerButton::setSymbolShown(bool shown)
{
    m_symbol->setVisible(shown);
}

bool NativeToolPickerButton::symbolShown() const
{
    return !m_symbol->isHidden();
}

QSize NativeToolPickerButton::sizeHint() const
{
    const int width =
        m_text->fontMetrics().horizontalAdvance(m_text->text()) + 1 + spacing + symbolSize + 2 * horizontalPadding;
    return {width, heightForWidth(width)};
}

int NativeToolPickerButton::heightForWidth(int width) const
{
    const int textWidth = std::max(1, width - 2 * horizontalPadding - spacing - symbolSize);
    return std::max(symbolSize, m_text->heightForWidth(textWidth)) + 2 * verticalPadding;
}

void NativeToolPickerButton::resizeEvent(QResizeEvent*)
{
    const int textWidth = std::max(1, width() - 2 * horizontalPadding - spacing - symbolSize);
    const int textHeight = m_text->heightForWidth(textWidth);
    m_text->setGeometry(horizontalPadding, (height() - textHeight) / 2, textWidth, textHeight);
    m_symbol->setGeometry(width() - horizontalPadding - symbolSize, (height() - symbolSize) / 2, symbolSize,
                          symbolSize);
}

void NativeToolPickerButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    NativeButtonState state;
    state.pressed = m_pressed;
    state.focused = hasFocus();
    state.env = ViewEnvironment::values(this);
    body()->paint(painter, QRectF(rect()), NativeButtonLabel{}, state);
}

void NativeToolPickerButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    update();
}

void NativeToolPickerButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void NativeToolPickerButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

NativeToolPicker::NativeToolPicker(const QString& title, NativeOptions options, const QString& selection,
                                   QWidget* parent)
    : QWidget(parent), m_title(title), m_options(std::move(options)), m_selection(selection)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!m_title.isEmpty())
        column->addWidget(new NativeText(m_title, controlTitle(), this));
    m_trigger = new NativeToolPickerButton(currentTitle(), QStringLiteral("chevron.down"), this);
    m_trigger->setObjectName(QStringLiteral("toolPicker.trigger"));
    m_trigger->setAccessibleName(m_title);
    column->addWidget(m_trigger);
    connect(m_trigger, &NativeToolPickerButton::clicked, this, &NativeToolPicker::openList);
    refresh();
}

QString NativeToolPicker::currentTitle() const
{
    for (const auto& [id, title] : m_options) {
        if (id == m_selection)
            return title;
    }
    return m_title;
}

void NativeToolPicker::setSelection(const QString& selection)
{
    m_selection = selection;
    refresh();
}

void NativeToolPicker::refresh()
{
    m_trigger->setTitle(currentTitle());
    bool matched = false;
    for (const auto& option : std::as_const(m_options))
        matched = matched || option.first == m_selection;
    m_trigger->setAccessibleDescription(matched ? currentTitle() : m_selection);
}

void NativeToolPicker::openList()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* heading = new NativeText(m_title, controlTitle(), content);
    heading->setAccessibleDescription(QStringLiteral("heading"));
    column->addWidget(heading);
    for (const auto& [id, title] : std::as_const(m_options)) {
        auto* row = new NativeToolPickerButton(title, QStringLiteral("checkmark"), content);
        row->setObjectName(QStringLiteral("toolPicker.option.") + id);
        row->setSymbolShown(id == m_selection);
        connect(row, &NativeToolPickerButton::clicked, this, [this, id = id] {
            m_selection = id;
            refresh();
            emit selectionChanged(id);
            if (m_popover)
                m_popover->close();
        });
        column->addWidget(row);
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    // The list's ideal width; it scrolls past 480 points.
    constexpr int listWidth = 320;
    constexpr int listMaximumHeight = 480;
    const int contentHeight =
        column->hasHeightForWidth() ? column->totalHeightForWidth(listWidth) : column->totalSizeHint().height();
    scroll->setFixedSize(listWidth, std::min(contentHeight, listMaximumHeight));
    if (m_popover)
        m_popover->close();
    m_popover = new NativePopover(scroll, this);
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    m_popover->popup(m_trigger);
}

} // namespace palvine
