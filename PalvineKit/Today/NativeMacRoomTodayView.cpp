#include "PalvineKit/Today/NativeMacRoomTodayView.h"

#include "PalvineKit/Companion/NativeWishGo.h"
#include "PalvineKit/Today/NativeTodayLines.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeReadingSurface.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Rooms/NativeRoomDayHeader.h"
#include "PalvineModels/Text/NativeCompanionDay.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>

namespace palvine {

namespace {

using Tint = NativeCreationStyle::ToolTint;

QString copy(const QString& key)
{
    return NativeCopy::text(key, NativeCopy::locale());
}

QString format(const char* key, const QString& name, qint64 value)
{
    return NativeCopy::format(QString::fromLatin1(key), {{name, QString::number(value)}}, NativeCopy::locale());
}

// The shared rounded reading surface behind a box, a card or a row.
class Box : public QWidget {
public:
    explicit Box(QMargins padding)
    {
        ViewEnvironment::track(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(padding);
        layout->setSpacing(4);
    }
    QVBoxLayout* column() const { return static_cast<QVBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        NativeReadingSurface{16, false}.paint(painter, rect(), ViewEnvironment::values(this));
    }
};

// A symbol on its tint's tile, 28 points square.
class IconTile : public QWidget {
public:
    IconTile(QString symbol, Tint tint) : m_symbol(std::move(symbol)), m_tint(tint)
    {
        ViewEnvironment::track(this);
        setFixedSize(28, 28);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = ViewEnvironment::values(this).scheme;
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(tile, NativeCreationStyle::background(m_tint, scheme));
        NativeSymbols::paint(painter, m_symbol, QRectF(6, 6, 16, 16), NativeCreationStyle::color(m_tint, scheme));
    }

private:
    QString m_symbol;
    Tint m_tint;
};

// The bond meter: a 6-point track with the level's share filled in warm red.
class MeterBar : public QWidget {
public:
    explicit MeterBar(double fraction) : m_fraction(fraction)
    {
        ViewEnvironment::track(this);
        setFixedHeight(6);
        setAccessibleName(NativeCopy::text("native.todayCheckIn"));
        setAccessibleDescription(QLocale::system().toString(qRound(fraction * 100)) + u'%');
    }
    double fraction() const { return m_fraction; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor track = NativeCreationStyle::ink(ViewEnvironment::values(this).scheme);
        track.setAlphaF(0.08);
        QPainterPath whole;
        whole.addRoundedRect(QRectF(rect()), 3, 3);
        painter.fillPath(whole, track);
        if (m_fraction <= 0)
            return;
        QPainterPath fill;
        fill.addRoundedRect(QRectF(0, 0, width() * m_fraction, height()), 3, 3);
        painter.fillPath(fill, NativeCreationStyle::primaryFace());
    }

private:
    double m_fraction;
};

// The page's background under its scrolling column.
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

class PlainButton : public QAbstractButton {
public:
    explicit PlainButton(QWidget* content)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    bool hasHeightForWidth() const override { return layout()->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

NativeText* text(const QString& value, NativeTextRole role, double points, bool wraps = true,
                 std::optional<QFont::Weight> weight = std::nullopt)
{
    auto* result = new NativeText(value, NativeTypography(role, true, points, weight));
    result->setTextFormat(Qt::PlainText);
    result->setWraps(wraps);
    return result;
}

QWidget* hbox(std::initializer_list<QWidget*> items, int spacing, Qt::Alignment alignment = Qt::AlignVCenter)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* item : items) {
        if (item)
            layout->addWidget(item, 0, alignment);
        else
            layout->addStretch(1);
    }
    return row;
}

} // namespace

NativeMacRoomTodayView::NativeMacRoomTodayView(PalvineClient* client, QString petID, QString name, QString kit,
                                               qint64 dayCount, Action day, Action evening, Action reminders,
                                               QWidget* parent)
    : QWidget(parent),
      m_session(new NativeTodaySession(client, std::move(petID), &NativeTodaySession::minutesWest, this)),
      m_name(std::move(name)), m_kit(std::move(kit)), m_dayCount(dayCount), m_day(std::move(day)),
      m_evening(std::move(evening)), m_reminders(std::move(reminders))
{
    setObjectName(QStringLiteral("inspector.todayPage"));
    ViewEnvironment::track(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll);
    connect(m_session, &NativeTodaySession::changed, this, &NativeMacRoomTodayView::scheduleRebuild);
    rebuildNow();
}

void NativeMacRoomTodayView::setRoomPage(std::function<void(QString)> roomPage)
{
    m_roomPage = std::move(roomPage);
    scheduleRebuild();
}

bool NativeMacRoomTodayView::showsBond() const
{
    return NativeTodayLines::showsBond(m_kit);
}

QString NativeMacRoomTodayView::lineText(const JSONValue& line) const
{
    return NativeTodayLines::lineText(line, m_name, m_kit);
}

void NativeMacRoomTodayView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    NativeTodaySession* session = m_session;
    m_appear.start([session](CancellationToken) { return session->load(); });
}

void NativeMacRoomTodayView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_appear.cancel();
    m_session->cancel();
}

void NativeMacRoomTodayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::canvas(ViewEnvironment::values(this).scheme));
}

void NativeMacRoomTodayView::scheduleRebuild()
{
    m_rebuild.schedule();
}

QWidget* NativeMacRoomTodayView::header() const
{
    auto* header = new QWidget;
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    const QString locale = NativeCopy::locale();
    auto* date =
        new NativeText(NativeRoomDayHeader::dateLine(QDateTime::currentDateTime(), locale, QTimeZone::systemTimeZone()),
                       NativeTypography(NativeTextRole::footnote, false, 12, QFont::DemiBold));
    date->setForeground([](const NativeEnvironmentValues& env) { return NativeCreationStyle::faintInk(env.scheme); });
    date->setObjectName(QStringLiteral("inspector.date"));
    layout->addWidget(date);
    auto* day = text(NativeCompanionDay::text(m_kit, m_dayCount, locale), NativeTextRole::dayTitle, 20);
    day->setObjectName(QStringLiteral("inspector.dayLine"));
    layout->addWidget(day);
    return header;
}

QWidget* NativeMacRoomTodayView::row(const QString& symbol, int tint, const QString& title, const QString& name,
                                     Action action) const
{
    auto* box = new Box(QMargins(12, 12, 12, 12));
    auto* chevron = new NativeSymbolView(QStringLiteral("chevron.right"), 11, QSizeF(12, 12));
    chevron->setColor(NativeCreationStyle::mutedInk(ViewEnvironment::values(this).scheme));
    box->column()->addWidget(hbox({new IconTile(symbol, Tint(tint)),
                                   text(title, NativeTextRole::body, 14, false, QFont::DemiBold), nullptr, chevron},
                                  8));
    auto* button = new PlainButton(box);
    button->setObjectName(name);
    button->setAccessibleName(title);
    connect(button, &QAbstractButton::clicked, this, [action] {
        if (action)
            action();
    });
    return button;
}

