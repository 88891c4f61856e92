#include "PalvineKit/ChatCards/NativeChatAiNotice.h"

#include "PalvineKit/ChatCards/NativeChatAiNoticeReceipt.h"
#include "PalvineKit/ChatCards/NativeChatSymbol.h"
#include "PalvineKit/ChatCards/NativeChatTextButtonStyle.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/Clock.h"
#include "Platform/UserDefaults.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

namespace {

constexpr int cardPadding = 16;
constexpr int rowSpacing = 12;
constexpr int columnSpacing = 8;
constexpr int linkSpacing = 16;
constexpr double cardCorner = 20;
constexpr double shadowOpacity = 0.16;
constexpr double shadowRadius = 14;
constexpr double shadowDrop = 6;
constexpr int belowInset = 10;
constexpr double infoSymbol = 17;
constexpr double millisecondsPerSecond = 1000;

double secondsNow(const Clock& clock)
{
    return static_cast<double>(clock.wallNow().toMSecsSinceEpoch()) / millisecondsPerSecond;
}

} // namespace

NativeChatAiNotice::NativeChatAiNotice(QString petID, QString name, const QUrl& site, qint64 activity,
                                       UserDefaults* defaults, std::shared_ptr<Clock> clock, OpenURL open,
                                       QWidget* parent)
    : QWidget(parent), m_petID(std::move(petID)), m_name(std::move(name)), m_activity(activity),
      m_defaults(defaults ? defaults : &UserDefaults::standard()), m_clock(clock ? std::move(clock) : Clock::shared()),
      m_card(new QWidget(this))
{
    setObjectName(QStringLiteral("chat.ai_notice"));
    m_safety = site;
    QString path = m_safety.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    m_safety.setPath(path + QStringLiteral("safety"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(static_cast<int>(shadowRadius), 0, static_cast<int>(shadowRadius),
                              belowInset + static_cast<int>(shadowRadius));
    outer->addWidget(m_card);
    auto* row = new QHBoxLayout(m_card);
    row->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    row->setSpacing(rowSpacing);
    row->addWidget(
        new NativeChatSymbol(QStringLiteral("info.circle.fill"), infoSymbol, &NativeCreationStyle::mutedInk, m_card), 0,
        Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(columnSpacing);
    const QString locale = ViewEnvironment::values(this).locale;
    m_text =
        new NativeText(QString(), NativeTypography(NativeTextRole::body, false, std::nullopt, QFont::Bold), m_card);
    m_text->setObjectName(QStringLiteral("chat.ai_notice.text"));
    m_text->setWraps(true);
    m_text->setForeground([](const NativeEnvironmentValues& env) { return NativeCreationStyle::ink(env.scheme); });
    column->addWidget(m_text);
    auto* links = new QHBoxLayout;
    links->setSpacing(linkSpacing);
    m_more = new NativeButton(NativeCopy::text(QStringLiteral("crisis.ai_notice_more"), locale), m_card);
    m_more->setObjectName(QStringLiteral("chat.ai_notice.more"));
    m_more->setStyle(NativeChatTextButtonStyle{NativeTextRole::callout, QFont::DemiBold, {}, 32});
    const QUrl safety = m_safety;
    connect(m_more, &NativeButton::clicked, this, [open, safety] {
        if (open)
            open(safety);
        else
            QDesktopServices::openUrl(safety);
    });
    links->addWidget(m_more);
    links->addStretch(1);
    m_ok = new NativeButton(NativeCopy::text(QStringLiteral("crisis.ai_notice_ok"), locale), m_card);
    m_ok->setObjectName(QStringLiteral("chat.ai_notice.ok"));
    m_ok->setStyle(NativeSecondaryButtonStyle{false, std::nullopt});
    connect(m_ok, &NativeButton::clicked, this, &NativeChatAiNotice::dismiss);
    links->addWidget(m_ok);
    column->addLayout(links);
    row->addLayout(column, 1);
    ViewEnvironment::track(this);
    setShown(false);
    restart();
}

void NativeChatAiNotice::setActivity(QString petID, QString name, qint64 activity)
{
    if (petID == m_petID && activity == m_activity && name == m_name)
        return;
    const bool restartNeeded = petID != m_petID || activity != m_activity;
    m_petID = std::move(petID);
    m_name = std::move(name);
    m_activity = activity;
    m_text->setText(NativeCopy::format(QStringLiteral("crisis.chat_notice"), {{QStringLiteral("name"), m_name}},
                                       ViewEnvironment::values(this).locale));
    if (restartNeeded)
        restart();
}

void NativeChatAiNotice::restart()
{
    m_text->setText(NativeCopy::format(QStringLiteral("crisis.chat_notice"), {{QStringLiteral("name"), m_name}},
                                       ViewEnvironment::values(this).locale));
    m_watch.start([this](TaskRun run) -> QCoro::Task<void> {
        for (;;) {
            if (NativeChatAiNoticeReceipt::claim(m_petID, secondsNow(*m_clock), *m_defaults))
                setShown(true);
            const std::shared_ptr<Clock> clock = m_clock;
            auto pause = clock->sleep(checkEvery, run.token());
            co_await run(std::move(pause));
        }
    });
}

void NativeChatAiNotice::dismiss()
{
    setShown(false);
}

void NativeChatAiNotice::setShown(bool shown)
{
    m_shown = shown;
    setVisible(shown);
    updateGeometry();
}

void NativeChatAiNotice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const QRectF card = QRectF(m_card->geometry());
    NativeShapes::shadow(painter, card, cardCorner, withOpacity(NativeCreationStyle::shadowInk(), shadowOpacity),
                         shadowRadius, shadowDrop);
    NativeShapes::fill(painter, card, cardCorner, NativeCreationStyle::card(env.scheme));
}

} // namespace palvine
