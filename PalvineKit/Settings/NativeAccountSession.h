#pragma once

#include "PalvineKit/Settings/NativeAccountIdentity.h"
#include "PalvineModels/JSONValue.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>

#include <exception>
#include <optional>

namespace palvine {

class PalvineClient;

// The state behind the account pages: the account record, the name being edited, the deletion word,
// an export's bytes, a busy flag and the last failure's text. One operation runs at a time; reset()
// starts a new epoch, and whatever an older operation learns later is dropped. Nothing is thrown.
class NativeAccountSession : public QObject {
    Q_OBJECT
public:
    explicit NativeAccountSession(PalvineClient* client, QObject* parent = nullptr);

    static constexpr int maximumNameLength = 80; // UTF-16 code units, as typed

    const JSONValue& value() const { return m_value; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    const QString& name() const { return m_name; }
    void setName(const QString& name);
    const QString& deletionWord() const { return m_deletionWord; }
    void setDeletionWord(const QString& word);
    const std::optional<QByteArray>& exported() const { return m_exported; }
    void clearExported();
    PalvineClient* client() const { return m_client; }
    qint64 epoch() const { return m_epoch; }

    // Members of the record's "profile"; a missing member or another kind is the empty text.
    QString profileText(const QString& member) const;
    NativeAccountIdentity identity() const;
    bool hasChanges() const;

    QCoro::Task<void> load();
    QCoro::Task<void> saveName();
    // Without data the avatar is removed.
    QCoro::Task<void> setAvatar(std::optional<QByteArray> data);
    QCoro::Task<void> exportData();
    // True only when the service deleted the account.
    QCoro::Task<bool> deleteAccount();
    void reset();

    // The text of a refused deletion: the service's known codes, else the general failure.
    static QString deletionFailureText(const std::exception_ptr& failure);

signals:
    void changed();

private:
    // Starts an operation: false when one runs; otherwise busy, no error, and the epoch to check.
    bool begin(qint64* epoch);
    // Ends an operation of `epoch`: its failure text (when it is not a cancellation) and busy off.
    void finish(qint64 epoch, const std::exception_ptr& failure, const char* failureKey);
    void setValue(JSONValue value);
    void replaceProfile(const JSONValue& answer);

    PalvineClient* m_client;
    JSONValue m_value;
    bool m_busy = false;
    std::optional<QString> m_error;
    QString m_name;
    QString m_deletionWord;
    std::optional<QByteArray> m_exported;
    qint64 m_epoch = 0;
};

} // namespace palvine
