#include "PalvineKit/SignIn/NativeSignInMethods.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QShowEvent>
#include <QVBoxLayout>

namespace palvine {

namespace {

QString copy(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

} // namespace

NativeSignInMethods::NativeSignInMethods(PalvineClient* client, QWidget* parent)
    : QWidget(parent), m_client(client), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("signInMethods"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    auto* heading = new NativeText(copy("f1.signInMethods"), NativeTypography(NativeTextRole::section), this);
    m_layout->addWidget(heading);
    m_layout->addStretch(1);
    rebuild();
}

std::optional<QStringList> NativeSignInMethods::providers(const QJsonValue& answer)
{
    if (!answer.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& element : answer.toArray()) {
        const QJsonValue id = element.toObject().value(QStringLiteral("providerId"));
        if (element.isObject() && id.isString() && !id.toString().isEmpty() && !list.contains(id.toString()))
            list.append(id.toString());
    }
    list.sort(Qt::CaseSensitive);
    return list;
}

QString NativeSignInMethods::label(const QString& provider)
{
    if (provider == QLatin1String("credential"))
        return copy("f1.emailAccount");
    if (provider == QLatin1String("apple"))
        return QStringLiteral("Apple");
    if (provider == QLatin1String("google"))
        return QStringLiteral("Google");
    if (provider == QLatin1String("github"))
        return QStringLiteral("GitHub");
    return copy("f1.otherSignIn");
}

void NativeSignInMethods::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        start(m_appearance);
}

void NativeSignInMethods::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous() && m_appearance.isRunning()) {
        m_appearance.cancel();
        m_busy = false;
        rebuild();
    }
}

void NativeSignInMethods::load()
{
    start(m_retry);
}

void NativeSignInMethods::start(TaskHandle& handle)
{
    if (m_busy)
        return;
    m_busy = true;
    m_error.reset();
    rebuild();
    handle.start(
        [client = m_client](CancellationToken token) {
            return client->requestJSON(QStringLiteral("api/auth/list-accounts"), QStringLiteral("GET"), std::nullopt,
                                       {}, std::move(token));
        },
        [this](JSONValue answer) {
            m_busy = false;
            if (const std::optional<QStringList> list = providers(answer.qt()))
                m_providers = list;
            else
                m_error = copy("ui.accountLoadFailed");
            rebuild();
        },
        [this](std::exception_ptr error) {
            m_busy = false;
            if (!isCancellation(error))
                m_error = copy("ui.accountLoadFailed");
            rebuild();
        });
}

void NativeSignInMethods::rebuild()
{
    delete m_body;
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (m_busy) {
        auto* skeleton = new NativeSkeleton(copy("native.loading"), 1, m_body);
        skeleton->setObjectName(QStringLiteral("signInMethods.loading"));
        skeleton->setAccessibleName(copy("native.loading"));
        column->addWidget(skeleton);
    }
    if (m_providers) {
        QStringList lines{copy("shell.sign_in_with_code")};
        for (const QString& provider : std::as_const(*m_providers))
            lines.append(label(provider));
        for (const QString& line : std::as_const(lines)) {
            auto* text = new NativeText(line, NativeTypography(NativeTextRole::body), m_body);
            text->setObjectName(QStringLiteral("signInMethods.line"));
            column->addWidget(text);
        }
    }
    if (m_error) {
        auto* failure =
            new NativeInlineFailure(*m_error, std::nullopt, NativeInlineFailure::Surface::inlineSurface, {}, m_body);
        failure->setObjectName(QStringLiteral("signInMethods.failure"));
        failure->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        column->addWidget(failure);
        auto* retry = new NativeButton(copy("native.retry"), m_body);
        retry->setObjectName(QStringLiteral("signInMethods.retry"));
        retry->setStyle(NativeSecondaryButtonStyle{});
        retry->setEnabled(!m_busy);
        connect(retry, &NativeButton::clicked, this, [this] { load(); }, Qt::QueuedConnection);
        column->addWidget(retry, 0, Qt::AlignLeft);
    }
    m_layout->insertWidget(1, m_body);
    emit changed();
}

} // namespace palvine
