#include "PalvineKit/RoomScreen/NativeTaskProposalCard.h"

#include "PalvineKit/RoomScreen/NativeShortTime.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineModels/Text/NativeDate.h"
#include "PalvineTransport/Transport/Endpoints/TaskEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/Clock.h"
#include "Platform/Async/Detach.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

namespace {

QColor accentRed()
{
    return NativeCreationStyle::primaryFace();
}

QString copy(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), ViewEnvironment::shared().locale());
}

QCoro::Task<void> ready()
{
    co_return;
}

// The save outlives the card: `done` still runs on success; the card hears the outcome while it exists.
QCoro::Task<void> save(QPointer<PalvineClient> client, QString petID, ChatTaskProposal proposal, QDateTime due,
                       QString locale, std::function<void()> done, std::function<void(bool)> finish)
{
    bool saved = false;
    try {
        if (client) {
            co_await client->tasks().createReminder(petID, proposal.id, proposal.text, due, locale);
            saved = true;
        }
    } catch (...) {
        // Any failure, cancellation included, leaves the proposal for another try.
    }
    if (saved)
        done();
    finish(saved);
}

} // namespace

// The day of the due time on a small calendar leaf: the weekday on a red band, the day below.
class NativeTaskProposalCard::DateBadge : public QWidget {
public:
    explicit DateBadge(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("taskProposal.badge"));
        setFixedSize(44, 48);
        setAccessibleName(QString());
        ViewEnvironment::track(this);
    }
    void setDue(std::optional<QDateTime> due)
    {
        m_due = std::move(due);
        setVisible(m_due.has_value());
        update();
    }
    QString weekday() const
    {
        return m_due
                   ? QLocale::system().dayName(m_due->toLocalTime().date().dayOfWeek(), QLocale::ShortFormat).toUpper()
                   : QString();
    }
    QString day() const { return m_due ? QString::number(m_due->toLocalTime().date().day()) : QString(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const NativeEnvironmentValues env = ViewEnvironment::values(this);
        const QRectF box(rect());
        painter.setClipPath(NativeShapes::shape(box, 10));
        NativeShapes::fill(painter, box, 10, NativeCreationStyle::card(env.scheme));

        const QFont band = NativeFonts::systemFont(NativeTypography::scaledMetric(11, env.typeSize), QFont::Bold,
                                                   NativeFontDesign::standard, env.locale);
        const int bandHeight = QFontMetrics(band).height() + 4;
        const QRectF top(0, 0, width(), bandHeight);
        painter.fillRect(top, accentRed());
        painter.setFont(band);
        painter.setPen(NativeCreationStyle::white());
        painter.drawText(top, Qt::AlignCenter, weekday());

        painter.setFont(NativeFonts::systemFont(NativeTypography::scaledMetric(20, env.typeSize), QFont::DemiBold,
                                                NativeFontDesign::standard, env.locale));
        painter.setPen(NativeCreationStyle::ink(env.scheme));
        painter.drawText(QRectF(0, bandHeight, width(), height() - bandHeight), Qt::AlignCenter, day());
        painter.setClipping(false);
        NativeShapes::strokeInside(painter, box, 10, NativeCreationStyle::hairline(env.scheme), 0.5);
    }

private:
    std::optional<QDateTime> m_due;
};

