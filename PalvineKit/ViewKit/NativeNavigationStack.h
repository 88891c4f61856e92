#pragma once

#include <QStackedWidget>

namespace palvine {

// A navigation stack: pages pushed over a root; the top page shows. Popped pages are deleted.
class NativeNavigationStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit NativeNavigationStack(QWidget* root, QWidget* parent = nullptr);

    void push(QWidget* page);
    // Removes the top page (never the root); false when only the root is left.
    bool pop();
    void popToRoot();
    int depth() const { return count(); }
    QWidget* top() const { return currentWidget(); }

signals:
    void pathChanged(int depth);
};

} // namespace palvine
