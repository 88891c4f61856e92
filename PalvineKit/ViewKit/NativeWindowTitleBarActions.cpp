#include "PalvineKit/ViewKit/NativeWindowTitleBarActions.h"

#include "Platform/UserDefaults.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

namespace palvine {

NativeWindowTitleAction nativeWindowTitleAction(const std::optional<QString>& preference)
{
    if (preference == QStringLiteral("Minimize"))
        return NativeWindowTitleAction::minimize;
    if (preference == QStringLiteral("None"))
        return NativeWindowTitleAction::none;
    return NativeWindowTitleAction::zoom;
}

namespace {

std::optional<QString> readDefaultsPreference()
{
    try {
        return UserDefaults::standard().stringValue(QStringLiteral("AppleActionOnDoubleClick"));
    } catch (...) {
        return std::nullopt; // no defaults store: the rule's default
    }
}

// Something under the click that handles clicks itself.
bool handlesClicks(QWidget* widget, QWidget* row)
{
    for (QWidget* w = widget; w && w != row->parentWidget(); w = w->parentWidget()) {
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSlider*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w))
            return true;
        const QString name = QString::fromLatin1(w->metaObject()->className());
        if (name.contains(QLatin1String("NativeWindowDragView")) || name.contains(QLatin1String("ToolbarItem")))
            return true;
        if (w == row)
            break;
    }
    return false;
}

} // namespace

NativeWindowTitleBarActions* NativeWindowTitleBarActions::install(QWidget* headerRow, PreferenceReader preference)
{
    return new NativeWindowTitleBarActions(headerRow, preference ? std::move(preference)
                                                                 : PreferenceReader(readDefaultsPreference));
}

NativeWindowTitleBarActions::NativeWindowTitleBarActions(QWidget* headerRow, PreferenceReader preference)
    : QObject(headerRow), m_row(headerRow), m_preference(std::move(preference))
{
    headerRow->installEventFilter(this);
    // Children receive the clicks first; their double clicks reach the row only when unhandled, so
    // every descendant is watched too.
    for (QWidget* child : headerRow->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void NativeWindowTitleBarActions::perform(NativeWindowTitleAction action, QWidget* window,
                                          const std::function<void(QWidget*)>& zoom)
{
    if (!window)
        return;
    switch (action) {
    case NativeWindowTitleAction::zoom:
        if (zoom)
            zoom(window);
        else if (window->isMaximized())
            window->showNormal();
        else
            window->showMaximized();
        break;
    case NativeWindowTitleAction::minimize:
        window->showMinimized();
        break;
    case NativeWindowTitleAction::none:
        break;
    }
}

bool NativeWindowTitleBarActions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonDblClick || !m_row)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != m_row->window())
        return false;
    const QPoint inRow = m_row->mapFromGlobal(mouse->globalPosition().toPoint());
    QWidget* hit = m_row->childAt(inRow);
    if (handlesClicks(hit ? hit : target, m_row))
        return false;
    perform(nativeWindowTitleAction(m_preference()), m_row->window(), m_zoom);
    return true; // consumed for every action, none included
}

} // namespace palvine
