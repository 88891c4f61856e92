#pragma once

#include "PalvineModels/Core/NativeCapabilities.h"

#include <QList>
#include <QString>
#include <optional>

namespace palvine {

// A tool of a companion's room, with the page it opens, its title and its symbol.
class NativeRoomTool {
public:
    enum class Case { moments, wardrobe, photo, voice, profile, skills };

    constexpr NativeRoomTool(Case value) : m_case(value) {}
    // Exactly the six raw values; anything else is no tool.
    static std::optional<NativeRoomTool> fromRawValue(const QString& rawValue);
    static const QList<NativeRoomTool>& allCases();

    Case value() const { return m_case; }
    QString rawValue() const;
    QString page() const;
    QString titleKey() const;
    // The title in the current language.
    QString title() const;
    QString symbol() const;

    // The tools a companion of `kit` shows with the service's flags, in case order.
    static QList<NativeRoomTool> visible(const QString& kit,
                                         const std::optional<NativeCapabilities::Features>& features);

    // The kit before any "@" version ("dog@2" gives "dog"); empty pieces are skipped.
    static QString baseKit(const QString& kit);

    bool operator==(const NativeRoomTool&) const = default;

private:
    Case m_case;
};

inline size_t qHash(const NativeRoomTool& tool, size_t seed = 0)
{
    return ::qHash(int(tool.value()), seed);
}

} // namespace palvine
