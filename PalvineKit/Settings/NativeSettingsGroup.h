#pragma once

#include <QWidget>

class QVBoxLayout;

namespace palvine {

// A titled section of settings rows: an optional header, the rows on the reading surface (inset 16
// at the sides, no dividers), an optional footer. Absent header and footer take no room.
class NativeSettingsGroup : public QWidget {
    Q_OBJECT
public:
    explicit NativeSettingsGroup(QWidget* header = nullptr, QWidget* footer = nullptr, QWidget* parent = nullptr);
    // The group under a header text, shown as given.
    explicit NativeSettingsGroup(const QString& title, QWidget* parent = nullptr);

    void addRow(QWidget* row);
    QVBoxLayout* content() const { return m_content; }
    QWidget* surface() const { return m_surface; }

private:
    QVBoxLayout* m_content;
    QWidget* m_surface;
};

} // namespace palvine
