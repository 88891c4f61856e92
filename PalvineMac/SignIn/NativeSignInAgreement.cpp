#include "PalvineMac/SignIn/NativeSignInAgreement.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace palvine {

namespace {

// The square box of the consent, warm red when ticked.
class AgreementBox : public QAbstractButton {
public:
    explicit AgreementBox(QWidget* parent) : QAbstractButton(parent)
    {
        setCheckable(true);
        setFixedSize(22, 22);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const NativeEnvironmentValues env = ViewEnvironment::values(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isEnabled() ? 1.0 : 0.45);
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
        const QColor accent = NativeCreationStyle::warmRed(env.scheme);
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(accent);
            painter.drawRoundedRect(box, 5, 5);
            NativeSymbols::paint(painter, QStringLiteral("checkmark"), box.adjusted(3, 3, -3, -3),
                                 NativeCreationStyle::white());
        } else {
            painter.setPen(QPen(NativeCreationStyle::mutedInk(env.scheme), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box, 5, 5);
        }
        if (hasFocus()) {
            painter.setPen(QPen(accent, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
        }
    }
};

} // namespace

QString NativeSignInAgreement::agreementMarkup(const QString& locale, const QColor& link)
{
    // Our own text from the text table, with the two legal names turned into links.
    QString text = NativeCopy::text(QStringLiteral("auth.agreement"), locale).toHtmlEscaped();
    const QString terms = NativeCopy::text(QStringLiteral("auth.terms"), locale).toHtmlEscaped();
    const QString privacy = NativeCopy::text(QStringLiteral("auth.privacy"), locale).toHtmlEscaped();
    // The label's rich text ignores the palette's link colour: the tint goes into the markup.
    const QString anchor = QStringLiteral("<a href=\"palvine-legal:%1\" style=\"color:%2\">%3</a>");
    text.replace(terms, anchor.arg(QStringLiteral("terms"), link.name(), terms));
    text.replace(privacy, anchor.arg(QStringLiteral("privacy"), link.name(), privacy));
    return text;
}

NativeSignInAgreement::NativeSignInAgreement(QWidget* parent)
    : QWidget(parent), m_checkbox(new AgreementBox(this)), m_notice(new NativeText({}, NativeTextRole::footnote, this))
{
    setObjectName(QStringLiteral("login.agreement"));
    m_checkbox->setObjectName(QStringLiteral("login.agreement.checkbox"));
    auto* text = new QLabel(this);
    m_text = text;
    text->setObjectName(QStringLiteral("login.agreement.text"));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    text->setOpenExternalLinks(false);
    m_checkbox->setAccessibleName(NativeCopy::text(QStringLiteral("auth.agreement"), NativeCopy::locale()));
    m_notice->setObjectName(QStringLiteral("login.agreement.notice"));
    m_notice->setWraps(true);
    m_notice->setForeground(
        [](const NativeEnvironmentValues& env) { return NativeCreationStyle::warmRed(env.scheme); });
    m_notice->hide();

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(m_checkbox, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addLayout(row);
    column->addWidget(m_notice);

    const auto applyEnvironment = [this, text] {
        const NativeEnvironmentValues env = ViewEnvironment::values(this);
        const NativeTypography typography(NativeTextRole::footnote);
        text->setFont(typography.font(env));
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, NativeCreationStyle::mutedInk(env.scheme));
        text->setPalette(palette);
        text->setText(agreementMarkup(env.locale, NativeCreationStyle::warmRed(env.scheme)));
    };
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, applyEnvironment);
    applyEnvironment();

    connect(text, &QLabel::linkActivated, this, [this](const QString& link) {
        const QUrl url(link);
        if (m_open)
            m_open(url);
        else
            QDesktopServices::openUrl(url);
    });
    connect(m_checkbox, &QAbstractButton::toggled, this, &NativeSignInAgreement::acceptedChanged);
}

bool NativeSignInAgreement::accepted() const
{
    return m_checkbox->isChecked();
}

void NativeSignInAgreement::setAccepted(bool accepted)
{
    if (m_checkbox->isChecked() != accepted)
        m_checkbox->setChecked(accepted);
}

void NativeSignInAgreement::setNotice(const std::optional<QString>& notice)
{
    m_notice->setText(notice.value_or(QString()));
    m_notice->setVisible(notice.has_value());
}

void NativeSignInAgreement::setAttention(int attention)
{
    if (attention == m_attention)
        return;
    m_attention = attention;
    m_checkbox->clearFocus();
    // Yields once so the focus move lands after the current update.
    QTimer::singleShot(0, m_checkbox, [box = m_checkbox] { box->setFocus(Qt::OtherFocusReason); });
}

} // namespace palvine
