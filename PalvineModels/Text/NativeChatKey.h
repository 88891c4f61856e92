#pragma once

#include <QString>

namespace palvine {

class NativeCopyTable;

// Companion message content that is a text key rather than prose: a known "lines." key (or the
// intro-card alias) shows its text, any other key-shaped content shows nothing, prose passes through.
class NativeChatKey {
public:
    NativeChatKey() = delete;

    static QString text(const QString& content, const QString& locale);
    // The same over a given table.
    static QString text(const QString& content, const QString& locale, const NativeCopyTable& table);

    // Dot-separated ASCII identifiers, at least two, starting with a lower-case letter ("lines.greeting_2").
    static bool isKeyShaped(const QString& text);
};

} // namespace palvine
