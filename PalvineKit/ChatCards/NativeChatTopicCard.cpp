#include "PalvineKit/ChatCards/NativeChatTopicCard.h"

#include "PalvineKit/ChatCards/NativeChatControlState.h"
#include "PalvineKit/ChatCards/NativeChatTextButtonStyle.h"
#include "PalvineKit/ChatThread/NativeChatBubbleShape.h"
#include "PalvineKit/ChatThread/NativeChatLayouts.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeButtonBody.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeTypography.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

constexpr int stackSpacing = 4;
constexpr int leadingInset = 36;
constexpr int pagePadding = 10;
constexpr int dotSpacing = 4;
constexpr double dotSide = 5;
constexpr double hitSide = 44;
constexpr double dragStart = 10;
constexpr double turnShare = 1.0 / 3;
constexpr double flickShare = 0.5;
// How far a release keeps travelling, in seconds of its last speed.
constexpr double coastSeconds = 0.25;
constexpr int topicLines = 3;
constexpr double millisecondsPerSecond = 1000;

// A page: the companion's bubble behind the topic and its close button.
class TopicPage : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        NativeChatBubbleShape::paint(painter, QRectF(rect()).adjusted(1, 1, -1, -2), false, true,
                                     ViewEnvironment::values(this).scheme);
    }
};

// The topic's text, up to three lines, as a plain button.
class TopicBody : public NativeButtonBody {
public:
    QFont font(const NativeButtonState& state) const
    {
        return NativeTypography(NativeTextRole::body, true, 14).font(state.env);
    }
    QSizeF sizeHint(const NativeButtonLabel&, const NativeButtonState& state) const override
    {
        return {100, std::max(hitSide, QFontMetricsF(font(state)).lineSpacing() * topicLines)};
    }
    bool fillsWidth() const override { return true; }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& state) const override
    {
        const QFont face = font(state);
        painter.setFont(face);
        painter.setPen(NativeTypography(NativeTextRole::body, true, 14)
                           .color(state.env)
                           .value_or(NativeCreationStyle::ink(state.env.scheme)));
        const QFontMetricsF metrics(face);
        const QRectF box(rect.left(), rect.top(), rect.width(),
                         std::min(rect.height(), metrics.lineSpacing() * topicLines));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, label.title);
    }
    QPainterPath hitShape(const QRectF& rect) const override
    {
        QPainterPath shape;
        shape.addRect(rect);
        return shape;
    }
};

struct TopicStyle {
    std::unique_ptr<NativeButtonBody> body() const { return std::make_unique<TopicBody>(); }
};

// A page dot: a 5-point circle in a 44-point square.
class DotBody : public NativeButtonBody {
public:
    explicit DotBody(bool current) : m_current(current) {}
    QSizeF sizeHint(const NativeButtonLabel&, const NativeButtonState&) const override { return {hitSide, hitSide}; }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel&,
               const NativeButtonState& state) const override
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_current ? NativeCreationStyle::warmRed(state.env.scheme)
                                   : NativeCreationStyle::mutedInk(state.env.scheme));
        painter.drawEllipse(QRectF(rect.center().x() - dotSide / 2, rect.center().y() - dotSide / 2, dotSide, dotSide));
    }
    QPainterPath hitShape(const QRectF& rect) const override
    {
        QPainterPath shape;
        shape.addRect(rect);
        return shape;
    }

private:
    bool m_current;
};

struct DotStyle {
    bool current = false;
    std::unique_ptr<NativeButtonBody> body() const { return std::make_unique<DotBody>(current); }
};

// The close symbol of a page.
class CloseBody : public NativeButtonBody {
public:
    QSizeF sizeHint(const NativeButtonLabel&, const NativeButtonState&) const override { return {hitSide, hitSide}; }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& state) const override
    {
        constexpr double side = 14;
        NativeSymbols::paint(painter, label.symbol,
                             QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side),
                             NativeCreationStyle::mutedInk(state.env.scheme));
    }
};

