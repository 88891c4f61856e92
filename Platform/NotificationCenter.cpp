#include "Platform/NotificationCenter.h"

namespace palvine {

NotificationCenter& NotificationCenter::shared()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::NotificationCenter(QObject* parent) : QObject(parent) {}

void NotificationCenter::post(const QString& name, const QVariantMap& payload)
{
    emit posted(name, payload);
}

QMetaObject::Connection NotificationCenter::observe(const QString& name, const QObject* context, Callback callback)
{
    Q_ASSERT(context);
    if (!context || !callback)
        return {};
    return connect(this, &NotificationCenter::posted, context,
                   [name, callback = std::move(callback)](const QString& postedName, const QVariantMap& payload) {
                       if (postedName == name)
                           callback(payload);
                   });
}

} // namespace palvine
