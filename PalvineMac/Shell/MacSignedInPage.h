#pragma once

#include <QWidget>

namespace palvine {

class MacSessionServices;
class NativeText;

// What a signed-in main window shows until the workspace views are in place: who is signed in.
class MacSignedInPage : public QWidget {
    Q_OBJECT
public:
    explicit MacSignedInPage(MacSessionServices& services, QWidget* parent = nullptr);

private:
    void update();

    MacSessionServices& m_services;
    NativeText* m_title;
};

} // namespace palvine
