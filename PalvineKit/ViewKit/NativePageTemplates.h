#pragma once

#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <optional>

namespace palvine {

class NativeUIPage;

// A settings page: a column (24 apart, padded 32, at most 640 wide, centred, top-aligned) on the
// paper colour; buttons inside default to the secondary action style, toggles to the kit's.
class NativeSettingsPage : public QScrollArea {
    Q_OBJECT
public:
    explicit NativeSettingsPage(QWidget* parent = nullptr);
    QVBoxLayout* column() const { return m_column; }
    QWidget* columnHost() const { return m_host; }

    static constexpr double maximumWidth = 640;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_host;
    QVBoxLayout* m_column;
};

// A content page on the kit's page scaffold: optional eyebrow, display title, optional subtitle,
// then the caller's content.
class NativeContentPage : public QWidget {
    Q_OBJECT
public:
    NativeContentPage(const QString& title, std::optional<QString> eyebrow = std::nullopt,
                      std::optional<QString> subtitle = std::nullopt, QWidget* content = nullptr,
                      QWidget* parent = nullptr);
    NativeUIPage* page() const { return m_page; }

private:
    NativeUIPage* m_page;
};

// A tool window's body: the stage (clipped to 20-point corners) over the content, then the
// actions; stage and content scroll together when asked. Ideal size 520 x 640.
class NativeToolWindow : public QWidget {
    Q_OBJECT
public:
    NativeToolWindow(bool scrollsContent, QWidget* stage, QWidget* content, QWidget* actions,
                     QWidget* parent = nullptr);
    QSize sizeHint() const override { return {520, 640}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace palvine
