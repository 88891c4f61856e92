#include "PalvineKit/Today/NativeRoomTodayView.h"

#include "PalvineKit/Today/NativeTodayLines.h"
#include "PalvineKit/ViewKit/NativeCard.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeIllustration.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Rooms/NativeRoomDayHeader.h"
#include "PalvineModels/Text/NativeCompanionDay.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>

namespace palvine {

namespace {

QString copy(const char* key)
{
    return NativeCopy::text(key);
}

NativeText* text(const QString& value, NativeTextRole role, double points, bool wraps = false,
                 std::optional<QFont::Weight> weight = std::nullopt)
{
    auto* result = new NativeText(value, NativeTypography(role, true, points, weight));
    result->setTextFormat(Qt::PlainText);
    result->setWraps(wraps);
    return result;
}

class Canvas : public QWidget {
public:
    Canvas() { ViewEnvironment::track(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), NativeCreationStyle::canvas(ViewEnvironment::values(this).scheme));
    }
};

class Divider : public QWidget {
public:
    Divider()
    {
        setFixedHeight(1);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), NativeCreationStyle::hairline(ViewEnvironment::values(this).scheme));
    }
};

// A plain button around its content, which takes no clicks of its own.
class PlainButton : public QAbstractButton {
public:
    PlainButton(QWidget* content, std::function<void()> action)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [action] {
            if (action)
                action();
        });
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    bool hasHeightForWidth() const override { return layout()->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

QWidget* row(std::initializer_list<QWidget*> items, int spacing)
{
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* item : items) {
        if (item)
            layout->addWidget(item, 0, Qt::AlignVCenter);
        else
            layout->addStretch(1);
    }
    return widget;
}

} // namespace

NativeRoomTodayView::NativeRoomTodayView(PalvineClient* client, QString petID, QString name, QString kit,
                                         qint64 dayCount, Action focus, Action day, Action evening, QWidget* parent)
    : QWidget(parent), m_session(new NativeTodaySession(client, std::move(petID), {}, this)), m_name(std::move(name)),
      m_kit(std::move(kit)), m_dayCount(dayCount), m_focus(std::move(focus)), m_day(std::move(day)),
      m_evening(std::move(evening))
{
    setObjectName(QStringLiteral("inspector.panel"));
    ViewEnvironment::track(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_scroll);
    connect(m_session, &NativeTodaySession::changed, this, &NativeRoomTodayView::scheduleRebuild);
    rebuildNow();
}

QString NativeRoomTodayView::lineText(const JSONValue& line) const
{
    return NativeTodayLines::panelLineText(line, m_name, m_kit);
}

qint64 NativeRoomTodayView::streak() const
{
    return NativeTodayLines::count(m_session->progress()["flame"]["days"]);
}

void NativeRoomTodayView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    NativeTodaySession* session = m_session;
    m_appear.start([session](CancellationToken) { return session->load(); });
}

void NativeRoomTodayView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_appear.cancel();
    m_session->cancel();
}

void NativeRoomTodayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::canvas(ViewEnvironment::values(this).scheme));
}

void NativeRoomTodayView::scheduleRebuild()
{
    m_rebuild.schedule();
}

void NativeRoomTodayView::rebuildNow()
{
    m_rebuild.done();
    const int scrolled = m_scroll->verticalScrollBar()->value();
    const QString locale = NativeCopy::locale();
    auto* content = new Canvas;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* date = text(NativeRoomDayHeader::dateLine(QDateTime::currentDateTime(), locale, QTimeZone::systemTimeZone()),
                      NativeTextRole::footnote, 12);
    date->setObjectName(QStringLiteral("inspector.date"));
    column->addWidget(date);

    auto* header = new QWidget;
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(8);
    auto* title =
        text(NativeCompanionDay::text(m_kit, m_dayCount, locale), NativeTextRole::title, 22, true, QFont::Bold);
    title->setObjectName(QStringLiteral("inspector.dayTitle"));
    auto* titleRow = row({new NativeIllustration(NativeIllustrationName::today, 40), title, nullptr}, 12);
    titleRow->setContentsMargins(0, 8, 0, 8);
    headerLayout->addWidget(titleRow);
    if (!m_kit.contains(QLatin1String("memorial")) && streak() >= 1) {
        auto* flame = new NativeSymbolView(QStringLiteral("flame.fill"), 15, QSizeF(18, 18));
        flame->setColor(NativeCreationStyle::coral(ViewEnvironment::values(this).scheme));
        auto* label = text(
            NativeCopy::format(QStringLiteral("r1.streak"), {{QStringLiteral("n"), QString::number(streak())}}, locale),
            NativeTextRole::control, 15);
        auto* streakRow = row({flame, label, nullptr}, 6);
        streakRow->setObjectName(QStringLiteral("inspector.flame"));
        streakRow->setAccessibleName(label->text());
        headerLayout->addWidget(streakRow);
    }
    column->addWidget(header);
    column->addWidget(new Divider);

    QString dayLine = lineText(m_session->today()["wish"]);
    if (dayLine.isEmpty())
        dayLine = copy("r3.dayLine");
    auto* dayCard = new NativeUICard;
    dayCard->addWidget(text(copy("r3.smallDay"), NativeTextRole::headline, 15));
    auto* line = text(dayLine, NativeTextRole::body, 14, true);
    line->setObjectName(QStringLiteral("inspector.dayLineText"));
    dayCard->addWidget(line);
    auto* dayButton = new PlainButton(dayCard, m_day);
    dayButton->setObjectName(QStringLiteral("inspector.day"));
    column->addWidget(dayButton);

    auto* evening = new NativeUICard;
    evening->addWidget(text(copy("r3.smallNight"), NativeTextRole::headline, 15));
    evening->addWidget(text(copy("r3.nightLine"), NativeTextRole::body, 14, true));
    auto* goodnightRow = row({new NativeIllustration(NativeIllustrationName::breathing, 40, true),
                              text(copy("r3.goodnight"), NativeTextRole::headline, 15), nullptr},
                             12);
    auto* goodnight = new PlainButton(goodnightRow, m_evening);
    goodnight->setObjectName(QStringLiteral("inspector.goodnight"));
    evening->addWidget(goodnight);
    column->addWidget(evening);

    auto* chevron = new NativeSymbolView(QStringLiteral("chevron.right"), 12, QSizeF(14, 14));
    chevron->setColor(NativeCreationStyle::mutedInk(ViewEnvironment::values(this).scheme));
    auto* focusCard = new NativeUICard;
    focusCard->addWidget(row({new NativeIllustration(NativeIllustrationName::focus, 40, true),
                              text(copy("r3.focus"), NativeTextRole::headline, 15), nullptr, chevron},
                             12));
    auto* focus = new PlainButton(focusCard, m_focus);
    focus->setObjectName(QStringLiteral("inspector.focus"));
    column->addWidget(focus);

    if (const std::optional<QString>& error = m_session->error()) {
        auto* failure = new NativeInlineFailure(*error);
        failure->setObjectName(QStringLiteral("inspector.failure"));
        column->addWidget(failure);
    }
    column->addStretch(1);
    if (QWidget* previous = m_scroll->takeWidget()) {
        previous->hide();
        previous->deleteLater();
    }
    m_scroll->setWidget(content);
    QTimer::singleShot(0, m_scroll, [scroll = QPointer<QScrollArea>(m_scroll), scrolled] {
        if (scroll)
            scroll->verticalScrollBar()->setValue(scrolled);
    });
}

} // namespace palvine
