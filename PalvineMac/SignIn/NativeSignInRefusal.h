#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

namespace palvine {

// The service's refusal read out of a failed sign-in request, and the texts the flow shows for it.
struct NativeSignInRefusal {
    qint64 status = 0;
    std::optional<QString> code;
    std::optional<QString> message;
    QStringList reasons;

    // Only a server error gives a refusal; an unreadable body gives empty fields.
    static std::optional<NativeSignInRefusal> from(const std::exception_ptr& error);
    static NativeSignInRefusal fromBody(qint64 status, const QByteArray& body);

    // The text after a refused code sign-in or reset; absent when the caller chooses its own.
    static std::optional<QString> codeRefusalText(const std::exception_ptr& error);
    // The text after a refused password sign-in.
    static QString passwordRefusalText(const std::exception_ptr& error);
    // Why a new password was refused, as texts; never empty.
    static QStringList weaknessHints(const std::exception_ptr& error);
};

} // namespace palvine
