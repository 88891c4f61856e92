#include "PalvineKit/ViewKit/NativeSheets.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/NativeUIPage.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>

namespace palvine {

// ---- host

NativeSheetHost* NativeSheetHost::present(QWidget* window, QWidget* sheet, bool blocksDismissal,
                                          std::function<void()> onDismiss)
{
    return new NativeSheetHost(window, sheet, blocksDismissal, std::move(onDismiss));
}

NativeSheetHost::NativeSheetHost(QWidget* window, QWidget* sheet, bool blocks, std::function<void()> onDismiss)
    : QWidget(window), m_sheet(sheet), m_blocks(blocks), m_onDismiss(std::move(onDismiss)),
      m_previousFocus(QApplication::focusWidget())
{
    setObjectName(QStringLiteral("native.sheetHost"));
    sheet->setParent(this);
    setFocusPolicy(Qt::StrongFocus);
    window->installEventFilter(this);
    ViewEnvironment::track(this);
    setGeometry(window->rect());
    place();
    show();
    raise();
    sheet->show();
    sheet->setFocus(Qt::OtherFocusReason);
    if (!sheet->hasFocus())
        setFocus(Qt::OtherFocusReason);
}

void NativeSheetHost::place()
{
    if (!m_sheet)
        return;
    const QSize hint = m_sheet->sizeHint();
    const int width = std::min(hint.width(), std::max(0, this->width() - 2 * static_cast<int>(margin)));
    const int height = std::min(std::max(hint.height(), m_sheet->minimumSizeHint().height()),
                                std::max(0, this->height() - 2 * static_cast<int>(margin)));
    m_sheet->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void NativeSheetHost::resizeEvent(QResizeEvent*)
{
    place();
}

bool NativeSheetHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        place();
    }
    return false;
}

void NativeSheetHost::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), withOpacity(NativeCreationStyle::nightShade(), 0.35));
}

void NativeSheetHost::mousePressEvent(QMouseEvent* event)
{
    if (m_sheet && !m_sheet->geometry().contains(event->position().toPoint()))
        userDismiss();
}

void NativeSheetHost::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        userDismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void NativeSheetHost::userDismiss()
{
    if (m_blocks)
        return;
    auto onDismiss = m_onDismiss;
    dismiss();
    if (onDismiss)
        onDismiss();
}

void NativeSheetHost::dismiss()
{
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    hide();
    if (m_previousFocus)
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    emit dismissed();
    deleteLater();
}

// ---- frame

namespace {

class Hairline : public QWidget {
public:
    explicit Hairline(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(1);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const NativeEnvironmentValues env = ViewEnvironment::values(this);
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), env.hairline()), NativeCreationStyle::hairline(env.scheme));
    }
};

class FooterBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), NativeCreationStyle::card(ViewEnvironment::values(this).scheme));
    }
};

} // namespace

NativeSheetFrame::NativeSheetFrame(NativeSheetWidth width, bool dividers, bool showsFooter, QWidget* parent)
    : QWidget(parent), m_width(width)
{
    auto* stack = new QVBoxLayout(this);
    stack->setSpacing(0);
    stack->setContentsMargins(0, 0, 0, 0);

    m_header = new QVBoxLayout;
    m_header->setSpacing(12);
    m_header->setContentsMargins(24, 16, 24, 8);
    stack->addLayout(m_header);
    if (dividers)
        stack->addWidget(new Hairline(this));

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    m_content = new QVBoxLayout(content);
    m_content->setSpacing(24);
    m_content->setContentsMargins(24, 24, 24, 24);
    // The column keeps the height its content needs, at the top of the scroll area.
    auto* holder = new NativeCenteredColumn(content, QWIDGETSIZE_MAX);
    m_scroll->setWidget(holder);
    holder->setAutoFillBackground(false); // setWidget turns it on
    m_scroll->setMinimumHeight(0);
    stack->addWidget(m_scroll, 1);

    if (showsFooter) {
        if (dividers)
            stack->addWidget(new Hairline(this));
        m_footerBar = new FooterBar(this);
        m_footer = new QHBoxLayout(m_footerBar);
        m_footer->setContentsMargins(16, 16, 16, 16);
        m_footer->addStretch(1);
        stack->addWidget(m_footerBar);
    }
    ViewEnvironment::track(this);
}

QSize NativeSheetFrame::sizeHint() const
{
    const QSize natural = QWidget::sizeHint();
    const int contentHeight = m_scroll->widget() ? m_scroll->widget()->sizeHint().height() : 0;
    return {static_cast<int>(rawValue(m_width)), natural.height() + contentHeight};
}

void NativeSheetFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
}

// ---- heading

namespace {

// The sheet's close button: an "xmark" glyph on a 32-point canvas circle in a 44-point frame.
class CloseBody : public NativeButtonBody {
public:
    QSizeF sizeHint(const NativeButtonLabel&, const NativeButtonState&) const override { return {44, 44}; }
    double opacity(const NativeButtonState&) const override { return 1; }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel&,
               const NativeButtonState& s) const override
    {
        const QRectF circle(rect.center().x() - 16, rect.center().y() - 16, 32, 32);
        NativeShapes::fill(painter, circle, std::nullopt, NativeCreationStyle::canvas(s.env.scheme));
        const double glyph = NativeTypography::scaledMetric(14, s.env.typeSize);
        NativeSymbols::paint(painter, QStringLiteral("xmark"),
                             QRectF(circle.center().x() - glyph / 2, circle.center().y() - glyph / 2, glyph, glyph),
                             NativeCreationStyle::mutedInk(s.env.scheme));
        if (s.focused)
            NativeShapes::strokeInside(painter, circle.adjusted(-3, -3, 3, 3), std::nullopt,
                                       NativeCreationStyle::warmRed(s.env.scheme), 2);
    }
};

} // namespace

NativeSheetHeading::NativeSheetHeading(const QString& title, std::function<void()> close, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setSpacing(16);
    row->setContentsMargins(0, 0, 0, 0);
    m_title = new NativeText(title, NativeTypography(NativeTextRole::title, true), this);
    m_title->setObjectName(QStringLiteral("native.sheet.title"));
    m_title->setWraps(true);
    m_title->setAccessibleDescription(QStringLiteral("heading"));
    row->addWidget(m_title, 1, Qt::AlignTop);
    m_close =
        new NativeButton(NativeCopy::text(QStringLiteral("creation.close"), ViewEnvironment::shared().locale()), this);
    m_close->setObjectName(QStringLiteral("native.sheet.close"));
    m_close->setBody(std::make_unique<CloseBody>());
    connect(m_close, &NativeButton::clicked, this, [close] {
        if (close)
            close();
    });
    row->addWidget(m_close, 0, Qt::AlignTop);
    NativeLanguageModifier::apply(this, [this] {
        m_close->setText(NativeCopy::text(QStringLiteral("creation.close"), ViewEnvironment::shared().locale()));
    });
}

NativeSheet::NativeSheet(const QString& title, NativeSheetWidth width, std::function<void()> close, QWidget* parent)
    : NativeSheetFrame(width, false, true, parent), m_heading(new NativeSheetHeading(title, std::move(close), this))
{
    headerLayout()->addWidget(m_heading);
}

} // namespace palvine
