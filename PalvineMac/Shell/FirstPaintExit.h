#pragma once

#include <QObject>
#include <QString>

namespace palvine {

// For timing the whole program's start from outside: in a development build, with the variable
// "PALVINE_EXIT_AFTER_FIRST_PAINT" naming a widget (for example "login.surface"), the first paint of
// that widget is reported on standard output as "first_paint rss_kb=<resident memory>" and the
// application quits.
class FirstPaintExit : public QObject {
public:
    // Watches the application when the variable is set; does nothing otherwise.
    static void installIfAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FirstPaintExit(QString widgetName);

    QString m_widgetName;
    bool m_painted = false;
};

} // namespace palvine
