#pragma once

#include "PalvineKit/ViewKit/NativePageTemplates.h"

#include <QList>
#include <QPair>

namespace palvine {

class UserDefaults;

// The language page: the system's language or one of the five offered, written to the user default
// "palvine.native.language" at once; the row of the stored value carries a checkmark.
class NativeLanguageView : public NativeSettingsPage {
    Q_OBJECT
public:
    explicit NativeLanguageView(UserDefaults& defaults, QWidget* parent = nullptr);

    static inline const QString key = QStringLiteral("palvine.native.language");
    // (code, shown name) in display order; the system row's name is looked up in the language in effect.
    static QList<QPair<QString, QString>> choices();
    // The stored value, the empty text when there is none.
    static QString language(const UserDefaults& defaults);
    // The name of the language in effect written in that language; absent when the platform has none.
    static std::optional<QString> currentLanguageName();

private:
    void refresh();

    UserDefaults& m_defaults;
    QList<QWidget*> m_rows;
};

} // namespace palvine