QWidget* NativeMacRoomTodayView::dayContent()
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    const JSONValue today = m_session->today();
    const JSONValue progress = m_session->progress();

    if (!today["opener"].isNull()) {
        auto* opener = text(lineText(today["opener"]), NativeTextRole::body, 14);
        opener->setSelectable(true);
        opener->setContentsMargins(0, 0, 0, 2);
        opener->setObjectName(QStringLiteral("inspector.opener"));
        layout->addWidget(opener);
    }
    const JSONValue flame = progress["flame"];
    if (showsBond() && !flame.isNull()) {
        auto* box = new Box(QMargins(14, 12, 14, 12));
        box->setObjectName(QStringLiteral("inspector.flame"));
        auto* symbol = new NativeSymbolView(QStringLiteral("flame.fill"), 16, QSizeF(18, 18));
        symbol->setColor(NativeCreationStyle::coral(ViewEnvironment::values(this).scheme));
        const bool asleep = flame["asleep"].kind() == JSONValue::Kind::boolean && flame["asleep"].boolean();
        auto* line = text(format(asleep ? "space.bond.flame.asleep" : "space.bond.flame.days", QStringLiteral("n"),
                                 NativeTodayLines::count(flame["days"])),
                          NativeTextRole::cardTitle, 14);
        line->setObjectName(QStringLiteral("inspector.flame.text"));
        box->column()->addWidget(hbox({symbol, line, nullptr}, 8));
        auto* notes =
            text(format("space.bond.note.left", QStringLiteral("n"), NativeTodayLines::count(flame["notesLeft"])),
                 NativeTextRole::callout, 13);
        notes->setContentsMargins(26, 0, 0, 0);
        notes->setObjectName(QStringLiteral("inspector.flame.notes"));
        box->column()->addWidget(notes);
        layout->addWidget(box);
    }
    const JSONValue xp = progress["xp"];
    if (showsBond() && !xp.isNull()) {
        auto* box = new Box(QMargins(14, 12, 14, 12));
        box->setObjectName(QStringLiteral("inspector.meter"));
        auto* level =
            text(format("space.bond.meter.level", QStringLiteral("level"), NativeTodayLines::count(xp["level"])),
                 NativeTextRole::cardTitle, 14, false);
        level->setObjectName(QStringLiteral("inspector.meter.level"));
        auto* points = text(
            NativeCopy::format(QStringLiteral("space.bond.meter.xp"),
                               {{QStringLiteral("into"), QString::number(NativeTodayLines::count(xp["intoLevel"]))},
                                {QStringLiteral("total"), QString::number(NativeTodayLines::count(xp["toNext"]))}},
                               NativeCopy::locale()),
            NativeTextRole::footnote, 12, false);
        points->setObjectName(QStringLiteral("inspector.meter.points"));
        box->column()->addWidget(hbox({level, nullptr, points}, 8, Qt::AlignBaseline));
        auto* bar = new MeterBar(NativeTodayLines::meterFraction(xp));
        bar->setObjectName(QStringLiteral("inspector.meter.bar"));
        box->column()->addWidget(bar);
        layout->addWidget(box);
    }
    const auto card = [this](const QString& symbol, Tint tint, const QString& title, QWidget* body,
                             const QString& name) {
        auto* box = new Box(QMargins(14, 12, 14, 12));
        box->column()->addWidget(
            hbox({new IconTile(symbol, tint), text(title, NativeTextRole::cardTitle, 14, false), nullptr}, 8));
        box->column()->addWidget(body);
        auto* button = new PlainButton(box);
        button->setObjectName(name);
        button->setAccessibleName(title);
        const Action day = m_day;
        connect(button, &QAbstractButton::clicked, this, [day] {
            if (day)
                day();
        });
        return button;
    };
    const JSONValue wish = today["wish"];
    if (!wish.isNull()) {
        layout->addWidget(card(QStringLiteral("sun.max"), Tint::focus, copy(QStringLiteral("r3.smallDay")),
                               text(lineText(wish), NativeTextRole::body, 14), QStringLiteral("inspector.wish")));
        const std::optional<QString> place =
            wish["place"].isNull() ? std::nullopt : std::optional<QString>(wish["place"].string());
        const std::optional<NativeWishGo::Route> route = NativeWishGo::route(wish["type"].string(), place);
        if (m_roomPage && wish["state"].kind() == JSONValue::Kind::string &&
            wish["state"].string() == QLatin1String("open") && route &&
            route->kind == NativeWishGo::Route::Case::page) {
            auto* go = new NativeButton(copy(QStringLiteral("space.today.wish_ui.yes")));
            go->setStyle(NativeSecondaryButtonStyle{false, std::nullopt});
            go->setObjectName(QStringLiteral("inspector.wish.go"));
            const std::function<void(QString)> roomPage = m_roomPage;
            const QString page = route->value;
            connect(go, &QAbstractButton::clicked, this, [roomPage, page] { roomPage(page); });
            layout->addWidget(go, 0, Qt::AlignLeft);
        }
    }
    const JSONValue::Array surprise = today["surprise"].array();
    if (showsBond() && !surprise.isEmpty())
        layout->addWidget(
            card(QStringLiteral("gift"), Tint::news, copy(QStringLiteral("space.today.surprise_ui.title")),
                 text(lineText(surprise.first()), NativeTextRole::callout, 13), QStringLiteral("inspector.surprise")));
    return content;
}

void NativeMacRoomTodayView::rebuildNow()
{
    m_rebuild.done();
    const int scrolled = m_scroll->verticalScrollBar()->value();
    auto* content = new Canvas;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(12);
    layout->addWidget(header());
    if (m_session->busy() && m_session->today().isNull()) {
        auto* skeleton = new NativeSkeleton(copy(QStringLiteral("native.loading")), 3);
        skeleton->setObjectName(QStringLiteral("inspector.loading"));
        layout->addWidget(skeleton);
    }
    if (const std::optional<QString>& error = m_session->error()) {
        NativeTodaySession* session = m_session;
        auto* failure = new NativeInlineFailure(*error, std::nullopt, NativeInlineFailure::Surface::inlineSurface,
                                                [session]() -> QCoro::Task<void> { co_await session->load(); });
        failure->setObjectName(QStringLiteral("inspector.failure"));
        layout->addWidget(failure);
    }
    if (m_session->enabled() == true) {
        layout->addWidget(dayContent());
    } else if (m_session->enabled() == false) {
        NativeTodaySession* session = m_session;
        QPointer<NativeMacRoomTodayView> self(this);
        auto* unavailable = new NativeBondUnavailable([self, session] {
            if (self)
                self->m_retry.start([session](CancellationToken) { return session->load(); });
        });
        unavailable->setObjectName(QStringLiteral("inspector.unavailable"));
        layout->addWidget(unavailable);
    }
    layout->addWidget(row(QStringLiteral("bell"), int(Tint::weather), copy(QStringLiteral("tasks.title")),
                          QStringLiteral("inspector.reminders"), m_reminders));
    layout->addWidget(row(QStringLiteral("moon"), int(Tint::idea), copy(QStringLiteral("r3.goodnight")),
                          QStringLiteral("inspector.goodnight"), m_evening));
    layout->addStretch(1);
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
