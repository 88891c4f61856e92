#include "PalvineKit/RoomScreen/NativeRoomCreationLayout.h"

#include "PalvineKit/RoomScreen/NativeRoomSecondaryActionStyle.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"
#include "PalvineKit/ViewKit/NativeTypography.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace palvine {

namespace {

// A one-point line in the divider colour, with an optional ink wash over it.
class Divider : public QWidget {
public:
    Divider(Qt::Orientation orientation, double inkWash, QWidget* parent) : QWidget(parent), m_inkWash(inkWash)
    {
        if (orientation == Qt::Horizontal)
            setFixedHeight(1);
        else
            setFixedWidth(1);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const ColorScheme scheme = ViewEnvironment::values(this).scheme;
        painter.fillRect(rect(), NativeCreationStyle::divider(scheme));
        if (m_inkWash > 0)
            painter.fillRect(rect(), withOpacity(NativeCreationStyle::ink(scheme), m_inkWash));
    }

private:
    double m_inkWash;
};

QScrollArea* pane(QVBoxLayout*& column, int spacing, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* content = new QWidget;
    column = new QVBoxLayout(content);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(spacing);
    column->addStretch(1);
    area->setWidget(content);
    content->setAutoFillBackground(false); // setWidget() turns it on; the pane's own fill shows
    area->viewport()->setAutoFillBackground(false);
    return area;
}

} // namespace

// The small spinning indicator of a busy screen; still when motion is reduced.
class NativeRoomCreationLayout::Indicator : public QWidget {
public:
    explicit Indicator(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("creation.busy"));
        setFixedSize(16, 16);
        m_spin.setStartValue(0.0);
        m_spin.setEndValue(360.0);
        m_spin.setDuration(900);
        m_spin.setLoopCount(-1);
        connect(&m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_angle = value.toDouble();
            update();
        });
        ViewEnvironment::track(this);
    }

