#include "PalvineKit/ViewKit/NativeStages.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCard.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace palvine {

namespace {

QString copy(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), ViewEnvironment::shared().locale());
}

} // namespace

// ---- start-up

NativeStartupView::NativeStartupView(NativeStartupPhase phase, std::function<QCoro::Task<void>()> retry,
                                     QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("startup.restoring"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(20);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    // The product name is shown as written.
    auto* name = new NativeText(QStringLiteral("Palvine"), NativeTypography(NativeTextRole::title, true), this);
    column->addWidget(name, 0, Qt::AlignHCenter);
    if (phase == NativeStartupPhase::failed) {
        auto* line =
            new NativeText(copy("interaction.restore_failed"), NativeTypography(NativeTextRole::body, true), this);
        line->setWraps(true);
        line->setAlignment(Qt::AlignHCenter);
        column->addWidget(line);
        auto* button = new NativeButton(copy("native.retry"), this);
        NativeLanguageModifier::apply(this, [line, button] {
            line->setText(copy("interaction.restore_failed"));
            button->setText(copy("native.retry"));
        });
        button->setObjectName(QStringLiteral("startup.retry"));
        button->setStyle(PrimaryButtonStyle{});
        // Every press starts one more restore; the phase passed in shows what happens.
        connect(button, &NativeButton::clicked, this, [retry] {
            if (!retry)
                return;
            auto run = [](std::function<QCoro::Task<void>()> action) -> QCoro::Task<void> {
                try {
                    co_await action();
                } catch (...) {
                    // A failed restore arrives as the failed phase.
                }
            };
            run(retry);
        });
        column->addWidget(button, 0, Qt::AlignHCenter);
    } else {
        auto* line = new NativeText(copy("interaction.restoring"), NativeTypography(NativeTextRole::body, false), this);
        line->setForeground([](const NativeEnvironmentValues& env) { return NativeCreationStyle::ink(env.scheme); });
        column->addWidget(line, 0, Qt::AlignHCenter);
        NativeLanguageModifier::apply(this, [line] { line->setText(copy("interaction.restoring")); });
    }
    column->addStretch(1);
    ViewEnvironment::track(this);
}

void NativeStartupView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
}

// ---- steps

std::optional<NativeWaitingStep::State> NativeWaitingStep::stateFromRawValue(const QString& rawValue)
{
    for (State s : {State::pending, State::active, State::complete, State::failed})
        if (rawValue == NativeWaitingStep::rawValue(s))
            return s;
    return std::nullopt;
}

QString NativeWaitingStep::rawValue(State state)
{
    switch (state) {
    case State::pending:
        return QStringLiteral("pending");
    case State::active:
        return QStringLiteral("active");
    case State::complete:
        return QStringLiteral("complete");
    case State::failed:
        break;
    }
    return QStringLiteral("failed");
}

namespace {

// The state mark: circle, spinner, dotted circle, check or exclamation on a rose disc.
class StepMark : public QWidget {
public:
    StepMark(NativeWaitingStep::State state, QWidget* parent) : QWidget(parent), m_state(state)
    {
        setFixedSize(24, 24);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&m_spin, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 30) % 360;
            update();
        });
        m_spin.setInterval(80);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const NativeEnvironmentValues env = ViewEnvironment::values(this);
        const bool spins = m_state == NativeWaitingStep::State::active && !env.reduceMotion;
        if (spins != m_spin.isActive())
            spins ? m_spin.start() : m_spin.stop();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double glyph = NativeTypography(NativeTextRole::headline, false).size(env);
        const QRectF box(0, 0, 24, 24);
        const QRectF symbol(12 - std::min(24.0, glyph) / 2, 12 - std::min(24.0, glyph) / 2, std::min(24.0, glyph),
                            std::min(24.0, glyph));
        switch (m_state) {
        case NativeWaitingStep::State::pending:
            NativeShapes::strokeInside(painter, QRectF(1, 1, 22, 22), std::nullopt,
                                       NativeCreationStyle::hairline(env.scheme), 1.5);
            break;
        case NativeWaitingStep::State::active:
            if (spins) {
                QPen pen(NativeCreationStyle::warmRed(env.scheme), 2.5, Qt::SolidLine, Qt::RoundCap);
                painter.setPen(pen);
                painter.drawArc(QRectF(4, 4, 16, 16), -m_angle * 16, 270 * 16);
            } else {
                NativeSymbols::paint(painter, QStringLiteral("circle.dotted"), symbol,
                                     NativeCreationStyle::warmRed(env.scheme));
            }
            break;
        case NativeWaitingStep::State::complete:
            NativeSymbols::paint(painter, QStringLiteral("checkmark.circle.fill"), symbol,
                                 NativeCreationStyle::color(NativeCreationStyle::ToolTint::trip, env.scheme));
            break;
        case NativeWaitingStep::State::failed:
            NativeShapes::fill(painter, box, std::nullopt, NativeCreationStyle::roseFill(env.scheme));
            NativeSymbols::paint(painter, QStringLiteral("exclamationmark"), box.adjusted(5, 5, -5, -5),
                                 NativeCreationStyle::rust(env.scheme));
            break;
        }
    }

private:
    NativeWaitingStep::State m_state;
    QTimer m_spin;
    int m_angle = 0;
};

} // namespace

