#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace palvine {

// How views follow the language setting: a view hands over the code that sets its looked-up texts,
// and it runs again after every change of the language, for as long as the view lives. So every
// window and panel shows its texts in the new language at once, without being rebuilt.
class NativeLanguageModifier {
public:
    NativeLanguageModifier() = delete;

    // The user default that holds the chosen language ("" follows the system).
    static inline const QString languageKey = QStringLiteral("palvine.native.language");

    // Runs `retranslate` after each ViewEnvironment::localeChanged() while `view` lives; not now.
    static void apply(QWidget* view, std::function<void()> retranslate);
    // The same, and once now: for views that set their texts in one place.
    static void applyNow(QWidget* view, const std::function<void()>& retranslate);
};

} // namespace palvine