protected:
    void showEvent(QShowEvent*) override
    {
        if (!ViewEnvironment::values(this).reduceMotion)
            m_spin.start();
    }
    void hideEvent(QHideEvent*) override { m_spin.stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = ViewEnvironment::values(this).scheme;
        const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
        painter.setPen(QPen(withOpacity(NativeCreationStyle::ink(scheme), 0.15), 2));
        painter.drawEllipse(ring);
        painter.setPen(QPen(NativeCreationStyle::mutedInk(scheme), 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(ring, static_cast<int>(-m_angle * 16), 90 * 16);
    }

private:
    QVariantAnimation m_spin;
    double m_angle = 0;
};

// The footer's actions: one row 12 apart when they fit the width, else a column 10 apart.
class NativeRoomCreationLayout::Footer : public QWidget {
public:
    explicit Footer(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("creation.footer"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void add(NativeButton* button)
    {
        button->setParent(this);
        m_buttons << button;
        button->show();
        updateGeometry();
        arrange(width(), true);
    }
    bool fits(int width) const
    {
        int row = 0;
        for (NativeButton* button : m_buttons)
            row += button->sizeHint().width();
        row += static_cast<int>(std::max<qsizetype>(0, m_buttons.size() - 1)) * 12;
        return row <= width - 36;
    }
    bool inlineNow() const { return fits(width()); }
    int arrange(int width, bool apply) const
    {
        if (m_buttons.isEmpty())
            return 20;
        if (fits(width)) {
            int height = 0;
            for (NativeButton* button : m_buttons)
                height = std::max(height, button->sizeHint().height());
            int x = 18;
            for (NativeButton* button : m_buttons) {
                const QSize size = button->sizeHint();
                if (apply)
                    button->setGeometry(x, 10 + (height - size.height()) / 2, size.width(), size.height());
                x += size.width() + 12;
            }
            return height + 20;
        }
        int y = 10;
        for (NativeButton* button : m_buttons) {
            const QSize size = button->sizeHint();
            if (apply)
                button->setGeometry(18, y, std::min(size.width(), std::max(1, width - 36)), size.height());
            y += size.height() + 10;
        }
        return y;
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(width, false); }
    QSize sizeHint() const override { return {width(), heightForWidth(std::max(width(), 1))}; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        arrange(width(), true);
        const int wanted = heightForWidth(width());
        if (wanted != height()) {
            setFixedHeight(wanted);
        }
    }

private:
    QList<NativeButton*> m_buttons;
};

NativeRoomCreationLayout::NativeRoomCreationLayout(QString title, bool busy, double controlWidth, QWidget* parent)
    : QWidget(parent), m_controlWidth(controlWidth)
{
    setObjectName(QStringLiteral("creation.layout"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The panes follow the width they get; their fixed width never holds the window open.
    stack->setSizeConstraint(QLayout::SetNoConstraint);

    auto* titleRow = new QWidget(this);
    titleRow->setMinimumHeight(50);
    auto* row = new QHBoxLayout(titleRow);
    row->setContentsMargins(22, 0, 22, 0);
    row->setSpacing(10);
    m_title = new QLabel(title, titleRow);
    m_title->setObjectName(QStringLiteral("creation.title"));
    m_title->setTextFormat(Qt::PlainText);
    row->addWidget(m_title);
    m_indicator = new Indicator(titleRow);
    row->addWidget(m_indicator);
    row->addStretch(1);
    stack->addWidget(titleRow);
    stack->addWidget(new Divider(Qt::Horizontal, 0.08, this));

    auto* body = new QWidget(this);
    auto* panes = new QHBoxLayout(body);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    m_controls = pane(m_controlsColumn, 12, body);
    m_controls->setObjectName(QStringLiteral("creation.controls"));
    panes->addWidget(m_controls);
    panes->addWidget(new Divider(Qt::Vertical, 0, body));
    m_preview = pane(m_previewColumn, 10, body);
    m_preview->setObjectName(QStringLiteral("creation.preview"));
    m_preview->viewport()->setAutoFillBackground(true);
    panes->addWidget(m_preview, 1);
    stack->addWidget(body, 1);

    stack->addWidget(new Divider(Qt::Horizontal, 0, this));
    m_footer = new Footer(this);
    stack->addWidget(m_footer);

    setBusy(busy);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &NativeRoomCreationLayout::applyEnvironment);
    applyEnvironment();
}

double NativeRoomCreationLayout::controlsWidth(double width, bool accessibilitySize, double controlWidth)
{
    const double available = accessibilitySize ? width * 0.5 : std::max(width - 200, 200.0);
    return std::min(available, controlWidth);
}

void NativeRoomCreationLayout::addControl(QWidget* control)
{
    m_controlsColumn->insertWidget(m_controlsColumn->count() - 1, control);
}

void NativeRoomCreationLayout::addPreview(QWidget* preview)
{
    m_previewColumn->insertWidget(m_previewColumn->count() - 1, preview);
}

void NativeRoomCreationLayout::addFooter(NativeButton* button, bool ownStyle)
{
    if (!ownStyle)
        button->setStyle(NativeRoomSecondaryActionStyle{});
    m_footer->add(button);
}

void NativeRoomCreationLayout::setBusy(bool busy)
{
    // The spacer after the indicator takes up the change, so the title stays put.
    m_indicator->setVisible(busy);
}

QWidget* NativeRoomCreationLayout::controlsPane() const
{
    return m_controls;
}

QWidget* NativeRoomCreationLayout::busyIndicator() const
{
    return m_indicator;
}

QWidget* NativeRoomCreationLayout::previewPane() const
{
    return m_preview;
}

bool NativeRoomCreationLayout::footerInline() const
{
    return m_footer->inlineNow();
}

void NativeRoomCreationLayout::applyEnvironment()
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    m_title->setFont(NativeFonts::systemFont(NativeTypography::scaledMetric(22, env.typeSize), QFont::Bold,
                                             NativeFontDesign::serif, env.locale));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, NativeCreationStyle::ink(env.scheme));
    palette.setColor(QPalette::Text, NativeCreationStyle::ink(env.scheme));
    setPalette(palette);
    QPalette canvas = m_preview->viewport()->palette();
    canvas.setColor(QPalette::Window, NativeCreationStyle::canvas(env.scheme));
    m_preview->viewport()->setPalette(canvas);
    applyWidths();
    update();
}

void NativeRoomCreationLayout::applyWidths()
{
    const bool large = isAccessibilitySize(ViewEnvironment::values(this).typeSize);
    m_controls->setFixedWidth(static_cast<int>(controlsWidth(width(), large, m_controlWidth)));
}

void NativeRoomCreationLayout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidths();
}

void NativeRoomCreationLayout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
}

} // namespace palvine
