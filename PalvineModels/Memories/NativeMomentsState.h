#pragma once

#include "PalvineModels/JSONValue.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace palvine {

// The state of the moments feed: the chosen tab and kind, the items loaded so far and the next page's
// cursor. Items are the service's open JSON objects; only their "subject" and "feedback" are read.
struct NativeMomentsState {
    QString tab = QStringLiteral("all");
    QString kind = QStringLiteral("all");
    QList<JSONValue> items;
    std::optional<QString> next;

    // The identity of an item: its subject's kind, ":", its subject's id (each empty when not a string).
    static QString id(const JSONValue& item);

    // The "tab" and "kind" of the feed request; the kind is "all" on the shorts tab.
    QMap<QString, QString> query() const;

    // Chooses a tab and kind and starts the feed over; unknown words change nothing.
    void filter(const QString& newTab, const QString& newKind);
    // Takes one answer page: its items after the kept ones (or alone), each identity once, first wins.
    void apply(const JSONValue& page, bool append);
    // Sets "feedback" on the first item about `subject`; `value` is null, "like" or "dislike".
    void feedback(const JSONValue& subject, const JSONValue& value);
    // Drops every item about `subject`.
    void remove(const JSONValue& subject);
    void stopPaging() { next.reset(); }

    // The feedback to send when the user picks `value` on `item`: null when it takes that pick back.
    static JSONValue toggled(const JSONValue& item, const QString& value);
};

} // namespace palvine
