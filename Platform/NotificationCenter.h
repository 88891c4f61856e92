#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace palvine {

// In-process notifications by name: a poster does not know its observers. Observers are called in the
// order they started observing, on their context object's thread (at once when that is the poster's
// thread), and are removed when the context object is destroyed.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const QVariantMap& payload)>;

    static NotificationCenter& shared();

    explicit NotificationCenter(QObject* parent = nullptr);

    void post(const QString& name, const QVariantMap& payload = {});

    // The context object is required; the answer can be handed to QObject::disconnect to stop early.
    QMetaObject::Connection observe(const QString& name, const QObject* context, Callback callback);

signals:
    void posted(const QString& name, const QVariantMap& payload);
};

} // namespace palvine