struct CloseStyle {
    std::unique_ptr<NativeButtonBody> body() const { return std::make_unique<CloseBody>(); }
};

} // namespace

NativeChatTopicCard::NativeChatTopicCard(NativeChatControlState* state, QWidget* parent)
    : QWidget(parent), m_state(state), m_pager(new QWidget(this)), m_strip(new QWidget(m_pager)),
      m_dotRow(new QHBoxLayout), m_putAway(new NativeButton(QString(), this))
{
    setObjectName(QStringLiteral("chat.topics"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(leadingInset, 0, 0, 0);
    column->setSpacing(stackSpacing);
    m_pager->setFixedHeight(static_cast<int>(topicHeight));
    m_pager->installEventFilter(this);
    column->addWidget(m_pager);
    m_dotRow->setSpacing(dotSpacing);
    m_dotRow->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_dotRow);
    m_putAway->setObjectName(QStringLiteral("chat.topics.putAway"));
    m_putAway->setText(NativeCopy::text(QStringLiteral("chatb.dismissTopics"), ViewEnvironment::values(this).locale));
    m_putAway->setStyle(
        NativeChatTextButtonStyle{NativeTextRole::footnote, QFont::Normal, &NativeCreationStyle::mutedInk, 44});
    connect(m_putAway, &NativeButton::clicked, this, [this] {
        if (m_state)
            m_state->skipTopics();
    });
    column->addWidget(m_putAway, 0, Qt::AlignLeft);
    if (m_state) {
        connect(m_state, &NativeChatControlState::changed, this, &NativeChatTopicCard::rebuild);
        m_state->loadTopics();
    }
    // Only a return to the application checks: its first activation belongs to placing the card.
    m_wasActive = qGuiApp->applicationState() == Qt::ApplicationActive;
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState now) {
        if (now != Qt::ApplicationActive) {
            m_away = m_wasActive;
            return;
        }
        m_wasActive = true;
        if (m_away && m_state)
            m_state->checkTopics();
        m_away = false;
    });
    rebuild();
}

NativeChatTopicCard::~NativeChatTopicCard()
{
    if (m_state)
        m_state->stopTopics();
}

int NativeChatTopicCard::currentPage() const
{
    const auto count = m_state ? static_cast<int>(m_state->topics().size()) : 0;
    return count == 0 ? 0 : std::min(m_index, count - 1);
}

void NativeChatTopicCard::setIndex(int index)
{
    m_index = std::max(0, index);
    rebuild();
}

void NativeChatTopicCard::finishDrag(double translation, double predicted)
{
    m_drag = 0;
    const double width = m_pager->width();
    const auto count = m_state ? static_cast<int>(m_state->topics().size()) : 0;
    if (std::abs(translation) > width * turnShare || std::abs(predicted) > width * flickShare) {
        const int step = translation < 0 ? 1 : -1;
        m_index = count == 0 ? 0 : std::clamp(m_index + step, 0, count - 1);
        rebuild();
        return;
    }
    place();
}

