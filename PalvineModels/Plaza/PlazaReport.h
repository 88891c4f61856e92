#pragma once

#include <QStringList>

namespace palvine {

// The plaza's fixed vocabulary: report reasons in the order offered, and the category keys.
class PlazaReport {
public:
    PlazaReport() = delete;

    // "unsafe", "real_person", "minor", "ip", "spam".
    static const QStringList& reasons();
    // "all", "cat", "dog", "small", "original", "adult", "anime".
    static const QStringList& categories();
};

} // namespace palvine