NativeTaskProposalCard::NativeTaskProposalCard(ChatTaskProposal proposal, PalvineClient* client, QString petID,
                                               std::function<void()> done, QWidget* parent)
    : QWidget(parent), m_proposal(std::move(proposal)), m_client(client), m_petID(std::move(petID)),
      m_done(std::move(done))
{
    setObjectName(QStringLiteral("taskProposal"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(16 + shadowMargin, 16 + shadowMargin, 16 + shadowMargin, 16 + shadowMargin);
    stack->setSpacing(14);

    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    m_badge = new DateBadge(this);
    first->addWidget(m_badge, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    m_eyebrow = new NativeText(QString(), NativeTypography(NativeTextRole::footnote, false, 13, QFont::DemiBold), this);
    m_eyebrow->setObjectName(QStringLiteral("taskProposal.eyebrow"));
    m_eyebrow->setForeground([](const NativeEnvironmentValues&) { return accentRed(); });
    column->addWidget(m_eyebrow);
    auto* text = new NativeText(m_proposal.text, NativeTypography(NativeTextRole::headline, true, 15), this);
    text->setObjectName(QStringLiteral("taskProposal.text"));
    text->setWraps(true);
    column->addWidget(text);
    m_dateLine = new NativeText(QString(), NativeTypography(NativeTextRole::callout, true, 13), this);
    m_dateLine->setObjectName(QStringLiteral("taskProposal.date"));
    column->addWidget(m_dateLine);
    first->addLayout(column, 1);
    stack->addLayout(first);

    m_failureSlot = new QWidget(this);
    auto* slot = new QVBoxLayout(m_failureSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    m_failureSlot->hide();
    stack->addWidget(m_failureSlot);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    m_confirm = new NativeButton(QString(), this);
    m_confirm->setObjectName(QStringLiteral("taskProposal.confirm"));
    m_confirm->setStyle(PrimaryButtonStyle{true, false});
    connect(m_confirm, &NativeButton::clicked, this, &NativeTaskProposalCard::confirm);
    buttons->addWidget(m_confirm);
    m_close = new NativeButton(QString(), this);
    m_close->setObjectName(QStringLiteral("taskProposal.close"));
    m_close->setStyle(NativeTertiaryButtonStyle{false});
    connect(m_close, &NativeButton::clicked, this, [this] {
        if (m_done)
            m_done();
    });
    buttons->addWidget(m_close, 0, Qt::AlignHCenter);
    stack->addLayout(buttons);

    setAccessibleName(m_proposal.text);
    ViewEnvironment::track(this);
    NativeLanguageModifier::applyNow(this, [this] { retranslate(); });
}

std::optional<QDateTime> NativeTaskProposalCard::dueTime(const QString& dueAt)
{
    // Internet date-times only, with or without a fraction of a second.
    return NativeDate::parse(dueAt);
}

void NativeTaskProposalCard::retranslate()
{
    m_eyebrow->setText(copy("native.eventProposal"));
    m_close->setText(copy("native.chatOfferClose"));
    if (m_failure)
        m_failure = copy("native.eventFailed");
    refresh();
}

void NativeTaskProposalCard::refresh()
{
    const std::optional<QDateTime> due = dueTime(m_proposal.dueAt);
    m_badge->setDue(due);
    m_dateLine->setVisible(due.has_value());
    if (due) {
        const QDateTime local = due->toLocalTime();
        m_dateLine->setText(NativeDate::mediumDate(local.date(), QLocale::system().name()) + QStringLiteral(" ") +
                            nativeShortTime(local));
    }
    m_confirm->setText(copy(m_saving ? "tasks.saving" : "native.eventConfirm"));
    m_confirm->setEnabled(!m_saving && due && *due > Clock::shared()->wallNow());
    m_close->setEnabled(!m_saving);

    if (m_failureNotice) {
        // Deleted later: the notice may be running its own retry right now.
        m_failureNotice->hide();
        m_failureNotice->deleteLater();
        m_failureNotice = nullptr;
    }
    if (m_failure) {
        m_failureNotice =
            new NativeInlineFailure(*m_failure, std::nullopt, NativeInlineFailure::Surface::inlineSurface, [this] {
                confirm();
                return ready();
            });
        m_failureSlot->layout()->addWidget(m_failureNotice);
    }
    m_failureSlot->setVisible(m_failure.has_value());
    updateGeometry();
}

void NativeTaskProposalCard::confirm()
{
    const std::optional<QDateTime> due = dueTime(m_proposal.dueAt);
    if (!due || m_saving)
        return;
    m_saving = true;
    m_failure.reset();
    refresh();
    QPointer<NativeTaskProposalCard> self(this);
    detach(save(m_client, m_petID, m_proposal, *due, NativeCopy::locale(), m_done, [self](bool saved) {
        if (self)
            self->finishSave(saved);
    }));
}

void NativeTaskProposalCard::finishSave(bool saved)
{
    if (!saved)
        m_failure = copy("native.eventFailed");
    m_saving = false;
    refresh();
}

int NativeTaskProposalCard::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

void NativeTaskProposalCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void NativeTaskProposalCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const QRectF card = QRectF(rect()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
    NativeShapes::shadow(painter, card, 20, withOpacity(NativeCreationStyle::shadowInk(), 0.18), 16, 8);
    NativeShapes::fill(painter, card, 20, NativeCreationStyle::card(env.scheme));
}

} // namespace palvine