void NativeChatTopicCard::rebuild()
{
    const QList<NativeChatTopic> topics = m_state ? m_state->topics() : QList<NativeChatTopic>();
    const bool visible = m_state && m_state->showsTopics() && !topics.isEmpty();
    setVisible(visible);
    setEnabled(!(m_state && m_state->busy()));
    for (QWidget* page : std::as_const(m_pages))
        discardLater(page);
    m_pages.clear();
    m_topics.clear();
    m_closes.clear();
    clearLayout(m_dotRow);
    m_dots.clear();
    if (!visible)
        return;
    const QString locale = ViewEnvironment::values(this).locale;
    const int current = currentPage();
    for (int position = 0; position < topics.size(); ++position) {
        const NativeChatTopic& topic = topics[position];
        auto* page = new TopicPage(m_strip);
        page->setObjectName(QStringLiteral("chat.topic"));
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(pagePadding, pagePadding, pagePadding, pagePadding);
        row->setSpacing(0);
        auto* pick = new NativeButton(topic.text, page);
        pick->setObjectName(QStringLiteral("chat.topic.pick"));
        pick->setStyle(TopicStyle{});
        const QString id = topic.id;
        connect(pick, &NativeButton::clicked, this, [this, id] {
            if (m_state)
                m_state->pickTopic(id);
        });
        row->addWidget(pick, 1, Qt::AlignTop);
        auto* close = new NativeButton(NativeCopy::text(QStringLiteral("chatb.dismissTopic"), locale), page);
        close->setObjectName(QStringLiteral("chat.topic.close"));
        close->setSymbol(QStringLiteral("xmark"));
        close->setIconOnly(true);
        close->setStyle(CloseStyle{});
        connect(close, &NativeButton::clicked, this, [this, id] {
            if (m_state)
                m_state->dismissTopic(id);
        });
        row->addWidget(close, 0, Qt::AlignTop);
        for (QWidget* part : {static_cast<QWidget*>(page), static_cast<QWidget*>(pick), static_cast<QWidget*>(close)})
            part->installEventFilter(this);
        page->setAccessibleName(position == current ? topic.text : QString());
        page->show();
        m_pages << page;
        m_topics << pick;
        m_closes << close;

        auto* dot = new NativeButton(NativeCopy::format(QStringLiteral("chatb.topicPosition"),
                                                        {{QStringLiteral("n"), QString::number(position + 1)},
                                                         {QStringLiteral("count"), QString::number(topics.size())}},
                                                        locale),
                                     this);
        dot->setObjectName(QStringLiteral("chat.topic.dot"));
        dot->setIconOnly(true);
        dot->setStyle(DotStyle{position == current});
        connect(dot, &NativeButton::clicked, this, [this, position] { setIndex(position); });
        m_dotRow->addWidget(dot);
        m_dots << dot;
    }
    m_dotRow->addStretch(1);
    place();
}

void NativeChatTopicCard::place()
{
    const int width = m_pager->width();
    const double offset = (ViewEnvironment::values(this).reduceMotion ? 0 : m_drag) - currentPage() * (width + pageGap);
    m_strip->setGeometry(static_cast<int>(std::lround(offset)), 0, static_cast<int>(m_pages.size() * (width + pageGap)),
                         m_pager->height());
    for (int position = 0; position < m_pages.size(); ++position)
        m_pages[position]->setGeometry(static_cast<int>(position * (width + pageGap)), 0, width, m_pager->height());
}

void NativeChatTopicCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool NativeChatTopicCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pager && event->type() == QEvent::Resize)
        place();
    {
        // Drags may start on a page or its buttons: positions are global.
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressAt = m_lastAt = static_cast<QMouseEvent*>(event)->globalPosition();
            m_sinceLast.start();
            m_velocity = 0;
            m_dragging = false;
        } else if (event->type() == QEvent::MouseMove && isEnabled()) {
            const QPointF at = static_cast<QMouseEvent*>(event)->globalPosition();
            const double elapsed = std::max<qint64>(1, m_sinceLast.restart()) / millisecondsPerSecond;
            m_velocity = (at.x() - m_lastAt.x()) / elapsed;
            m_lastAt = at;
            if (std::abs(at.x() - m_pressAt.x()) >= dragStart)
                m_dragging = true;
            if (m_dragging) {
                m_drag = at.x() - m_pressAt.x();
                place();
            }
        } else if (event->type() == QEvent::MouseButtonRelease && m_dragging) {
            m_dragging = false;
            const double translation = static_cast<QMouseEvent*>(event)->globalPosition().x() - m_pressAt.x();
            finishDrag(translation, translation + m_velocity * coastSeconds);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace palvine
