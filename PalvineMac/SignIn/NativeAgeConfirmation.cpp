#include "PalvineMac/SignIn/NativeAgeConfirmation.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

namespace {

QString copy(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

// The "18+" badge in the scheme's warm red over a faint disc with a faint inner ring.
class AgeBadge : public QWidget {
public:
    explicit AgeBadge(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("age.badge"));
        setFixedSize(side, side);
        ViewEnvironment::track(this);
    }

    static constexpr int side = 64;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor red = NativeCreationStyle::warmRed(ViewEnvironment::values(this).scheme);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = red;
        fill.setAlphaF(0.12F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(rect()));
        QColor ring = red;
        ring.setAlphaF(0.28F);
        painter.setPen(QPen(ring, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        QFont font = painter.font();
        font.setPixelSize(22);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(red);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("18+"));
    }
};

} // namespace

NativeAgeConfirmation::NativeAgeConfirmation(bool busy, std::optional<QString> error, bool padded,
                                             std::function<void()> confirm, std::function<void()> signOut,
                                             QWidget* parent)
    : QWidget(parent), m_busy(busy), m_error(std::move(error)), m_confirm(std::move(confirm)),
      m_signOut(std::move(signOut)), m_stack(new QVBoxLayout),
      m_confirmButton(new NativeButton(copy("shell.i_am_18_or_older_continue"))),
      m_signOutButton(new NativeButton(copy("shell.sign_out")))
{
    setObjectName(QStringLiteral("ageConfirmation"));
    auto* outer = new QHBoxLayout(this);
    const int margin = padded ? padding : 0;
    outer->setContentsMargins(margin, margin, margin, margin);
    auto* column = new QWidget(this);
    if (padded)
        column->setMaximumWidth(maximumWidth);
    outer->addWidget(column, 1);
    if (padded)
        outer->addStretch(0);
    column->setLayout(m_stack);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(spacing);

    m_stack->addWidget(new AgeBadge(column), 0, Qt::AlignLeft);
    auto* title =
        new NativeText(copy("shell.before_we_begin"), NativeTypography(NativeTextRole::pageTitle, true, 30), column);
    title->setObjectName(QStringLiteral("age.title"));
    title->setWraps(true);
    m_stack->addWidget(title);
    auto* message = new NativeText(copy("shell.palvine_is_for_adults_confirm_that_you_are_18_or_older_to_enter_y"),
                                   NativeTypography(NativeTextRole::body, true, 14), column);
    message->setObjectName(QStringLiteral("age.message"));
    message->setWraps(true);
    m_stack->addWidget(message);

    m_confirmButton->setParent(column);
    m_confirmButton->setObjectName(QStringLiteral("age.confirm"));
    m_confirmButton->setStyle(PrimaryButtonStyle{});
    m_stack->addWidget(m_confirmButton, 0, Qt::AlignLeft);
    m_signOutButton->setParent(column);
    m_signOutButton->setObjectName(QStringLiteral("age.signOut"));
    m_signOutButton->setStyle(NativeQuietButtonStyle{});
    m_stack->addWidget(m_signOutButton, 0, Qt::AlignLeft);
    m_stack->addStretch(1);

    connect(m_confirmButton, &NativeButton::clicked, this, [this] {
        if (!m_busy && m_confirm)
            m_confirm();
    });
    connect(m_signOutButton, &NativeButton::clicked, this, [this] {
        if (!m_busy && m_signOut)
            m_signOut();
    });
    refresh();
}

void NativeAgeConfirmation::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void NativeAgeConfirmation::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    refresh();
}

void NativeAgeConfirmation::refresh()
{
    m_confirmButton->setEnabled(!m_busy);
    m_signOutButton->setEnabled(!m_busy);
    delete m_failure;
    m_failure = nullptr;
    if (m_error) {
        m_failure = new NativeInlineFailure(*m_error, std::nullopt, NativeInlineFailure::Surface::inlineSurface, {},
                                            m_confirmButton->parentWidget());
        m_failure->setObjectName(QStringLiteral("age.failure"));
        m_failure->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        m_stack->insertWidget(m_stack->indexOf(m_confirmButton), m_failure);
    }
}

} // namespace palvine
