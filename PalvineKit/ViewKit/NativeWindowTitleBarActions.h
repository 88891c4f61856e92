#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace palvine {

// What a double click on a title band does.
enum class NativeWindowTitleAction { zoom, minimize, none };

// "Minimize" and "None" as written; anything else, or nothing, zooms.
NativeWindowTitleAction nativeWindowTitleAction(const std::optional<QString>& preference);

// The hook for the app's own header rows (windows keep the window manager's decorations): a double
// click on an empty part of the row applies the title-bar action to its window and is consumed;
// clicks on controls and drag areas, single and triple clicks pass through. Removed with the row.
class NativeWindowTitleBarActions : public QObject {
    Q_OBJECT
public:
    // Reads the preference at each double click; the default reads "AppleActionOnDoubleClick" from the
    // app's user defaults.
    using PreferenceReader = std::function<std::optional<QString>()>;

    static NativeWindowTitleBarActions* install(QWidget* headerRow, PreferenceReader preference = {});
    // A tool panel's own zoom replaces the window manager's maximise.
    void setZoom(std::function<void(QWidget* window)> zoom) { m_zoom = std::move(zoom); }
    static void perform(NativeWindowTitleAction action, QWidget* window,
                        const std::function<void(QWidget*)>& zoom = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NativeWindowTitleBarActions(QWidget* headerRow, PreferenceReader preference);

    QPointer<QWidget> m_row;
    PreferenceReader m_preference;
    std::function<void(QWidget*)> m_zoom;
};

} // namespace palvine