NativeWaitingStepRow::NativeWaitingStepRow(NativeWaitingStep step, QWidget* parent)
    : QWidget(parent), m_step(std::move(step))
{
    using S = NativeWaitingStep::State;
    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    row->setContentsMargins(0, 8, 0, 8);
    m_mark = new StepMark(m_step.state, this);
    row->addWidget(m_mark, 0, Qt::AlignTop);
    const bool strong = m_step.state == S::active || m_step.state == S::failed;
    m_title = new NativeText(
        m_step.title,
        NativeTypography(NativeTextRole::body, false, std::nullopt, strong ? QFont::DemiBold : QFont::Normal), this);
    m_title->setWraps(true);
    const bool pending = m_step.state == S::pending;
    m_title->setForeground([pending](const NativeEnvironmentValues& env) {
        return pending && !env.increasedContrast ? NativeCreationStyle::mutedInk(env.scheme)
                                                 : NativeCreationStyle::ink(env.scheme);
    });
    m_texts = new QBoxLayout(QBoxLayout::LeftToRight);
    m_texts->addWidget(m_title, 1);
    if (!pending) {
        const char* key = m_step.state == S::active     ? "journey.active"
                          : m_step.state == S::complete ? "journey.done"
                                                        : "journey.stoppedHere";
        m_status = new NativeText(copy(key), NativeTypography(NativeTextRole::footnote, false), this);
        m_status->setWraps(true);
        const bool muted = m_step.state == S::complete;
        m_status->setForeground([muted](const NativeEnvironmentValues& env) {
            return muted ? NativeCreationStyle::mutedInk(env.scheme) : NativeCreationStyle::rust(env.scheme);
        });
        m_texts->addWidget(m_status, 0, Qt::AlignTop);
    }
    row->addLayout(m_texts, 1);
    NativeLanguageModifier::applyNow(this, [this, pending] {
        using S = NativeWaitingStep::State;
        if (m_status) {
            m_status->setText(copy(m_step.state == S::active     ? "journey.active"
                                   : m_step.state == S::complete ? "journey.done"
                                                                 : "journey.stoppedHere"));
        }
        setAccessibleName(m_status ? m_step.title + QStringLiteral(", ") + m_status->text() : m_step.title);
        setAccessibleDescription(pending ? copy("journey.pending") : QString());
    });
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &NativeWaitingStepRow::applyEnvironment);
    applyEnvironment();
}

bool NativeWaitingStepRow::stacked() const
{
    return m_texts->direction() == QBoxLayout::TopToBottom;
}

void NativeWaitingStepRow::applyEnvironment()
{
    const bool accessible = isAccessibilitySize(ViewEnvironment::values(this).typeSize);
    m_texts->setDirection(accessible ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_texts->setSpacing(accessible ? 4 : 12);
    if (m_status)
        m_texts->setAlignment(m_status, accessible ? Qt::AlignLeft : Qt::AlignTop);
    m_mark->update();
}

void NativeWaitingStepRow::paintEvent(QPaintEvent*) {}

// ---- photo and stage

NativeWaitingPhoto::NativeWaitingPhoto(double height, double corner, QWidget* companion, QWidget* parent)
    : QWidget(parent), m_corner(corner), m_companion(companion)
{
    setFixedHeight(static_cast<int>(height));
    setMinimumWidth(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_companion)
        m_companion->setParent(this);
    ViewEnvironment::track(this);
}

void NativeWaitingPhoto::resizeEvent(QResizeEvent*)
{
    if (!m_companion)
        return;
    QSize hint = m_companion->sizeHint();
    if (!hint.isValid())
        hint = m_companion->size();
    hint = hint.boundedTo(size());
    m_companion->setGeometry((width() - hint.width()) / 2, (height() - hint.height()) / 2, hint.width(), hint.height());
}

void NativeWaitingPhoto::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    NativeShapes::fill(painter, QRectF(rect()), m_corner,
                       NativeCreationStyle::canvas(ViewEnvironment::values(this).scheme));
}

NativeWaitingStage::NativeWaitingStage(const QString& title, std::optional<QString> detail,
                                       QList<NativeWaitingStep> steps, QWidget* companion, bool wide, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new NativeUICard(this);
    outer->addWidget(card);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(16);
    auto* heading = new NativeText(title, NativeTypography(NativeTextRole::title, true), card);
    heading->setWraps(true);
    heading->setAccessibleDescription(QStringLiteral("heading"));
    texts->addWidget(heading);
    if (detail) {
        auto* line = new NativeText(*detail, NativeTypography(NativeTextRole::callout, true), card);
        line->setWraps(true);
        texts->addWidget(line);
    }
    for (const NativeWaitingStep& step : steps) {
        auto* row = new NativeWaitingStepRow(step, card);
        row->setObjectName(QStringLiteral("native.waiting.step.") + step.id);
        texts->addWidget(row);
    }
    texts->addStretch(1);
    auto* photo = new NativeWaitingPhoto(wide ? 353 : 180, 24, companion, card);
    if (wide) {
        auto* row = new QHBoxLayout;
        row->setSpacing(24);
        row->addWidget(photo, 1, Qt::AlignTop);
        row->addLayout(texts, 1);
        card->contentLayout()->addLayout(row);
    } else {
        card->contentLayout()->addWidget(photo);
        card->contentLayout()->addLayout(texts);
    }
}

} // namespace palvine
