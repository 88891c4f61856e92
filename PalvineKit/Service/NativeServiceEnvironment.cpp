#include "PalvineKit/Service/NativeServiceEnvironment.h"

#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineTransport/Media/NativeMediaResolver.h"
#include "PalvineTransport/Transport/PalvineClient.h"

#include <QWidget>

namespace palvine {

namespace {

constexpr char environmentProperty[] = "nativeServiceEnvironment";

} // namespace

QString NativeServiceEnvironment::accountScope(const QUrl& baseURL, const std::optional<QString>& account)
{
    return baseURL.toString() + QLatin1Char('|') + account.value_or(QString());
}

const NativeMediaResolver& NativeServiceEnvironment::defaultResolver()
{
    static const NativeMediaResolver resolver;
    return resolver;
}

void NativeServiceEnvironment::install(QWidget* root, PalvineClient& client, const std::optional<QString>& account)
{
    auto* values = new NativeServiceEnvironment;
    values->client = &client;
    values->media = &client.media();
    values->webOrigin = client.configuration().baseURL();
    values->mediaAccount = accountScope(client.configuration().baseURL(), account);
    // The values live as long as the root: a child object owns them.
    auto* holder = new QObject(root);
    holder->setObjectName(QLatin1String(environmentProperty));
    QObject::connect(holder, &QObject::destroyed, [values] { delete values; });
    root->setProperty(environmentProperty, QVariant::fromValue(static_cast<void*>(values)));
    emit ViewEnvironment::shared().changed();
}

NativeServiceEnvironment NativeServiceEnvironment::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(environmentProperty);
        if (value.isValid())
            return *static_cast<const NativeServiceEnvironment*>(value.value<void*>());
    }
    NativeServiceEnvironment fallback;
    fallback.media = &defaultResolver();
    return fallback;
}

size_t qHash(const NativeMediaRequest& request, size_t seed)
{
    seed = ::qHash(request.url ? 1 : 0, seed);
    if (request.url)
        seed = ::qHash(*request.url, seed);
    return ::qHash(request.account, seed);
}

} // namespace palvine
